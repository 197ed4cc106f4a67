// Placeholder until the value cells land.
#include "console/cells.h"

namespace yako {
int DisplayYesNo(int, int, int8_t, int, const PromptRow*) { return 0; }
int DisplayYesNo2(int sw, int8_t) { return sw; }
int DisplayColors2(int8_t, int) { return 0; }
int RightJustInt(char* dest, int, int, int) { dest[0] = 0; return 0; }
}  // namespace yako
