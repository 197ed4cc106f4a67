// The settings of "YAKO.CFG" by byte range, and the differences between two
// file images in their words.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yako {

struct Setting {
  std::string_view key;
  int offset;
  int length;
};

// The setting, or the unused range, that holds byte `offset` (0-4095) of "YAKO.CFG"; nullptr past 4095.
const Setting* SettingAt(long offset);

// The --diff lines between two file images ("key: old -> new" in the screens' words; unused bytes
// that differ as one line per range; bytes past 4095 that differ or a length that differs, one line).
std::vector<std::string> DiffLines(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after);

}  // namespace yako
