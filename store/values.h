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
// Puts a value given as text into the setting's bytes, by the screens' rules;
// numbers are taken for words, words and letters in any case. Returns "" when
// the value was taken, otherwise what is wrong with it. The bytes change only
// when the value shows differently from what they held, so a value as
// ValueText gives it changes nothing.
std::string PutValue(const Setting& s, std::string_view text, std::vector<uint8_t>& file);
// Puts bytes into an unused range from any offset in it; they must all lie
// within that one range. Returns "" or what is wrong.
std::string PutUnusedBytes(long offset, const std::vector<uint8_t>& bytes, std::vector<uint8_t>& file);
// What is out of place in a setting's stored bytes, as no screen would leave
// them (a damaged file): "" when nothing is.
std::string StoredFault(const Setting& s, const std::vector<uint8_t>& file);
// After a level of an access record changed: a maximum below the minimum is
// exchanged with it, as the security screen does.
void KeepLevelOrder(const Setting& level, std::vector<uint8_t>& file);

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
