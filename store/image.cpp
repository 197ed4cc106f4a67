// Placeholder until the configuration store lands.
#include "store/image.h"

namespace yako {
char pathnames[10][46];
int16_t totalnodes;
int8_t switches[20];
int8_t colors[14];
accesslevels access[32];
PublicPrefs publicroomprefs[16];
ClubYAKOPrefs yakoroomprefs[16];
const int8_t flagset[20] = {0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
const int8_t clubyakorooms[16] = {0, 0, 1, 2, 3, 4, 5, 6, 6, 0, 0, 0, 0, 0, 0, 0};
bool imageloaded = false;
int TransferData(int8_t) { return 0; }
void ResetImage() {}
}  // namespace yako
