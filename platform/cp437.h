// Code page 437, the character set of the screen model.
#pragma once
#include <cstdint>

namespace platform {

// The Unicode character a code page 437 byte shows as; control bytes give
// their glyphs (1 is a smiling face), byte 0 a blank.
char32_t cp437_to_unicode(uint8_t b);
// The code page 437 byte of a Unicode character, or -1 when it has none.
int unicode_to_cp437(char32_t u);
// The nearest plain ASCII character (32-126) for a code page 437 byte.
char cp437_to_ascii(uint8_t b);

}  // namespace platform
