// The help viewer: F1 shows an entry of "VOVEVID.ORE" in a pop-up over lines 3-23.
#pragma once
#include <cstdint>

namespace yako {

int HelpMe(uint8_t helpnum);
// The next line of an open file without its line end and trailing white
// space; valid until the next call.
const char* ImportLineOfText(int handle, int uppercase);

}  // namespace yako
