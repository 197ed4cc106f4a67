#include "screens/pattern.h"

#include "console/frame.h"
#include "console/input.h"
#include "console/mouse.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace yako {

BottomClick ClassifyBottomClick() {
  if (cury != 23) return BottomClick::kNotBottom;
  return curx < 39 ? BottomClick::kLeave : BottomClick::kRestore;
}

uint8_t LetterOfClickedLine() { return static_cast<uint8_t>(cury + 63); }

int RowOfLetter(uint8_t code, int rows) {
  const int row = code - 'A';
  return row >= 0 && row < rows ? row : -1;
}

bool SharedRowKey(uint8_t code, int rows, int& selected, int& change) {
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
  const int v = (value + change) % count;
  return v < 0 ? v + count : v;
}

void DrawRecordRow(const PromptRow* table, int row, int selected, bool hidden,
                   void (*drawValue)(int row, int roomno, int selected), int roomno) {
  hide_cursor();
  if (hidden) {
    dos::textbackground(0);
    dos::gotoxy(1, LineOfRow(row));
    dos::clreol();
  } else {
    PlainColors();
    DisplayOption(LineOfRow(row), &table[row], static_cast<int8_t>('A' + row));
    if (row == selected) HighlightColors();
    drawValue(row, roomno, selected);
    PlainColors();
  }
  show_cursor();
}

void DrawAllRows(int rows, int roomno, int selected, int (*drawRow)(int roomno, int row, int selected)) {
  for (int row = 0; row < rows; ++row)
    if (row != selected) drawRow(roomno, row, selected);
  if (selected >= 0 && selected < rows) drawRow(roomno, selected, selected);
}

void QueueRedo() { dos::ungetch(kCodeRedo); }

}  // namespace yako
