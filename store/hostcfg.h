// The host's configuration, "CONFIG.SL2": where the host keeps its data, its
// highest node number and the colour chart every screen is drawn in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace yako {

struct configtype {
  char systemname[31];
  int16_t node;
  int16_t maxnode;
  char datapath[46];
  uint8_t Colorchart[12];
};

// The host directory from "SLBBS", with a trailing backslash; empty when unset.
// Not cut at the DOS width: it is held only in memory.
extern std::string environment;
extern configtype config;

int MakeEnvironment();
// 1 when "CONFIG.SL2" was found and read, 0 when it was found in neither place.
int getconfigdata(const std::string& cfgpath);

// The places "CONFIG.SL2" is looked for, in order: in the -D directory (the
// current directory when it is empty), then in the SLBBS directory.
std::vector<std::string> HostConfigNames(const std::string& cfgpath);
// Reads "CONFIG.SL2" of this name into config; false when it cannot be opened.
bool ReadHostConfig(const std::string& name);

}  // namespace yako
