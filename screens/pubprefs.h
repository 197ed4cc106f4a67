// The public/private room preferences screen: records 0 (default settings),
// 1 to 10 (public rooms A to J) and 11 (all private rooms) of
// publicroomprefs. Rows are told apart by their field numbers in prompt12.
#pragma once

#include "console/prompts.h"

namespace yako {

// Cuts the record's file name at 12 characters, then draws every row of
// prompt12, the selected one last. Returns roomno.
int DisplayAllPublicPrefs(int roomno, int selected);
// Draws row `line`: a cleared line when the record uses the default settings
// and the row lies below the use-default row; otherwise letter, label and
// value, highlighted when line is selected. Returns roomno.
int DisplayPublicPrefsLine(int roomno, int line, int selected);
// Draws the value of row x of msg (always prompt12) by its field number and
// clears the rest of the line. Returns 0.
int DisplayPublicPrefs(int x, int roomno, const PromptRow* msg, int selected);

}  // namespace yako
