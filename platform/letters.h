// Upper-casing as DOS programs do it: only the letters a to z; every other
// byte, one of the upper half (a code page 437 character) included, stays.
// Lower-casing and comparing without case (keys, words) by the same rule.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace yako {

constexpr uint8_t UpperAtoZ(int c) {
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  return static_cast<uint8_t>(c);
}

// The first `length` bytes of text, in place.
inline void UpperCaseAtoZ(char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(UpperAtoZ(static_cast<uint8_t>(text[i])));
}

constexpr char LowerAtoZ(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

inline std::string LowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), LowerAtoZ);
  return out;
}

inline bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAtoZ(x) == LowerAtoZ(y); });
}

}  // namespace yako
