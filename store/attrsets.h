// Attribute letter sets: a 32-bit mask of the letters A to X (letter c in bit
// c - 64), shown as its letters in order, or "ALL" for the full set.
#pragma once
#include <cstdint>

namespace yako {

constexpr uint32_t kAllAttributes = 0x01FFFFFE;
constexpr int kAttributeLetters = 24;  // A to X

char* decodeaccess(uint32_t a, char* dest);  // dest holds at least 25 characters
uint32_t encodeaccess(char* sb);             // upper-cases sb in place

}  // namespace yako
