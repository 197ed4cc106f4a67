// Placeholder until this screen lands.
#include "screens/screens.h"

namespace yako {
int DoGlobalData() { return 0; }
}  // namespace yako
