// How the terminal encodes characters beyond ASCII: UTF-8, or one byte each
// (taken as Latin-1).
#pragma once
#include <string>

namespace platform {

void set_utf8_terminal(bool utf8);
bool utf8_terminal();

// Decodes the character at the start of s (its first byte is 0x80 or above).
// Returns the bytes it takes and sets u (0 for a broken sequence), or 0 when
// more bytes are needed and `complete` is false.
int decode_text_char(const std::string& s, char32_t& u, bool complete);

}  // namespace platform
