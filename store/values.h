// The value rules of each kind of setting: how its bytes are shown, how a
// value given as text is put into them, and what no screen would leave there.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/settings.h"

namespace yako {

// The value a setting's bytes hold, as its screen shows it ("Yes", "Lt Magenta",
// "C:\CHAT\", "ABC"); a value without a word is its number. An unused range
// gives its bytes in hex. `file` is at least 4096 bytes long.
std::string ValueText(const Setting& s, const std::vector<uint8_t>& file);
// The value as the text tools give it: ValueText when that value, put back,
// gives these very bytes; otherwise (a damaged file, bytes left behind a
// text's end, a maximum level below its minimum) the bytes themselves in
// hex within braces, "{05}", which PutValue puts back exactly.
std::string ExactValueText(const Setting& s, const std::vector<uint8_t>& file);
// Puts a value given as text into the setting's bytes, by the screens' rules
// and stricter ones (no control byte, a path of at most 40 characters before
// its backslash, an 8.3 file name); numbers are taken for words, words and
// letters in any case; the form in braces gives the bytes themselves. All the
// setting's bytes become the value's, so that the same text gives the same
// bytes whatever they held, and a value as ExactValueText gives it changes
// nothing. Returns "" when the value was taken, otherwise what is wrong.
std::string PutValue(const Setting& s, std::string_view text, std::vector<uint8_t>& file);
// Whether a value is given in the form in braces, the bytes as they are.
bool GivenExactly(std::string_view text);
// Puts bytes into an unused range from any offset in it; they must all lie
// within that one range. Returns "" or what is wrong.
std::string PutUnusedBytes(long offset, const std::vector<uint8_t>& bytes, std::vector<uint8_t>& file);
// What a setting is, for a list of the keys: "yes/no", "colour", "path", ...
std::string KindName(const Setting& s);
// The values it takes, in short: "Yes|No", "0-255", "Black..White", "A-X or ALL".
std::string OfferedValues(const Setting& s);
// What is out of place in a setting's stored bytes, as no screen would leave
// them (a damaged file): "" when nothing is.
std::string StoredFault(const Setting& s, const std::vector<uint8_t>& file);

// Keeps a text as a directory name in a path slot of 46 bytes: ".\" for an
// empty text, one trailing backslash, letters a to z upper-cased. A text that
// would not fit with its backslash is cut so that both still fit. Bytes behind
// the terminator stay as they are.
void StoreDirectory(char* slot, const char* text);
// Keeps a text as the action word file name in its 13 bytes: cut to 12
// characters, a to z upper-cased (a byte of the upper half is a DOS character,
// not a letter). Bytes behind the terminator stay as they are.
void StoreFileName(char* name, const char* text);

// The text of a slot: up to its terminator, never more than `most` characters.
std::string SlotText(const uint8_t* at, int most);
// "bytes 230-255" for the bytes from `first` up to `end`.
std::string RangeText(long first, long end);

}  // namespace yako
