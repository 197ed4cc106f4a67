// The main menu: five items, chosen by letter, Enter or a click, each opening
// its screen; Esc, a right click or a click on the bottom line leaves.
#include "console/frame.h"
#include "console/help.h"
#include "console/input.h"
#include "console/prompts.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screens/pattern.h"
#include "screens/screens.h"

namespace yako {

namespace {

constexpr int kItems = 5;

// Opens the screen of a menu item; the security screen leaves its
// background for the menu to put back to black.
void OpenItem(int item) {
  switch (item) {
    case 0: DoFilePaths(); break;
    case 1: DoGlobalData(); break;
    case 2: DoPublicPrefs(); break;
    case 3: DoClubYAKOPrefs(); break;
    case 4:
      DoSecurity();
      dos::textbackground(0);
      break;
  }
}

void DrawItem(int item, int selected) {
  MainMenuItem(static_cast<int8_t>(LineOfMenuItem(item)), item, &prompt1[item], selected);
}

void MoveHighlight(int8_t& x, int8_t selected) {
  DrawItem(x, selected);
  x = selected;
  DrawItem(x, selected);
}

void Step(int8_t& x, int8_t& selected, int from, int change) {
  selected = static_cast<int8_t>(StepWrapped(from, change, kItems));
  MoveHighlight(x, selected);
}

}  // namespace

int DoProgram() {
  int8_t selected = 0;
  int8_t x = 0;
  DrawMenu(1, selected);
  while (dos::kbhit() && !dos::input_gone()) dos::getch();  // keys typed during start-up

  for (;;) {
    const uint8_t ch = GetInput();
    switch (ch) {
      case kCodeEnter:
        OpenItem(selected);
        DrawMenu(1, selected);
        break;
      case 'A': case 'B': case 'C': case 'D': case 'E':
        OpenItem(ch - 'A');
        DrawMenu(1, selected);
        break;
      case kCodeEsc:
        return 0;
      case kCodeF1:
        HelpMe(prompt1[selected].help);
        break;
      case kCodeUp:
        Step(x, selected, x, -1);
        break;
      case kCodeClick: {
        if (ClickedLine() == kHintLine) return 0;
        const int item = MenuItemOfLine(ClickedLine());
        if (item < 0 || item >= kItems) break;
        selected = static_cast<int8_t>(item);
        MoveHighlight(x, selected);
        OpenItem(item);
        DrawMenu(1, selected);
        break;
      }
      default:
        Step(x, selected, selected, 1);
        break;
    }
  }
}

}  // namespace yako
