// Placeholder until this screen lands.
#include "screens/screens.h"

namespace yako {
int DoClubYAKOPrefs() { return 0; }
}  // namespace yako
