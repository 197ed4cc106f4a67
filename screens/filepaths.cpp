// Placeholder until this screen lands.
#include "screens/screens.h"

namespace yako {
int DoFilePaths() { return 0; }
}  // namespace yako
