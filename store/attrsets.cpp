// Attribute letter sets: letter c (A to X) is bit c - 64 of the mask; bit 0
// and bits 25 to 31 belong to no letter.
#include "store/attrsets.h"

#include <cstring>

#include "platform/letters.h"

namespace yako {

namespace {

constexpr int kFirstLetterBit = 1;
constexpr int kLastLetterBit = kFirstLetterBit + kAttributeLetters - 1;

bool IsLetterBit(int n) { return n >= kFirstLetterBit && n <= kLastLetterBit; }

}  // namespace

char* decodeaccess(uint32_t a, char* dest) {
  if (a == kAllAttributes) {
    std::strcpy(dest, "ALL");
    return dest;
  }
  int len = 0;
  for (int n = kFirstLetterBit; n <= kLastLetterBit; ++n)
    if (a & (uint32_t{1} << n)) dest[len++] = static_cast<char>(64 + n);
  dest[len] = 0;
  return dest;
}

uint32_t encodeaccess(char* sb) {
  UpperCaseAtoZ(sb, std::strlen(sb));
  if (std::strcmp(sb, "ALL") == 0) return kAllAttributes;
  uint32_t set = 0;
  for (const char* p = sb; *p; ++p) {
    const int n = static_cast<unsigned char>(*p) - 64;
    if (IsLetterBit(n)) set |= uint32_t{1} << n;
  }
  return set;
}

}  // namespace yako
