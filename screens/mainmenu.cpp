// The main menu: five items, chosen by letter, Enter or a click, each opening
// its screen; "/" finds a setting and opens its screen on it; Esc, a right
// click or a click on the bottom line leaves.
#include "console/frame.h"
#include "console/help.h"
#include "console/input.h"
#include "console/prompts.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "screens/pattern.h"
#include "screens/screens.h"
#include "screens/leavebox.h"
#include "screens/search.h"

namespace yako {

namespace {

constexpr int kItems = 5;

// Opens the screen of a menu item at a start position; the security screen
// leaves its background for the menu to put back to black.
void OpenItem(int item, const ScreenStart& start = ScreenStart{}) {
  switch (item) {
    case 0: DoFilePathsAt(start); break;
    case 1: DoGlobalDataAt(start); break;
    case 2: DoPublicPrefsAt(start); break;
    case 3: DoClubYAKOPrefsAt(start); break;
    case 4:
      DoSecurityAt(start);
      platform::textbackground(0);
      break;
  }
}

// The highlighted item and the one the highlight was drawn on last.
struct MenuCursor {
  int8_t selected = 0;
  int8_t x = 0;
};

void DrawItem(int item, int selected) {
  MainMenuItem(static_cast<int8_t>(LineOfMenuItem(item)), item, &prompt1[item], selected);
}

void MoveHighlight(MenuCursor& m, int to) {
  m.selected = static_cast<int8_t>(to);
  DrawItem(m.x, m.selected);
  m.x = m.selected;
  DrawItem(m.x, m.selected);
}

// Opens an item's screen and draws the menu again after it.
void Open(const MenuCursor& m, int item) {
  OpenItem(item);
  DrawMenu(1, m.selected);
}

// "/": the search over the menu. A setting chosen opens its screen there,
// and the menu is drawn again after it, as after opening its item by its
// letter; after Esc the search has put the menu back as it was.
void Find(const MenuCursor& m) {
  const std::optional<SearchHit> hit = SearchSettings();
  if (!hit) return;
  OpenItem(hit->menu - 'A', hit->start);
  DrawMenu(1, m.selected);
}

// A left click: on an item it selects and opens it. Returns false for the
// bottom line, which leaves.
bool Click(MenuCursor& m) {
  if (ClickedLine() == kHintLine) return false;
  const int item = MenuItemOfLine(ClickedLine());
  if (item < 0 || item >= kItems) return true;
  MoveHighlight(m, item);
  Open(m, item);
  return true;
}

}  // namespace

int DoProgram() {
  MenuCursor m;
  DrawMenu(1, m.selected);
  while (platform::kbhit() && !platform::input_gone()) platform::getch();  // keys typed during start-up

  for (;;) {
    const uint8_t ch = GetInput();
    switch (ch) {
      case kCodeEnter:
        Open(m, m.selected);
        break;
      case 'A': case 'B': case 'C': case 'D': case 'E':
        Open(m, ch - 'A');
        break;
      case kCodeEsc:
        return kMenuLeftToSave;
      case kCodeF10:
        if (LeaveWithoutSaving()) return kMenuLeftUnsaved;
        break;
      case '/':
        Find(m);
        break;
      case kCodeF1:
        HelpMe(prompt1[m.selected].help);
        break;
      case kCodeUp:
        MoveHighlight(m, StepWrapped(m.x, -1, kItems));
        break;
      case kCodeClick:
        if (!Click(m)) return kMenuLeftToSave;
        break;
      default:
        MoveHighlight(m, StepWrapped(m.selected, 1, kItems));
        break;
    }
  }
}

}  // namespace yako
