// Placeholder until this screen lands.
#include "screens/screens.h"

namespace yako {
int DoPublicPrefs() { return 0; }
}  // namespace yako
