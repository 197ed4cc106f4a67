// What the door would stumble on in "YAKO.CFG": directories that do not
// exist or lie on a drive not mapped, action word files that are not where
// the door looks, stored values no screen would leave, level ranges upside
// down, more nodes than the host has.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace yako {

// One line per finding, "key: what", in the table's order. `file` is the
// file's bytes as the editor sees them (lengthened to 4096 when shorter).
// Paths are looked up as the editor opens files: through the drive mapping,
// names matched without regard to case, relative ones from the current
// directory. `highestnode` is the host's highest node, which the node count
// should not pass; 0 when there is no host to ask. `host` names the CONFIG.SL2
// it was read from, as the findings name it.
std::vector<std::string> CheckFindings(const std::vector<uint8_t>& file, int highestnode,
                                       const std::string& host = "CONFIG.SL2");

}  // namespace yako
