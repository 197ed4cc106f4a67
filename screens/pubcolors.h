// The room colours screen: colors[0] to colors[7] of one record of
// publicroomprefs, opened from the public/private room preferences screen.
#pragma once

#include "console/prompts.h"

namespace yako {

// Draws letter, label and colour cell of every row of pubcolor, the selected
// one last. Returns roomno.
int DisplayAllPubColors(int roomno, int selected);
// Draws the colour cell of row x; msg points to row x of pubcolor itself.
// The cell is highlighted when x is selected; the rest of the line is
// cleared. Returns 0.
int DisplayPubColors(int x, int roomno, const PromptRow* msg, int selected);
// The row the screen opens on next (it keeps the row from visit to visit);
// a row outside 0-7 is row 0.
void RememberPubColorRow(int row);

}  // namespace yako
