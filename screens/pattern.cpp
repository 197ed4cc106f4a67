// The editing-screen pattern: letters and clicks as row codes, the shared row
// keys, stepping with wrap-around, and the drawing, the pass end and the
// copied records of the record screens.
#include "screens/pattern.h"

#include "console/frame.h"
#include "console/input.h"
#include "console/mouse.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "store/image.h"
#include "store/settings.h"

namespace yako {

int RowOfLetter(uint8_t code, int rows) {
  // The subtraction is done in int, so a code below 'A' gives a negative row and is refused: with
  // 8 rows 'H' gives 7, while 'I' and '/' give -1.
  const int row = code - 'A';
  return row >= 0 && row < rows ? row : -1;
}

uint8_t CodeOfClick(uint8_t restoreCode) {
  switch (ClassifyBottomClick()) {
    case BottomClick::kLeave: return kCodeEsc;
    case BottomClick::kRestore: return restoreCode;
    case BottomClick::kNotBottom: break;
  }
  return LetterOfClickedLine();
}

bool SharedRowKey(uint8_t code, int rows, int& selected, int& change) {
  // Down and Up leave change as it was, so the caller sets it to 0 before each call; otherwise an
  // old step would act on the newly selected row.
  const int row = RowOfLetter(code, rows);
  if (row >= 0) {
    selected = row;
    change = 1;
    return true;
  }
  switch (code) {
    case kCodeBackspace:
    case kCodeLeft: change = -1; return true;
    case kCodeSpace:
    case kCodeRight: change = 1; return true;
    case kCodeDown: selected = StepWrapped(selected, 1, rows); return true;
    case kCodeUp: selected = StepWrapped(selected, -1, rows); return true;
    default: return false;
  }
}

int StepWrapped(int value, int change, int count) {
  // The remainder keeps the sign of the dividend: with a count of 5, 0 stepped by -1 gives -1,
  // then 4.
  const int v = (value + change) % count;
  return v < 0 ? v + count : v;
}

int WrapToEnds(int row, int count) {
  if (row >= count) return 0;
  if (row < 0) return count - 1;
  return row;
}

void KeepToShownRows(RecordCursor& c, int lastShown, bool hidden) {
  if (c.selected > lastShown && hidden) {
    c.selected = lastShown;
    // The step was meant for a hidden row; left set, it would toggle the use-default switch the
    // selection falls back to.
    c.change = 0;
  }
}

void DrawRecordRow(const PromptRow* table, int row, int selected, bool hidden,
                   void (*drawValue)(int row, int roomno, int selected), int roomno) {
  hide_cursor();
  if (hidden) {
    // clreol fills with the current background, so black is set first.
    platform::textbackground(0);
    platform::gotoxy(1, LineOfRow(row));
    platform::clreol();
  } else {
    PlainColors();
    DisplayOption(LineOfRow(row), &table[row], static_cast<int8_t>('A' + row));
    if (row == selected) HighlightColors();
    drawValue(row, roomno, selected);
    if (row == selected) FocusOnHighlight(LineOfRow(row));
    PlainColors();
  }
  show_cursor();
}

void DrawAllRows(int rows, int roomno, int selected, RowDrawer drawRow) {
  for (int row = 0; row < rows; ++row)
    if (row != selected) drawRow(roomno, row, selected);
  // Drawn last so that the focus ends on the highlight; a selection outside the table draws no row
  // here.
  if (selected >= 0 && selected < rows) drawRow(roomno, selected, selected);
}

void ForgetCopiedRecords() {
  // Each record type has its own copy, so a new type that F5 takes needs its own line here.
  CopiedRecord<PublicPrefs>().reset();
  CopiedRecord<ClubYAKOPrefs>().reset();
  CopiedRecord<accesslevels>().reset();
}

void QueueRedo() { platform::ungetch(kCodeRedo); }

void HelpNamesRecord::name(int roomno) const {
  for (const Setting& s : Settings())
    if (s.menu == menu_ && s.recordnumber == roomno && !s.record.empty()) {
      SetHelpRecord(RecordKey(s.record));
      return;
    }
  // No setting names this record, so the name set on an earlier pass is dropped.
  SetHelpRecord("");
}

}  // namespace yako
