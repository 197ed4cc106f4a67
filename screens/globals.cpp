// The global switches screen: twelve rows, each bound to one byte of
// `switches`, changed only by stepping through the switch's values.
#include <algorithm>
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

constexpr int kRows = kSwitchLineCount;

// What the screen holds for one visit: the highlighted row, the row the
// last action applied to, and the rows' switch values when it opened.
struct GlobalsState {
  int selected = 0;
  int x = 0;
  int8_t oldval[20] = {};
};
GlobalsState state;

int SwitchOf(int row) { return prompt3[row].field; }

void DrawValue(int row) {
  DisplayYesNo(LineOfRow(row), row, switches[SwitchOf(row)], state.selected, prompt3);
}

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

// The highlighted row's switch as it was when the screen opened, drawn.
void Restore() {
  switches[SwitchOf(state.x)] = state.oldval[state.x];
  RedrawValue(state.x);
}

void ShowHelp() {
  const int col = platform::wherex(), line = platform::wherey();
  HelpMe(prompt3[state.x].help);
  platform::gotoxy(col, line);
}

// Moves the highlight from row x to the selected row.
void MoveHighlight() {
  hide_cursor();
  DrawValue(state.x);
  state.x = state.selected;
  DrawValue(state.x);
  show_cursor();
}

// Draws every row with `row` highlighted, keeps its value for the restore
// keys, and leaves the cursor after the highlighted row's value.
void OpenScreen(int row) {
  DisplayMenu(3);
  state = GlobalsState();
  state.selected = state.x = row;
  hide_cursor();
  int cursorx = 0, cursory = 0;
  for (int k = 0; k < kRows; ++k) {
    PlainColors();
    DisplayOption(LineOfRow(k), &prompt3[k], static_cast<int8_t>('A' + k));
    DrawValue(k);
    state.oldval[k] = switches[SwitchOf(k)];
    if (k == state.selected) {
      cursorx = platform::wherex();
      cursory = platform::wherey();
    }
  }
  platform::gotoxy(cursorx, cursory);
  show_cursor();
}

// Handles a code other than the shared row keys. Returns false on leaving.
bool OwnCode(uint8_t ch) {
  switch (ch) {
    case kCodeEsc:
      return false;
    case kCodeF1:
      ShowHelp();
      return true;
    case kCodeF2:
      Restore();
      return true;
    case kCodeRestoreHint:  // restores, then moves on as a code without an action
      Restore();
      [[fallthrough]];
    default:
      state.selected = StepWrapped(state.x, 1, kRows);
      return true;
  }
}

}  // namespace

int DoGlobalData() { return DoGlobalDataAt(ScreenStart{}); }

int DoGlobalDataAt(const ScreenStart& start) {
  OpenScreen(std::clamp(start.row, 0, kRows - 1));
  for (;;) {
    uint8_t ch = GetInput();
    if (ch == kCodeClick) ch = CodeOfClick(kCodeRestoreHint);
    int change = 0;
    if (!SharedRowKey(ch, kRows, state.selected, change) && !OwnCode(ch)) return 0;
    if (state.selected != state.x) MoveHighlight();
    if (change != 0) {
      StepValue(state.x, change);
      RedrawValue(state.x);
    }
  }
}

}  // namespace yako
