// Attribute letter sets, as the security screen shows and edits them; the
// conversions live with the settings they belong to (store/attrsets.h).
#pragma once

#include "store/attrsets.h"
