// Values as one line of text holds them, and bytes in hex: the notation of
// the text form (store/textform.h) and of the differences (store/diff.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yako {

// How the texts of the text tools show the door's characters (code page
// 437): as bytes (\xNN in quotes, the C locale's way) or, for a terminal
// that takes UTF-8, bytes 128-254 as the code page's characters. The text
// modes choose once, from the locale.
enum class Charset { kBytes, kUtf8 };
void UseCharset(Charset charset);
Charset CharsetInUse();

// A code point in UTF-8.
void AppendUtf8(std::string& out, char32_t u);
// The door's bytes as text in UTF-8: each byte 128-255 as its code page 437 character.
std::string DoorBytesInUtf8(std::string_view bytes);
// What was typed, as the door's bytes: each UTF-8 character of 128 and above
// as its code page 437 byte; a byte that begins no UTF-8 character stays as
// it is, so \xNN escapes and bytes typed one by one keep their meaning.
// False, with error naming the character (its U+ number), for one the code
// page lacks.
bool TypedAsDoorBytes(std::string_view typed, std::string& bytes, std::string& error);

// A value as one line of text holds it: as it is, or in double quotes with \",
// \\ and \xNN when it is empty, has blanks at an end, begins with a quote or
// holds a byte outside printable ASCII. Under Charset::kUtf8 the bytes
// 128-254 are their characters in UTF-8, in quotes or not.
std::string Quoted(std::string_view value);
// Quoted as under Charset::kBytes, whatever the charset in use: printable ASCII only.
std::string QuotedAsBytes(std::string_view value);
// The value of a line: the text, or what a quoted text stands for. False for
// a quoted text that does not end in a quote or holds a bad escape.
bool Unquoted(std::string_view text, std::string& value);

// A byte as the texts write it: "\x1b".
std::string ByteEscape(unsigned char byte);
// Whether a byte moves or recolours a terminal: below 32, and 127.
bool IsControl(char c);
// A text for a message: its control bytes as \xNN, the rest as it is.
std::string ControlBytesShown(std::string_view text);

// Bytes in hex, two digits each, separated by blanks; four or more equal bytes
// in a row as "00*282".
std::string HexText(const uint8_t* bytes, size_t n);
// Bytes from HexText's form (blanks between the bytes may be left out).
bool HexBytes(std::string_view text, std::vector<uint8_t>& bytes);

}  // namespace yako
