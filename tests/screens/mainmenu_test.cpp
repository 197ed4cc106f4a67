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

class MainMenuTest : public ScreenTest {
 protected:
  // The item whose bar is highlighted, or -1 / -2 for none / several.
  int Highlighted() {
    int found = -1;
    for (int item = 0; item < 5; ++item) {
      if (ColorsAre(26, item + 6, 29, kHiFg, kHiBg)) {
        if (found != -1) return -2;
        found = item;
      } else {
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
  std::vector<std::string> keys;  // bursts
  int highlighted;
};

TEST_F(MainMenuTest, KeysMoveTheHighlightWithWrapAround) {
  const std::vector<MoveCase> cases = {
      {"Up on A goes to E", {"\x1b[A"}, 4},
      {"Down", {"\x1b[B"}, 1},
      {"Down wraps from E", {"\x1b[A", "\x1b[B"}, 0},
      {"Space on E wraps", {"\x1b[A", " "}, 0},
      {"Tab on E wraps", {"\x1b[A", "\t"}, 0},
      {"PgDn on E wraps", {"\x1b[A", "\x1b[6~"}, 0},
      {"F on E wraps", {"\x1b[A", "f"}, 0},
      {"Z on E wraps", {"\x1b[A", "Z"}, 0},
      {"F7 moves down", {"\x1b[18~"}, 1},
      {"dropped keys do nothing", {"\x1b[1;5C", "\x1b[23~"}, 0},
      {"Up twice", {"\x1b[A", "\x1b[A"}, 3},
  };
  for (const auto& c : cases) {
    SetUp();
    for (const auto& k : c.keys) input.keys(k);
    DoProgram();
    EXPECT_EQ(Highlighted(), c.highlighted) << c.name;
  }
}

TEST_F(MainMenuTest, LettersOpenTheirItemWithoutMovingTheHighlight) {
  input.keys("\x1b[B").keys("c").keys("E");
  DoProgram();
  EXPECT_EQ(Highlighted(), 1);
  // The menu is redrawn whole after each screen.
  EXPECT_EQ(Text(22, 1, 37), "Y.A.K.O. Parlorama Configuration Menu");
}

TEST_F(MainMenuTest, EachWayOfChoosingAnItemOpensItsScreen) {
  struct Case {
    const char* how;
    std::vector<std::string> keys;  // bursts before the screen's own Esc
    int click_row;                  // or -1
    const char* title;
  };
  const std::vector<Case> cases = {
      {"letter A", {"a"}, -1, "Y.A.K.O. File Pathnames Setup"},
      {"letter B", {"B"}, -1, "Y.A.K.O. Global Preferences Setup"},
      {"letter C", {"c"}, -1, "Y.A.K.O. Public/Private Room Configuration"},
      {"letter D", {"d"}, -1, "Y.A.K.O. Club YAKO Room Configuration"},
      {"letter E", {"e"}, -1, "Y.A.K.O. Security Attributes"},
      {"Enter on A", {"\r"}, -1, "Y.A.K.O. File Pathnames Setup"},
      {"Down, Down, Enter", {"\x1b[B", "\x1b[B", "\r"}, -1, "Y.A.K.O. Public/Private Room Configuration"},
      {"Up, Enter", {"\x1b[A", "\r"}, -1, "Y.A.K.O. Security Attributes"},
      {"click on B", {}, 6, "Y.A.K.O. Global Preferences Setup"},
      {"click on D", {}, 8, "Y.A.K.O. Club YAKO Room Configuration"},
  };
  for (const auto& c : cases) {
    SetUp();
    std::vector<std::string> titles;
    input.on_present = [&] { titles.push_back(Text(1, 1, 45)); };
    for (const auto& k : c.keys) input.keys(k);
    if (c.click_row >= 0) input.click(30, c.click_row);
    input.keys("\x1b").keys("q");  // Esc leaves the screen; the menu gets q
    DoProgram();
    EXPECT_EQ(input.remaining(), 0u) << c.how << ": the screen did not take the Esc";
    const std::string want = std::string(c.title) + std::string(45 - std::strlen(c.title), ' ');
    EXPECT_NE(std::find(titles.begin(), titles.end(), want), titles.end()) << c.how;
  }
}

TEST_F(MainMenuTest, EscAndRightClickLeave) {
  input.keys("\x1b").keys("b");
  DoProgram();
  EXPECT_EQ(input.remaining(), 1u);

  SetUp();
  input.click(5, 5, 2).keys("b");
  DoProgram();
  EXPECT_EQ(input.remaining(), 1u);
}

TEST_F(MainMenuTest, LeftClickAnywhereOnLine24Leaves) {
  for (int col : {0, 24, 40, 79}) {
    SetUp();
    input.click(col, 23).keys("b");
    DoProgram();
    EXPECT_EQ(input.remaining(), 1u) << "column " << col;
  }
}

TEST_F(MainMenuTest, ClicksOffTheItemsChangeNothing) {
  for (int row : {0, 1, 2, 3, 4, 10, 15, 22, 24}) {
    SetUp();
    input.keys("\x1b[B").click(30, row);
    DoProgram();
    EXPECT_EQ(Highlighted(), 1) << "row " << row;
  }
}

TEST_F(MainMenuTest, ClickOnAnItemSelectsAndOpensIt) {
  input.click(30, 8);  // item D
  DoProgram();
  EXPECT_EQ(Highlighted(), 3);
  // A following Up moves from the clicked item: selected and x agree.
  SetUp();
  input.click(30, 8).key("Esc").keys("\x1b[A");  // Esc leaves the club screen D opened
  DoProgram();
  EXPECT_EQ(Highlighted(), 2);
}

TEST_F(MainMenuTest, ClickOnTheHighlightedItemKeepsIt) {
  input.click(40, 5);
  DoProgram();
  EXPECT_EQ(Highlighted(), 0);
}

TEST_F(MainMenuTest, KeysTypedDuringStartUpAreThrownAway) {
  input.type_ahead("\x1b[B\x1b[B\x1b");
  input.keys("\x1b[A");
  DoProgram();
  EXPECT_EQ(Highlighted(), 4);
}

TEST_F(MainMenuTest, AfterTheSecurityScreenTheBackgroundIsBlack) {
  input.keys("e");
  DoProgram();
  dos::text_info ti;
  dos::gettextinfo(&ti);
  EXPECT_EQ(ti.attribute >> 4, 0);
}

TEST_F(MainMenuTest, NothingIsEverDrawnOnLine25) {
  input.keys("\x1b[B").keys("a").keys("b").keys("c").keys("d").keys("e").click(3, 24);
  DoProgram();
  EXPECT_EQ(Line(25), std::string(80, ' '));
  EXPECT_TRUE(ColorsAre(1, 25, 80, 7, 0));
}

}  // namespace
}  // namespace yako::test
