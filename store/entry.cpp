// Placeholder until the configuration store lands.
#include "store/entry.h"

namespace yako {
int8_t updateonly = 0;
std::string YCHelpPath;
int yako_main(int, char**) { return kExitFailed; }
}  // namespace yako
