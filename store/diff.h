// How two images of "YAKO.CFG" differ, in the words of the screens: what
// --diff prints, what the run report lists and what a merge names.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace yako {

// The lines between two file images ("key: old -> new" in the screens' words; unused bytes
// that differ as one line per range; bytes past 4095 that differ or a length that differs, one line).
std::vector<std::string> DiffLines(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after);

struct Setting;
// Whether one setting's bytes differ between two images: whether DiffLines
// has a line for it.
bool SettingDiffers(const Setting& s, const std::vector<uint8_t>& before, const std::vector<uint8_t>& after);

}  // namespace yako
