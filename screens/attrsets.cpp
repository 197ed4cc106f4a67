// Placeholder until the attribute letter sets land.
#include "screens/attrsets.h"

namespace yako {
char* decodeaccess(uint32_t, char* dest) { dest[0] = 0; return dest; }
uint32_t encodeaccess(char*) { return 0; }
}  // namespace yako
