// The room colours screen driven by scripted keys and clicks: the colours of
// the record in hand, the other bytes of the table, and the cells.
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/scripted.h"
#include "screens/pubcolors.h"
#include "screens/screens.h"
#include "app/entry.h"
#include "store/image.h"
#include "tests/screens/pubtable.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

constexpr int kRows = 8;

constexpr int kRoom = 4;
// Colours of record kRoom at the start of every case; 8 to 11 are never touched.
constexpr int8_t kStart[12] = {0, 15, 4, 9, 1, 2, 3, 14, 5, 6, 7, 8};

struct ColourCase {
  const char* name;
  int8_t first;  // colors[0] at the start
  Steps steps;
  std::array<int8_t, 8> colours;  // colors[0] to colors[7] afterwards
  int highlighted;                // -1: not checked (the screen was left)
};

class PubColorsTest : public ScreenTest {
 protected:
  // The row whose colour cell is highlighted, -1 for none, -2 for several.
  static int Highlighted() { return HighlightedRow(kRows, 37); }

  // The selection is kept for the whole run, so a test puts it where it
  // needs it by running the screen: once to see where it is, once to move it.
  void LeaveSelectionOn(int row) {
    Fresh();
    Install(ColorPatternTable());
    DoPubColors(0);
    const int current = Highlighted();
    ASSERT_GE(current, 0);
    Fresh();
    Play(Steps((row - current + kRows) % kRows, "Down"));
    DoPubColors(0);
    ASSERT_EQ(Highlighted(), row);
    Fresh();
  }

  // One case on record kRoom from row 0: the whole table afterwards, and
  // where the screen ended.
  void Run(const ColourCase& c) {
    LeaveSelectionOn(0);
    Table start = ColorPatternTable();
    for (int i = 0; i < 12; ++i) start[kRoom].colors[i] = kStart[i];
    start[kRoom].colors[0] = c.first;
    Install(start);
    Play(c.steps);
    EXPECT_EQ(DoPubColors(kRoom), 0) << c.name;

    Table expected = start;
    for (int i = 0; i < 8; ++i) expected[kRoom].colors[i] = c.colours[i];
    ExpectTable(expected, c.name);
    if (c.highlighted >= 0) {
      EXPECT_EQ(Highlighted(), c.highlighted) << c.name;
      EXPECT_EQ(input.remaining(), 0u) << c.name;
    } else {
      EXPECT_GT(input.remaining(), 0u) << c.name << ": the screen should have left before the last key";
    }
  }
};

TEST_F(PubColorsTest, KeysAndClicksStepTheColoursOfTheRecordInHand) {
  const std::vector<ColourCase> cases = {
      {"Left on Black gives White", 0, {"Left"}, {15, 15, 4, 9, 1, 2, 3, 14}, 0},
      {"Backspace steps back", 0, {"Backspace"}, {15, 15, 4, 9, 1, 2, 3, 14}, 0},
      {"Right on White gives Black", 0, {"Down", "Right"}, {0, 0, 4, 9, 1, 2, 3, 14}, 1},
      {"Space steps forwards", 0, {"Space", "Space"}, {2, 15, 4, 9, 1, 2, 3, 14}, 0},
      {"a letter selects its row and steps it", 0, {"c"}, {0, 15, 5, 9, 1, 2, 3, 14}, 2},
      {"the same letter steps again", 0, {"C", "c"}, {0, 15, 6, 9, 1, 2, 3, 14}, 2},
      {"letter H, White to Black", 0, {"h"}, {0, 15, 4, 9, 1, 2, 3, 15}, 7},
      {"Enter moves down without a change", 0, {"Enter", "Enter"}, {0, 15, 4, 9, 1, 2, 3, 14}, 2},
      {"Up on row 0 wraps to row 7", 0, {"Up"}, {0, 15, 4, 9, 1, 2, 3, 14}, 7},
      {"Down on row 7 wraps to row 0", 0, {"Up", "Down"}, {0, 15, 4, 9, 1, 2, 3, 14}, 0},
      {"Enter on row 7 wraps to row 0", 0, {"Up", "Enter"}, {0, 15, 4, 9, 1, 2, 3, 14}, 0},
      {"F2, Ctrl-U and F3 do nothing", 0, {"Space", "F2", "CtrlU", "F3"}, {1, 15, 4, 9, 1, 2, 3, 14}, 0},
      {"other keys do nothing", 0, {"Tab", "Home", "PgDn", "z", "1"}, {0, 15, 4, 9, 1, 2, 3, 14}, 0},
      {"a click on a row is its letter", 0, {"@51,6"}, {0, 15, 4, 10, 1, 2, 3, 14}, 3},
      {"a click on the label too", 0, {"@1,10", "@21,10"}, {0, 15, 4, 9, 1, 2, 3, 0}, 7},
      {"clicks on lines without rows do nothing", 0, {"@41,1", "@41,2", "@41,11", "@41,23", "@41,25"},
       {0, 15, 4, 9, 1, 2, 3, 14}, 0},
      {"Esc leaves", 0, {"Esc", "b"}, {0, 15, 4, 9, 1, 2, 3, 14}, -1},
      {"a right click leaves", 0, {"R@41,6", "b"}, {0, 15, 4, 9, 1, 2, 3, 14}, -1},
      {"a click on the left of line 24 leaves", 0, {"@2,24", "b"}, {0, 15, 4, 9, 1, 2, 3, 14}, -1},
      {"a click on the restore hint leaves too", 0, {"@61,24", "b"}, {0, 15, 4, 9, 1, 2, 3, 14}, -1},
      {"a stray colour steps into 0-15 forwards", 100, {"Right"}, {5, 15, 4, 9, 1, 2, 3, 14}, 0},
      {"a stray colour steps into 0-15 backwards", -1, {"Left"}, {14, 15, 4, 9, 1, 2, 3, 14}, 0},
      {"the lowest byte steps into 0-15", -128, {"Right"}, {1, 15, 4, 9, 1, 2, 3, 14}, 0},
      {"a stray colour steps by its letter", 16, {"a"}, {1, 15, 4, 9, 1, 2, 3, 14}, 0},
  };
  for (const auto& c : cases) Run(c);
}

TEST_F(PubColorsTest, TheSelectionIsKeptFromVisitToVisitForAnyRecord) {
  LeaveSelectionOn(0);
  Install(ColorPatternTable());
  Play({"Down", "Down", "Down", "Down", "Down"});
  DoPubColors(2);
  EXPECT_EQ(Highlighted(), 5);

  // Another visit, another record: it starts on row 5 and acts on it.
  Fresh();
  const Table start = ColorPatternTable();
  Install(start);
  Play({"Space"});
  DoPubColors(9);
  EXPECT_EQ(Highlighted(), 5);
  Table expected = start;
  expected[9].colors[5] = static_cast<int8_t>((start[9].colors[5] + 1) % 16);
  ExpectTable(expected, "second visit");

  // A letter moves it for the visits after.
  Fresh();
  Install(start);
  Play({"b"});
  DoPubColors(0);
  Fresh();
  Install(start);
  DoPubColors(11);
  EXPECT_EQ(Highlighted(), 1);
  ExpectTable(start, "a visit without keys");
}

TEST_F(PubColorsTest, FrameLabelsAndColourCells) {
  LeaveSelectionOn(0);
  Table start = ColorPatternTable();
  for (int i = 0; i < 12; ++i) start[kRoom].colors[i] = kStart[i];
  start[kRoom].colors[1] = 0;
  Install(start);
  DoPubColors(kRoom);

  EXPECT_EQ(Text(1, 1, 35), "Y.A.K.O. Public/Private Room Colors");
  EXPECT_TRUE(ColorsAre(1, 1, 35, kTitle, 0));
  EXPECT_EQ(Text(2, 24, 38), " Press ESC or Right Button when Done  ");

  const char* labels[kRows] = {
      " [** YAKO] text color ...........", " Action Word color ..............",
      " Message color 1 ................", " Message color 2 ................",
      " Whisper text color .............", " Tearbar color ..................",
      " Time remaining color ...........", " Border Color ...................",
  };
  for (int row = 0; row < kRows; ++row) {
    const int line = row + 3;
    EXPECT_EQ(Text(1, line, 36), std::string(1, static_cast<char>('A' + row)) + ". " + labels[row]) << row;
    EXPECT_EQ(Fg(1, line), kLetter) << row;
    EXPECT_TRUE(ColorsAre(2, line, 35, kNormal, 0)) << row;
    EXPECT_TRUE(BlankFrom(49, line)) << row;
  }
  // Row 0 is selected: Black by its name in the highlight colours.
  EXPECT_EQ(Text(37, 3, 12), " Black      ");
  EXPECT_TRUE(ColorsAre(37, 3, 12, kHiFg, kHiBg));
  // Unselected Black is "(Black)" in dark grey; other names in their colour.
  EXPECT_EQ(Text(37, 4, 12), " (Black)    ");
  EXPECT_TRUE(ColorsAre(38, 4, 7, 8, 0));
  EXPECT_EQ(Text(37, 5, 12), " Red        ");
  EXPECT_TRUE(ColorsAre(38, 5, 3, 4, 0));
  EXPECT_EQ(Text(37, 10, 12), " Yellow     ");
  EXPECT_TRUE(ColorsAre(38, 10, 6, 14, 0));
  for (int line = 11; line <= 23; ++line) EXPECT_TRUE(BlankFrom(1, line)) << line;
}


// F1 shows the entry of the selected row; the key that closes the help
// steps no colour.
TEST_F(PubColorsTest, F1ShowsTheHelpOfTheSelectedRow) {
  const std::string savedPath = YCHelpPath;
  for (int row : {0, 3, 7}) {
    const std::string title = BuiltHelpTitle(54 + row);
    ASSERT_FALSE(title.empty()) << row;
    LeaveSelectionOn(row);
    const Table start = ColorPatternTable();
    Install(start);
    LineFourBackend snap;
    platform::set_backend(&snap);
    YCHelpPath = std::string(YAKO_BUILD_DIR "/");
    test::Play(snap, {"F1", "Right", "Esc"});
    EXPECT_EQ(DoPubColors(kRoom), 0) << row;
    YCHelpPath = savedPath;
    bool shown = false;
    for (const auto& shot : snap.shots) shown = shown || shot.rfind(title, 0) == 0;
    EXPECT_TRUE(shown) << row << ": \"" << title << "\" never on line 4";
    EXPECT_EQ(Text(1, 4, 21), "B.  Action Word color") << row << ": screen restored";
    EXPECT_EQ(Highlighted(), row);
    EXPECT_EQ(snap.remaining(), 0u) << row;
    ExpectTable(start, "F1");
    platform::set_backend(&input);
  }
}

TEST_F(PubColorsTest, AStrayColourShowsItsNumberInsideItsCell) {
  LeaveSelectionOn(0);
  Table start = ColorPatternTable();
  start[kRoom].colors[2] = 100;
  start[kRoom].colors[3] = -7;
  Install(start);
  DoPubColors(kRoom);
  EXPECT_NE(Text(37, 5, 12).find("100"), std::string::npos) << Text(37, 5, 12);
  EXPECT_NE(Text(37, 6, 12).find("-7"), std::string::npos) << Text(37, 6, 12);
  EXPECT_TRUE(BlankFrom(49, 5));
  EXPECT_TRUE(BlankFrom(49, 6));
  ExpectTable(start, "drawing changes nothing");
}

}  // namespace
}  // namespace yako::test
