// The main menu driven by scripted keys and clicks, read back from the cells.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "screens/screens.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

// Runs the whole main menu on a script of keys and clicks, then reads the result from the screen
// cells once DoProgram has returned. When the script is used up, every further wait returns Esc,
// so a script without an Esc still ends, and a screen it left open closes before the menu does.
// Where leaving is the point, the tests count the input left unread instead of looking at the bar.
class MainMenuTest : public ScreenTest {
 protected:
  // The item whose bar is highlighted, or -1 / -2 for none / several; the
  // highlighted bar is whole and every other item plain.
  int Highlighted() {
    // Item n is on line n + 6, its bar in columns 26 to 54. With -1 all five items must be plain;
    // with -2 the plain check is skipped, since no single row is the right one.
    const int found = HighlightedRow(5, 26, 6);
    for (int item = 0; item < 5; ++item) {
      if (item == found) {
        EXPECT_TRUE(ColorsAre(26, item + 6, 29, kHiFg, kHiBg)) << "item " << item;
      } else if (found != -2) {
        EXPECT_TRUE(ColorsAre(27, item + 6, 27, kNormal, 0)) << "item " << item;
      }
    }
    return found;
  }
};

TEST_F(MainMenuTest, OpensWithItemAHighlightedAndAllItemsCentred) {
  DoProgram();
  EXPECT_EQ(Text(26, 6, 29), " A.  File Pathnames Setup    ");
  EXPECT_EQ(Text(26, 7, 29), " B.  Global Pref. Switches   ");
  EXPECT_EQ(Text(26, 8, 29), " C.  Public/Private Prefs    ");
  EXPECT_EQ(Text(26, 9, 29), " D.  Club YAKO Preferences   ");
  EXPECT_EQ(Text(26, 10, 29), " E.  Security Attributes     ");
  EXPECT_EQ(Highlighted(), 0);
}

struct MoveCase {
  const char* name;
  Steps keys;
  int highlighted;
};

TEST_F(MainMenuTest, KeysMoveTheHighlightWithWrapAround) {
  // Most cases press Up first, to start from E (4): a step down then wraps to 0, while an ignored
  // key would leave 4. F and Z name no item and step down too.
  const std::vector<MoveCase> cases = {
      {"Up on A goes to E", {"Up"}, 4},
      {"Down", {"Down"}, 1},
      {"Down wraps from E", {"Up", "Down"}, 0},
      {"Space on E wraps", {"Up", "Space"}, 0},
      {"Tab on E wraps", {"Up", "Tab"}, 0},
      {"PgDn on E wraps", {"Up", "PgDn"}, 0},
      {"F on E wraps", {"Up", "f"}, 0},
      {"Z on E wraps", {"Up", "Z"}, 0},
      {"F7 moves down", {"F7"}, 1},
      {"dropped keys do nothing", {"CtrlRight", "F11"}, 0},
      {"Up twice", {"Up", "Up"}, 3},
  };
  for (const auto& c : cases) {
    Fresh();
    Play(c.keys);
    DoProgram();
    EXPECT_EQ(Highlighted(), c.highlighted) << c.name;
  }
}

TEST_F(MainMenuTest, LettersOpenTheirItemWithoutMovingTheHighlight) {
  // Down puts the bar on 1, so a letter that moved it would show as 2 for C or 4 for E.
  Play({"Down", "c", "E"});
  DoProgram();
  EXPECT_EQ(Highlighted(), 1);
  // The menu is redrawn whole after each screen.
  EXPECT_EQ(Text(22, 1, 37), "Y.A.K.O. Parlorama Configuration Menu");
}

TEST_F(MainMenuTest, EachWayOfChoosingAnItemOpensItsScreen) {
  struct Case {
    const char* how;
    Steps steps;  // then the screen's own Esc
    const char* title;
  };
  const std::vector<Case> cases = {
      {"letter A", {"a"}, "Y.A.K.O. File Pathnames Setup"},
      {"letter B", {"B"}, "Y.A.K.O. Global Preferences Setup"},
      {"letter C", {"c"}, "Y.A.K.O. Public/Private Room Configuration"},
      {"letter D", {"d"}, "Y.A.K.O. Club YAKO Room Configuration"},
      {"letter E", {"e"}, "Y.A.K.O. Security Attributes"},
      {"Enter on A", {"Enter"}, "Y.A.K.O. File Pathnames Setup"},
      {"Down, Down, Enter", {"Down", "Down", "Enter"}, "Y.A.K.O. Public/Private Room Configuration"},
      {"Up, Enter", {"Up", "Enter"}, "Y.A.K.O. Security Attributes"},
      {"click on B", {"@31,7"}, "Y.A.K.O. Global Preferences Setup"},
      {"click on D", {"@31,9"}, "Y.A.K.O. Club YAKO Room Configuration"},
  };
  for (const auto& c : cases) {
    Fresh();
    std::vector<std::string> titles;
    input.on_present = [&] { titles.push_back(Text(1, 1, 45)); };
    Play(c.steps);
    Play({"Esc", "q"});  // Esc leaves the screen; the menu gets q
    DoProgram();
    // If the step opened nothing, the Esc would end the menu itself and leave q unread, giving 1.
    EXPECT_EQ(input.remaining(), 0u) << c.how << ": the screen did not take the Esc";
    const std::string want = std::string(c.title) + std::string(45 - std::strlen(c.title), ' ');
    EXPECT_NE(std::find(titles.begin(), titles.end(), want), titles.end()) << c.how;
  }
}

TEST_F(MainMenuTest, EscAndRightClickLeave) {
  Play({"Esc", "b"});
  DoProgram();
  // The b is there to be left over: a menu still running would have read it, giving 0.
  EXPECT_EQ(input.remaining(), 1u);

  Fresh();
  Play({"R@6,6", "b"});
  DoProgram();
  EXPECT_EQ(input.remaining(), 1u);
}

TEST_F(MainMenuTest, LeftClickAnywhereOnLine24Leaves) {
  for (int col : {1, 25, 41, 80}) {
    Fresh();
    Play({ClickAt(col, 24), "b"});
    DoProgram();
    EXPECT_EQ(input.remaining(), 1u) << "column " << col;
  }
}

TEST_F(MainMenuTest, ClicksOffTheItemsChangeNothing) {
  for (int line : {1, 2, 3, 4, 5, 11, 16, 23, 25}) {
    Fresh();
    Play({"Down", ClickAt(31, line)});
    DoProgram();
    EXPECT_EQ(Highlighted(), 1) << "line " << line;
  }
}

TEST_F(MainMenuTest, ClickOnAnItemSelectsAndOpensIt) {
  Play({"@31,9"});  // item D
  DoProgram();
  EXPECT_EQ(Highlighted(), 3);
  // A following Up moves from the clicked item: selected and x agree.
  Fresh();
  // Up from D (3) gives 2; had the click moved only the drawn bar, Up would start from A and wrap
  // to 4.
  Play({"@31,9", "Esc", "Up"});  // Esc leaves the club screen D opened
  DoProgram();
  EXPECT_EQ(Highlighted(), 2);
}

TEST_F(MainMenuTest, ClickOnTheHighlightedItemKeepsIt) {
  Play({"@41,6"});
  DoProgram();
  EXPECT_EQ(Highlighted(), 0);
}

TEST_F(MainMenuTest, KeysTypedDuringStartUpAreThrownAway) {
  // Two Downs and an Esc: if they were kept, the menu would end on item 2 with the Up unread.
  input.type_ahead("\x1b[B\x1b[B\x1b");
  Play({"Up"});
  DoProgram();
  EXPECT_EQ(Highlighted(), 4);
}

TEST_F(MainMenuTest, AfterTheSecurityScreenTheBackgroundIsBlack) {
  Play({"e"});
  DoProgram();
  platform::text_info ti;
  platform::gettextinfo(&ti);
  // The background is in the high four bits of the attribute.
  EXPECT_EQ(ti.attribute >> 4, 0);
}

TEST_F(MainMenuTest, NothingIsEverDrawnOnLine25) {
  Play({"Down", "a", "b", "c", "d", "e", "@4,25"});
  DoProgram();
  EXPECT_EQ(Line(25), std::string(80, ' '));
  EXPECT_TRUE(ColorsAre(1, 25, 80, 7, 0));
}

}  // namespace
}  // namespace yako::test
