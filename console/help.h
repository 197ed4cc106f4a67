// The help viewer: F1 shows an entry of "VOVEVID.ORE" in a pop-up over lines 3-23.
#pragma once
#include <cstdint>
#include <string>

namespace yako {

// Directory of the program's own file, ending in a backslash (host form);
// "VOVEVID.ORE" is looked for there. Start-up sets it.
extern std::string YCHelpPath;

int HelpMe(uint8_t helpnum);
// The next line of an open file without its line end and trailing white
// space; valid until the next call.
const char* ImportLineOfText(int handle, int uppercase);

}  // namespace yako
