// What the editing screens share: row r stands on line r + 3 with the letter
// A + r, a click on a line is that line's letter, line 24 carries the leave
// hint on its left half and the restore hint on its right half, values step
// with wrap-around, and the record screens choose a record on row 0, switch
// use-default on row 1 and hide the rows below while it is set.
#pragma once
#include <cstdint>

#include "console/prompts.h"

namespace yako {

// Where a row of a screen's table stands.
inline int LineOfRow(int row) { return row + 3; }
// ValueColumn (console/prompts.h) gives where a row's value starts.

// A left click on the bottom line: on the leave hint (columns 1-39) or on the
// restore hint (column 40 on). kNotBottom for a click on any other line.
enum class BottomClick { kNotBottom, kLeave, kRestore };
BottomClick ClassifyBottomClick();
// The letter code a click on a line other than the bottom one stands for
// (the clicked line's 0-based number + 63), as an 8-bit value.
uint8_t LetterOfClickedLine();

// The row a letter code selects, or -1 when the screen has no such row.
int RowOfLetter(uint8_t code, int rows);

// The keys the stepping screens share: a letter selects its row and steps it
// forwards, Space and Right step the selected row forwards, Backspace and Left
// backwards, Down and Up move the selection with wrap-around. Returns false,
// changing nothing, for any other code.
bool SharedRowKey(uint8_t code, int rows, int& selected, int& change);

// A value stepped by change (+1 or -1) within 0..count-1, wrapping both ways;
// a stored value outside the range steps into it.
int StepWrapped(int value, int change, int count);
// Yes/no flags: anything non-zero counts as yes; toggling gives 0 or 1.
inline int8_t Toggled(int8_t flag) { return flag ? 0 : 1; }

// Record screens -----------------------------------------------------------

// Whether rows below the use-default switch are hidden for this record.
inline bool RowsHidden(int roomno, int8_t usedefault) { return roomno != 0 && usedefault != 0; }

// Draws one row of a record screen: a hidden row is a cleared line; otherwise
// the letter and label, then the value (drawValue puts the cursor on the value
// cell and writes it) in the highlight colours when the row is selected, then
// the plain colours again. The mouse pointer is hidden meanwhile.
void DrawRecordRow(const PromptRow* table, int row, int selected, bool hidden,
                   void (*drawValue)(int row, int roomno, int selected), int roomno);

// Draws every row of a table with drawRow, the selected one last.
void DrawAllRows(int rows, int roomno, int selected, int (*drawRow)(int roomno, int row, int selected));

// Copies the default record over record roomno and clears its use-default.
template <typename Record>
void CopyDefaultRecord(Record* table, int roomno) {
  table[roomno] = table[0];
  table[roomno].usedefault = 0;
}

// Queues the code that makes a screen act on its new line at once after a
// field edit.
void QueueRedo();

}  // namespace yako
