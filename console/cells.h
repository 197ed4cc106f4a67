// Value cells: the short text right of an option label.
#pragma once
#include <cstdint>

#include "console/prompts.h"

namespace yako {

// Yes and no values not highlighted: light green and light red.
constexpr int kYesColor = 10;
constexpr int kNoColor = 12;
inline int YesNoColor(int flag) { return flag != 0 ? kYesColor : kNoColor; }

// The cell of a value that does not apply, " n/a ", at the cursor.
void NotApplicableCell();

// The cell of a value shown by a word: a blank, the word padded to the
// longest of its list, a blank. `value` is one of the list's values.
void WordCell(const WordList& words, int value);

int DisplayYesNo(int line, int x, int8_t flag, int sel, const PromptRow* msg);
int DisplayYesNo2(int sw, int8_t selected);
// DisplayYesNo2 for a value that applies, the n/a cell for one that does not.
int DisplayYesNoIfApplies(bool applies, int sw, int8_t selected);
int DisplayColors2(int8_t selected, int clr);
int RightJustInt(char* dest, int num, int base, int width);

}  // namespace yako
