// Attribute letter sets: masks to letter texts and typed texts back to masks.
#include "screens/attrsets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace yako {
namespace {

// Letter n of the alphabet stands at bit n of a set: A is bit 1 and X is bit 24. Bit 0 and bits 25
// to 31 have no letter.
const std::string kAllLetters = "ABCDEFGHIJKLMNOPQRSTUVWX";

std::string Decoded(uint32_t set) {
  // Room for the longest result, 24 letters and the terminator; 0xFFFFFFFF fills it to the last
  // byte.
  char text[25];
  std::memset(text, '#', sizeof text);  // shows a missing terminator
  char* result = decodeaccess(set, text);
  EXPECT_EQ(result, text) << "returns its buffer";
  EXPECT_LE(std::strlen(text), 24u);
  return text;
}

uint32_t Encoded(const std::string& typed) {
  // encodeaccess upper-cases its argument in place, so it gets a writable copy; a typed text may
  // have at most 63 characters.
  char scratch[64];
  std::strcpy(scratch, typed.c_str());
  return encodeaccess(scratch);
}

TEST(DecodeAccess, SetsToText) {
  struct Case { uint32_t set; std::string text; };
  // "ALL" stands for exactly bits 1 to 24. One stray bit beside them, as in 0x01FFFFFF, spells the
  // letters out instead.
  const Case cases[] = {
      {0, ""},
      {0x00000001, ""},
      {0x80000000, ""},
      {0x00000002, "A"},
      {0x0000000E, "ABC"},
      {0x01000000, "X"},
      {0x01FFFFFE, "ALL"},
      {0xFFFFFFFF, kAllLetters},
      // Letters with stray bits beside them, and the full set plus one bit.
      {0x01FFFFFF, kAllLetters},
      {0x02000000 | 0x00000100, "H"},
      {0x00100002, "AT"},
  };
  for (const auto& c : cases) EXPECT_EQ(Decoded(c.set), c.text) << std::hex << c.set;
}

TEST(EncodeAccess, TypedTextsToSetsAndShownAgain) {
  struct Case { std::string typed; uint32_t set; std::string shown; };
  // "ALL" is a word only when it is the entire text. With a space or a Y beside it the letters
  // count singly: A is bit 1 and L is bit 12, so 0x1002.
  const Case cases[] = {
      {"", 0, ""},
      {"cab", 0x0000000E, "ABC"},
      {"all", 0x01FFFFFE, "ALL"},
      {"All", 0x01FFFFFE, "ALL"},
      {"ALL", 0x01FFFFFE, "ALL"},
      {kAllLetters, 0x01FFFFFE, "ALL"},
      {"XWVUTSRQPONMLKJIHGFEDCBA", 0x01FFFFFE, "ALL"},
      {"mnopqrstuvwxabcdefghijkl", 0x01FFFFFE, "ALL"},
      {" ALL", 0x00001002, "AL"},
      {"ALL ", 0x00001002, "AL"},
      {"ALLY", 0x00001002, "AL"},
      {"A1B-Z", 0x00000006, "AB"},
      {"xyz", 0x01000000, "X"},
      // Repeats set a letter once; characters around the alphabet are skipped.
      {"AAAA", 0x00000002, "A"},
      {"@[`{", 0, ""},
      {"\xC1\x81", 0, ""},
  };
  for (const auto& c : cases) {
    const uint32_t set = Encoded(c.typed);
    EXPECT_EQ(set, c.set) << "\"" << c.typed << "\"";
    EXPECT_EQ(Decoded(set), c.shown) << "\"" << c.typed << "\"";
  }
}

TEST(EncodeAccess, UpperCasesTheScratchCopyInPlace) {
  char scratch[] = "aB1z-y";
  encodeaccess(scratch);
  EXPECT_STREQ(scratch, "AB1Z-Y");
}

TEST(AttributeSets, RoundTripKeepsOnlyTheLetterBits) {
  const uint32_t sets[] = {0, 1, 0x80000000, 0xFFFFFFFF, 0xDEADBEEF, 0x01FFFFFE, 0x12345678, 0xFE000001};
  for (uint32_t set : sets) {
    char text[25];
    decodeaccess(set, text);
    EXPECT_EQ(encodeaccess(text), set & 0x01FFFFFE) << std::hex << set;
  }
}

}  // namespace
}  // namespace yako
