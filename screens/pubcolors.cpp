// Placeholder until this screen lands.
#include "screens/screens.h"

namespace yako {
int DoPubColors(int) { return 0; }
}  // namespace yako
