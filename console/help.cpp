// Placeholder until the help viewer lands.
#include "console/help.h"

namespace yako {
int HelpMe(uint8_t) { return 0; }
const char* ImportLineOfText(int, int) { return ""; }
}  // namespace yako
