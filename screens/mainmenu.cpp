#include "console/frame.h"
#include "console/help.h"
#include "console/input.h"
#include "console/prompts.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screens/screens.h"
#include "screens/leavebox.h"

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

void MoveHighlight(int8_t& x, int8_t selected) {
  MainMenuItem(static_cast<int8_t>(x + 6), x, &prompt1[x], selected);
  x = selected;
  MainMenuItem(static_cast<int8_t>(x + 6), x, &prompt1[x], selected);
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
      case kCodeF10:
        if (LeaveWithoutSaving()) return 0;
        break;
      case kCodeF1:
        HelpMe(prompt1[selected].help);
        break;
      case kCodeUp:
        selected = static_cast<int8_t>((x + 4) % kItems);
        MoveHighlight(x, selected);
        break;
      case kCodeClick: {
        if (cury == 23) return 0;
        const int item = cury - 5;
        if (item < 0 || item >= kItems) break;
        selected = static_cast<int8_t>(item);
        MoveHighlight(x, selected);
        OpenItem(item);
        DrawMenu(1, selected);
        break;
      }
      default:
        selected = static_cast<int8_t>((selected + 1) % kItems);
        MoveHighlight(x, selected);
        break;
    }
  }
}

}  // namespace yako
