// Placeholder until the line editor lands.
#include "console/lineedit.h"

namespace yako {
int8_t inputwidth = 40;
stringinput EditString(int, int, const char* oldstr, const char*, int8_t, uint8_t) {
  return stringinput{100, oldstr, 27};
}
int ShowString(int, int, const char*, int) { return 0; }
char* TrimSpace(char* s) { return s; }
}  // namespace yako
