// Values as one line of text holds them, and bytes in hex: the notation of
// the text form (store/textform.h) and of the differences (store/diff.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yako {

// A value as one line of text holds it: as it is, or in double quotes with \",
// \\ and \xNN when it is empty, has blanks at an end, begins with a quote or
// holds a byte outside printable ASCII.
std::string Quoted(std::string_view value);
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
