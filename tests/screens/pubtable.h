// The table of public/private room records as the room screens' tests set it
// up and compare it: every record as its 64 file bytes.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "store/image.h"

namespace yako::test {

using Table = std::array<PublicPrefs, 16>;
// Every member is a byte or a byte array: the record is its 64 file bytes.
static_assert(sizeof(PublicPrefs) == kPrefsRecordSize);

// A table whose every byte tells record and position apart.
inline Table BytePatternTable() {
  Table t{};
  for (int r = 0; r < 16; ++r) {
    auto* bytes = reinterpret_cast<uint8_t*>(&t[r]);
    for (size_t i = 0; i < kPrefsRecordSize; ++i) bytes[i] = static_cast<uint8_t>(r * 64 + i + 1);
  }
  return t;
}

// The same with colours a screen can show: colour c of record r is
// (r + c) modulo 16.
inline Table ColorPatternTable() {
  Table t = BytePatternTable();
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 12; ++c) t[r].colors[c] = static_cast<int8_t>((r + c) % 16);
  return t;
}

inline void Install(const Table& t) {
  for (int r = 0; r < 16; ++r) publicroomprefs[r] = t[r];
}

// Every record compared byte by byte as the file holds it.
inline void ExpectTable(const Table& expected, const std::string& what) {
  for (int r = 0; r < 16; ++r) {
    const auto* want = reinterpret_cast<const uint8_t*>(&expected[r]);
    const auto* got = reinterpret_cast<const uint8_t*>(&publicroomprefs[r]);
    for (size_t i = 0; i < kPrefsRecordSize; ++i)
      EXPECT_EQ(got[i], want[i]) << what << ": record " << r << " byte " << i;
  }
}

}  // namespace yako::test
