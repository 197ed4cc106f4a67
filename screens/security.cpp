// Placeholder until this screen lands.
#include "screens/screens.h"

namespace yako {
int DoSecurity() { return 0; }
}  // namespace yako
