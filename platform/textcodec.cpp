// The terminal's character encoding, and UTF-8 decoding of typed text.
#include "platform/textcodec.h"

namespace platform {

namespace {
bool utf8 = true;
}

void set_utf8_terminal(bool on) { utf8 = on; }
bool utf8_terminal() { return utf8; }

int decode_text_char(const std::string& s, char32_t& u, bool complete) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (!utf8) {
    u = b0;
    return 1;
  }
  int len = 0;
  char32_t value = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    value = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    value = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    value = b0 & 0x07;
  } else {
    // A continuation byte, or 0xF8 and above, cannot start a sequence, so it is used up alone as
    // broken.
    u = 0;
    return 1;
  }
  for (int i = 1; i < len; ++i) {
    if (static_cast<size_t>(i) >= s.size()) {
      if (!complete) return 0;
      u = 0;
      return i;
    }
    const auto b = static_cast<unsigned char>(s[static_cast<size_t>(i)]);
    // The byte that breaks the sequence is not counted: C3 41 returns 1, leaving 41 to be read as
    // its own character.
    if ((b & 0xC0) != 0x80) {
      u = 0;
      return i;
    }
    // Each continuation byte adds six low bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    value = (value << 6) | (b & 0x3F);
  }
  u = value;
  return len;
}

}  // namespace platform
