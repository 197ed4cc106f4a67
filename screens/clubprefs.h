// The club room preferences screen: records 0 (default settings) to 8 (club
// rooms 1 to 8) of yakoroomprefs. Rows are told apart by their position in
// prompt11, not by their field numbers.
#pragma once

#include "console/prompts.h"

namespace yako {

// Draws every row of prompt11, the selected one last. Returns roomno.
int DisplayAllYakoPrefs(int roomno, int selected);
// Draws row `line`: a cleared line when the record uses the default settings
// and the row lies below the use-default row; otherwise letter, label and
// value, highlighted when line is selected. Returns roomno.
int DisplayYakoPrefsLine(int roomno, int line, int selected);
// Draws the value cell of row x of msg (always prompt11) and clears the rest
// of the line. Returns 0.
int DisplayYakoPrefs(int x, int roomno, const PromptRow* msg, int selected);

}  // namespace yako
