// What the editing screens share: row r stands on line r + 3 with the letter
// A + r (console/frame.h), a click on a line is that line's letter, line 24
// carries the leave hint on its left half and the restore hint on its right
// half, values step with wrap-around, and the record screens choose a record
// on row 0, switch use-default on row 1 and hide the rows below while it is
// set, and F5 and F6 copy one record into another.
#pragma once
#include <cstdint>
#include <optional>

#include <string>

#include "console/frame.h"
#include "console/help.h"
#include "console/prompts.h"

namespace yako {

// ValueColumn (console/prompts.h) gives where a row's value starts.

// The row a letter code selects, or -1 when the screen has no such row.
int RowOfLetter(uint8_t code, int rows);

// A code no key gives: a click on the restore hint, for a screen whose hint
// does more than F2 does.
constexpr uint8_t kCodeRestoreHint = 0;

// A left click as a code: on the bottom line the leave hint is Esc and the
// restore hint `restoreCode`; any other line is that line's letter.
uint8_t CodeOfClick(uint8_t restoreCode);

// The keys the stepping screens share: a letter selects its row and steps it
// forwards, Space and Right step the selected row forwards, Backspace and Left
// backwards, Down and Up move the selection with wrap-around. Returns false,
// changing nothing, for any other code.
bool SharedRowKey(uint8_t code, int rows, int& selected, int& change);

// A value stepped by change (+1 or -1) within 0..count-1, wrapping both ways;
// a stored value outside the range steps into it.
int StepWrapped(int value, int change, int count);
// A row that has left the table at one end comes in at the other: past the
// last row is row 0, before row 0 the last row.
int WrapToEnds(int row, int count);
// Yes/no flags: anything non-zero counts as yes; toggling gives 0 or 1.
inline int8_t Toggled(int8_t flag) { return flag ? 0 : 1; }

// Record screens -----------------------------------------------------------

// Where a record screen stands: the record in hand, the selected row, the
// row the highlight was drawn on last (x), and the step the pass asks for.
struct RecordCursor {
  int roomno = 0;
  int selected = 0;
  int x = 0;
  int change = 0;
};

// Draws row `row` of record roomno with the highlight on `selected`.
using RowDrawer = int (*)(int roomno, int row, int selected);

// Whether rows below the use-default switch are hidden for this record.
inline bool RowsHidden(int roomno, int8_t usedefault) { return roomno != 0 && usedefault != 0; }

// While the rows below lastShown are hidden, a selection below it stays on
// lastShown and does nothing there.
void KeepToShownRows(RecordCursor& c, int lastShown, bool hidden);

// The end of a record screen's pass: the row the highlight left is drawn
// plain (when a row from 1 on is selected), the selected row acts (act()
// returns false when the screen ends), then the old row and the selected one
// are drawn again and the highlight stands on the selected row.
template <typename Act>
bool FinishPass(RecordCursor& c, int rows, RowDrawer draw, Act act) {
  if (c.selected >= 1 && c.selected < rows) draw(c.roomno, c.x, c.selected);
  if (!act()) return false;
  if (c.x >= 0 && c.x < rows) draw(c.roomno, c.x, c.selected);
  c.x = c.selected;
  draw(c.roomno, c.x, c.selected);
  return true;
}

// Draws one row of a record screen: a hidden row is a cleared line; otherwise
// the letter and label, then the value (drawValue puts the cursor on the value
// cell and writes it) in the highlight colours when the row is selected, then
// the plain colours again. The mouse pointer is hidden meanwhile.
void DrawRecordRow(const PromptRow* table, int row, int selected, bool hidden,
                   void (*drawValue)(int row, int roomno, int selected), int roomno);

// Draws every row of a table with drawRow, the selected one last.
void DrawAllRows(int rows, int roomno, int selected, RowDrawer drawRow);

// Copies the default record over record roomno and clears its use-default.
template <typename Record>
void CopyDefaultRecord(Record* table, int roomno) {
  table[roomno] = table[0];
  table[roomno].usedefault = 0;
}

// The record F5 took, kept for the rest of the run: one for each record
// type, and each record screen has a type of its own, so a copy taken on one
// screen is put only on that screen. Empty until the first F5.
template <typename Record>
std::optional<Record>& CopiedRecord() {
  static std::optional<Record> copy;
  return copy;
}

// Forgets the records F5 took on every record screen.
void ForgetCopiedRecords();

// F5: record roomno becomes the copy. The Default Settings (record 0) never
// use themselves, so a copy of them carries a use-default of 0, as F3 gives.
template <typename Record>
void TakeRecordCopy(const Record* table, int roomno) {
  std::optional<Record>& copy = CopiedRecord<Record>();
  copy = table[roomno];
  if (roomno == 0) copy->usedefault = 0;
}

// F6: every byte of the copy over record roomno; the Default Settings keep a
// use-default of 0, as F3 leaves it. Returns false, changing nothing, while
// nothing has been copied.
template <typename Record>
bool PasteRecordCopy(Record* table, int roomno) {
  const std::optional<Record>& copy = CopiedRecord<Record>();
  if (!copy) return false;
  table[roomno] = *copy;
  if (roomno == 0) table[roomno].usedefault = 0;
  return true;
}

// Queues the code that makes a screen act on its new line at once after a
// field edit.
void QueueRedo();

// While a record screen of menu item `menu` runs: its help names the keys
// of the record in hand ("club.room_3.use_default"), set by name(roomno) on
// every pass; the help's "<record>" again once the screen has left.
class HelpNamesRecord {
 public:
  explicit HelpNamesRecord(char menu) : menu_(menu), before_(SetHelpRecord("")) {}
  ~HelpNamesRecord() { SetHelpRecord(before_); }
  HelpNamesRecord(const HelpNamesRecord&) = delete;
  HelpNamesRecord& operator=(const HelpNamesRecord&) = delete;
  void name(int roomno) const;

 private:
  char menu_;
  std::string before_;
};

}  // namespace yako
