// The help viewer: F1 shows an entry of the help file in a pop-up over
// lines 3-23; the help file's reader for the titles of its entries.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "console/helpformat.h"

namespace yako {

// Directory of the program's own file, ending in a backslash (host form);
// the help file is looked for there. Start-up sets it.
extern std::string YCHelpPath;
// The help file's name, in YCHelpPath.
constexpr char kHelpFileName[] = "VOVEVID.ORE";

int HelpMe(uint8_t helpnum);
// The next line of an open file without its line end and trailing white
// space; valid until the next call.
const char* ImportLineOfText(int handle, int uppercase);

// The title (first line) of every entry of the help file, by entry number;
// empty for an entry the file does not have, all empty when it cannot be
// read.
using HelpTitleList = std::array<std::string, kHelpSlots>;
HelpTitleList HelpTitles();

// The record in hand on a record screen, as its keys name it ("room_3"):
// where a help text says "<record>", the pop-up shows this instead. Empty
// (the default): the text as it is. Returns the one set before.
std::string SetHelpRecord(std::string record_key);

}  // namespace yako
