// Upper-casing as DOS programs do it: only the letters a to z; every other
// byte, one of the upper half (a code page 437 character) included, stays.
#pragma once
#include <cstddef>
#include <cstdint>

namespace yako {

inline uint8_t UpperAtoZ(int c) {
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  return static_cast<uint8_t>(c);
}

// The first `length` bytes of text, in place.
inline void UpperCaseAtoZ(char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(UpperAtoZ(static_cast<uint8_t>(text[i])));
}

}  // namespace yako
