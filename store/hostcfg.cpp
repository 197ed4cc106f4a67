// Placeholder until the configuration store lands.
#include "store/hostcfg.h"

namespace yako {
std::string environment;
std::string cfgpath;
configtype config;
int MakeEnvironment() { return 1; }
int getconfigdata(const std::string&) { return 0; }
}  // namespace yako
