// What the door would stumble on in "YAKO.CFG": directories that do not
// exist, action word files that are not where the door looks, stored values
// no screen would leave, level ranges upside down.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace yako {

// One line per finding, "key: what", in the table's order. `file` is the
// file's bytes as the editor sees them (lengthened to 4096 when shorter).
// Paths are looked up as the editor opens files: through the drive mapping,
// names matched without regard to case, relative ones from the current
// directory.
std::vector<std::string> CheckFindings(const std::vector<uint8_t>& file);

}  // namespace yako
