// The global switches screen: twelve rows, each bound to one byte of
// `switches`, changed only by stepping through the switch's values.
#include <cstdint>

#include "console/cells.h"
#include "console/frame.h"
#include "console/help.h"
#include "console/input.h"
#include "console/mouse.h"
#include "console/prompts.h"
#include "platform/console.h"
#include "screens/pattern.h"
#include "screens/screens.h"
#include "store/image.h"

namespace yako {

namespace {

// How many values a switch steps through: the words its setting has.
int switchmax(int sw) { return SettingAt(kSwitchesOffset + sw)->words->count; }

constexpr int kRows = 12;
// A code that has no action of its own on this screen: it moves down.
constexpr uint8_t kCodeNoAction = 0;

// The highlighted row.
int selected;
// The values of the rows' switches when the screen opened.
int8_t oldval[20];

int SwitchOf(int row) { return prompt3[row].field; }

void DrawValue(int row) { DisplayYesNo(LineOfRow(row), row, switches[SwitchOf(row)], selected, prompt3); }

// Redraws a row's value with the mouse pointer out of the way.
void RedrawValue(int row) {
  hide_cursor();
  DrawValue(row);
  show_cursor();
}

void StepValue(int row, int change) {
  const int sw = SwitchOf(row);
  switches[sw] = static_cast<int8_t>(StepWrapped(switches[sw], change, switchmax(sw)));
}

void Restore(int row) { switches[SwitchOf(row)] = oldval[row]; }

// Moves the highlight from row x to the row in `selected`.
void MoveTo(int& x) {
  hide_cursor();
  DrawValue(x);
  x = selected;
  DrawValue(x);
  show_cursor();
}

}  // namespace

int DoGlobalData() {
  DisplayMenu(3);
  selected = 0;
  hide_cursor();
  int cursorx = 0, cursory = 0;
  for (int k = 0; k < kRows; ++k) {
    PlainColors();
    DisplayOption(LineOfRow(k), &prompt3[k], static_cast<int8_t>('A' + k));
    DrawValue(k);
    oldval[k] = switches[SwitchOf(k)];
    if (k == selected) {
      cursorx = dos::wherex();
      cursory = dos::wherey();
    }
  }
  dos::gotoxy(cursorx, cursory);
  show_cursor();

  int x = 0;
  for (;;) {
    uint8_t ch = GetInput();
    if (ch == kCodeClick) {
      switch (ClassifyBottomClick()) {
        case BottomClick::kLeave:
          return 0;
        case BottomClick::kRestore:
          Restore(x);
          RedrawValue(x);
          ch = kCodeNoAction;
          break;
        case BottomClick::kNotBottom:
          ch = LetterOfClickedLine();
          break;
      }
    }

    const int row = RowOfLetter(ch, kRows);
    if (row >= 0) {
      selected = row;
      RedrawValue(x);
      x = selected;
      StepValue(x, +1);
      RedrawValue(x);
      continue;
    }
    switch (ch) {
      case kCodeSpace:
      case kCodeRight:
        StepValue(x, +1);
        RedrawValue(x);
        break;
      case kCodeBackspace:
      case kCodeLeft:
        StepValue(x, -1);
        RedrawValue(x);
        break;
      case kCodeF2:
        Restore(x);
        RedrawValue(x);
        break;
      case kCodeF1: {
        const int col = dos::wherex(), line = dos::wherey();
        HelpMe(prompt3[x].help);
        dos::gotoxy(col, line);
        break;
      }
      case kCodeEsc:
        return 0;
      case kCodeUp:
        selected = StepWrapped(x, -1, kRows);
        MoveTo(x);
        break;
      default:
        selected = StepWrapped(x, 1, kRows);
        MoveTo(x);
        break;
    }
  }
}

}  // namespace yako
