// The global switches screen driven by scripted keys and clicks: the switch
// bytes it leaves behind and the value cells it shows.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/mouse.h"
#include "platform/bytes.h"
#include "platform/mousedrv.h"
#include "screens/screens.h"
#include "app/entry.h"
#include "store/image.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

using Switches = std::array<int8_t, 20>;

// The stored defaults: A no, B 1, C 1, D yes, E yes, F custom, G yes, the rest 0.
constexpr Switches kDefaults = {0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
// Distinct values in the switches that have no row, to see that nothing touches them.
constexpr Switches kWithStrays = {0, 1, 1, 7, 1, 0, 0, 1, 1, 0, 9, 1, 11, 0, 0, 15, 16, 17, 18, 19};

constexpr int kCellColumn = 39;
constexpr int kRows = 12;

// Which switch each row edits, rows A to L.
constexpr int kSwitchOfRow[kRows] = {0, 1, 2, 4, 11, 8, 7, 13, 14, 9, 6, 5};

struct Case {
  const char* name;
  Switches before;
  Steps script;
  std::vector<std::pair<int, int8_t>> changed;  // switch, value after; every other byte stays
  int highlighted;
  std::vector<std::pair<int, std::string>> cells;  // row, cell text
};

class GlobalsTest : public ScreenTest {
 protected:
  void Store(const Switches& s) { std::memcpy(switches, s.data(), s.size()); }
  Switches Stored() {
    Switches s;
    std::memcpy(s.data(), switches, s.size());
    return s;
  }
  // The value cell of a row (0 = A).
  std::string Cell(int row, int len) { return Text(kCellColumn, row + 3, len); }
  // The row whose cell is in the highlight colours; -1 for none, -2 for several.
  int Highlighted() { return HighlightedRow(kRows, kCellColumn); }
  // One case from its switches: every byte afterwards, the highlight and the cells.
  void Run(const Case& c) {
    Fresh();
    Store(c.before);
    Play(c.script);
    DoGlobalData();
    Switches expected = c.before;
    for (const auto& [sw, v] : c.changed) expected[sw] = v;
    EXPECT_EQ(Stored(), expected) << c.name;
    EXPECT_EQ(Highlighted(), c.highlighted) << c.name;
    for (const auto& [row, text] : c.cells)
      EXPECT_EQ(Cell(row, static_cast<int>(text.size())), text) << c.name << ", row " << row;
  }
};

TEST_F(GlobalsTest, OpensWithEveryRowAndItsValueCell) {
  Store(kDefaults);
  switches[9] = 2;
  DoGlobalData();
  EXPECT_EQ(Text(1, 1, 33), "Y.A.K.O. Global Preferences Setup");
  EXPECT_EQ(Text(1, 3, 38), "A.  Use YAKO Lite? ...................");
  EXPECT_EQ(Text(1, 14, 38), "L.  Enable DEBUG mode? ...............");
  EXPECT_EQ(Text(1, 12, 38), "J.  Sysop Available Method ...........");
  EXPECT_EQ(Fg(1, 3), kLetter);
  EXPECT_TRUE(ColorsAre(2, 3, 37, kNormal, 0));
  // Row A highlighted, " No  " in the highlight colours rather than red.
  EXPECT_EQ(Cell(0, 5), " No  ");
  EXPECT_EQ(Highlighted(), 0);
  EXPECT_TRUE(BlankFrom(kCellColumn + 5, 3));
  // YAKO Lite off: B and C do not apply.
  EXPECT_EQ(Cell(1, 5), " n/a ");
  EXPECT_EQ(Cell(2, 5), " n/a ");
  EXPECT_TRUE(ColorsAre(kCellColumn, 4, 5, kNormal, 0));
  EXPECT_EQ(Cell(3, 5), " Yes ");
  EXPECT_TRUE(ColorsAre(kCellColumn, 6, 5, 10, 0));
  EXPECT_EQ(Cell(5, 9), " Custom  ");
  EXPECT_TRUE(ColorsAre(kCellColumn, 8, 9, kNormal, 0));
  EXPECT_EQ(Cell(7, 5), " No  ");
  EXPECT_TRUE(ColorsAre(kCellColumn, 10, 5, 12, 0));
  EXPECT_EQ(Cell(9, 23), " ALT-A or Scroll Lock  ");
  EXPECT_TRUE(ColorsAre(kCellColumn, 12, 23, kNormal, 0));
  EXPECT_TRUE(BlankFrom(kCellColumn + 23, 12));
  EXPECT_EQ(Text(2, 24, 38), " Press ESC or Right Button when Done  ");
  EXPECT_EQ(Text(41, 24, 38), "  Press F2 or ^U to Restore Old Value ");
}

Switches With(Switches s, std::initializer_list<std::pair<int, int8_t>> values) {
  for (const auto& [sw, v] : values) s[sw] = v;
  return s;
}

TEST_F(GlobalsTest, KeysAndClicksStepSwitchesAndMoveTheHighlight) {
  const std::vector<Case> cases = {
      {"Space on J steps the last method back to the first", With(kDefaults, {{9, 3}}),
       {"Up", "Up", "Up", "Space"},
       {{9, 0}}, 9, {{9, " SL's ALT-A flag set   "}}},
      {"Right on J steps on", With(kDefaults, {{9, 1}}),
       {"Up", "Up", "Up", "Right"},
       {{9, 2}}, 9, {{9, " ALT-A or Scroll Lock  "}}},
      {"Backspace on J from the first method wraps to the last", kDefaults,
       {"Up", "Up", "Up", "Backspace"},
       {{9, 3}}, 9, {{9, " ALT-A and Scroll Lock "}}},
      {"Left on a yes/no row at 0 gives 1", kDefaults,
       {"Left"},
       {{0, 1}}, 0, {{0, " Yes "}}},
      {"B with 9 shows J and steps on to A", With(kDefaults, {{0, 1}, {1, 9}}),
       {"b"},
       {{1, 0}}, 1, {{1, " A  "}}},
      {"C with 7 steps on to 1", With(kDefaults, {{0, 1}, {2, 7}}),
       {"C"},
       {{2, 0}}, 2, {{2, " 1  "}}},
      {"Backspace on C from 0 wraps to 8", With(kDefaults, {{0, 1}, {2, 0}}),
       {"Down", "Down", "Backspace"},
       {{2, 7}}, 2, {{2, " 8  "}}},
      {"B steps while A is no and still shows n/a", kDefaults,
       {"B"},
       {{1, 2}}, 1, {{1, " n/a "}, {2, " n/a "}}},
      {"D while A is highlighted moves there and flips D", kDefaults,
       {"D"},
       {{4, 0}}, 3, {{0, " No  "}, {3, " No  "}}},
      {"F shows Default after stepping", kDefaults,
       {"F"},
       {{8, 0}}, 5, {{5, " Default "}}},
      {"Enter moves one row down", kDefaults,
       {"Enter"},
       {}, 1, {}},
      {"Enter on L goes to A", kDefaults,
       {"Up", "Enter"},
       {}, 0, {}},
      {"Up on A goes to L", kDefaults,
       {"Up"},
       {}, 11, {}},
      {"Down, Tab and unbound keys move down", kDefaults,
       {"Down", "Tab", "Z", "F3", "PgDn"},
       {}, 5, {}},
      {"F2 brings back the value on entry after several steps", With(kDefaults, {{9, 1}}),
       {"JJ", "F2"},
       {}, 9, {{9, " Scroll Lock Key set   "}}},
      {"Ctrl-U restores as F2 does", kDefaults,
       {"Space", "CtrlU"},
       {}, 0, {{0, " No  "}}},
      {"restore works on the highlighted row only", kDefaults,
       {"A", "D", "F2"},
       {{0, 1}}, 3, {{0, " Yes "}, {3, " Yes "}}},
      {"a click on a row's line selects it and steps it", kDefaults,
       {"@11,7"},  // line 7: row E
       {{11, 0}}, 4, {{4, " No  "}}},
      {"a click on the value of the highlighted row steps it", kDefaults,
       {"@41,3"},
       {{0, 1}}, 0, {{0, " Yes "}, {1, " B  "}, {2, " 2  "}}},
      {"a click on the restore hint restores and moves down", kDefaults,
       {"Space", "Space", "Space", "@61,24"},
       {}, 1, {{0, " No  "}, {1, " n/a "}}},
      {"the restore hint starts at column 40", kDefaults,
       {"Space", "@40,24"},
       {}, 1, {{0, " No  "}}},
      {"a click on the restore hint of L wraps to A", With(kDefaults, {{5, 1}}),
       {"Up", "Space", "@80,24"},
       {}, 0, {{11, " Yes "}}},
      {"a click on the title line moves down", kDefaults,
       {"@6,1"},
       {}, 1, {}},
      {"a click on line 2 moves down", kDefaults,
       {"Down", "@6,2"},
       {}, 2, {}},
      {"a click below row L moves down", kDefaults,
       {"@6,15", "@71,23"},
       {}, 2, {}},
      {"a click on line 25 moves down", kDefaults,
       {"@6,25"},
       {}, 1, {}},
      {"a yes/no switch stored as 5 shows Yes and Space gives 0", With(kDefaults, {{5, 5}}),
       {"Up", "Space"},
       {{5, 0}}, 11, {{11, " No  "}}},
      {"a yes/no switch stored as -3 steps back into range", With(kDefaults, {{13, -3}}),
       {"H"},
       {{13, 0}}, 7, {{7, " No  "}}},
      {"a method stored as 7 steps to (7 + 1) modulo 4", With(kDefaults, {{9, 7}}),
       {"J"},
       {{9, 0}}, 9, {{9, " SL's ALT-A flag set   "}}},
      {"a room letter stored as 20 steps to (20 + 1) modulo 10", With(kDefaults, {{0, 1}, {1, 20}}),
       {"B"},
       {{1, 1}}, 1, {{1, " B  "}}},
      {"a negative method steps back to 2", With(kDefaults, {{9, -1}}),
       {"Up", "Up", "Up", "Left"},
       {{9, 2}}, 9, {{9, " ALT-A or Scroll Lock  "}}},
      {"the switches without a row stay as they are", kWithStrays,
       {"ABCDEFGHIJKL", "ABCDEFGHIJKL", "Backspace"},
       {{1, 3}, {2, 3}, {9, 2}, {5, 1}}, 11, {{1, " n/a "}, {2, " n/a "}, {11, " Yes "}}},
  };
  for (const auto& c : cases) Run(c);
}

TEST_F(GlobalsTest, RowsBAndCFollowRowAAtOnce) {
  Store(With(kDefaults, {{1, 3}, {2, 4}}));
  Play({"Space"});
  DoGlobalData();
  EXPECT_EQ(Cell(0, 5), " Yes ");
  EXPECT_EQ(Cell(1, 4), " D  ");
  EXPECT_EQ(Cell(2, 4), " 5  ");
  EXPECT_TRUE(ColorsAre(kCellColumn, 4, 4, kNormal, 0));
  EXPECT_TRUE(ColorsAre(kCellColumn, 5, 4, kNormal, 0));
  // The shorter cells leave nothing of " n/a " behind.
  EXPECT_TRUE(BlankFrom(kCellColumn + 4, 4));
  EXPECT_TRUE(BlankFrom(kCellColumn + 4, 5));

  Fresh();
  Store(With(kDefaults, {{0, 1}, {1, 3}, {2, 4}}));
  Play({"Space"});
  DoGlobalData();
  EXPECT_EQ(switches[0], 0);
  EXPECT_EQ(Cell(1, 5), " n/a ");
  EXPECT_EQ(Cell(2, 5), " n/a ");
  EXPECT_EQ(switches[1], 3);
  EXPECT_EQ(switches[2], 4);

  // With B highlighted, stepping A by its letter moves the highlight away
  // from B, and B's redrawn cell is plain.
  Fresh();
  Store(With(kDefaults, {{1, 3}, {2, 4}}));
  Play({"Down", "A"});
  DoGlobalData();
  EXPECT_EQ(Highlighted(), 0);
  EXPECT_EQ(Cell(1, 4), " D  ");
  EXPECT_TRUE(ColorsAre(kCellColumn, 4, 4, kNormal, 0));
}

TEST_F(GlobalsTest, EscRightClickAndTheExitHintLeave) {
  struct Leave {
    const char* name;
    Steps script;
  };
  const std::vector<Leave> cases = {
      {"Esc", {"Esc"}},
      {"right click", {"R@41,9"}},
      {"exit hint, column 1", {"@1,24"}},
      {"exit hint, column 39", {"@39,24"}},
  };
  for (const auto& c : cases) {
    Fresh();
    Store(kDefaults);
    Play(c.script);
    Play({"A"});
    DoGlobalData();
    EXPECT_EQ(input.remaining(), 1u) << c.name;
    EXPECT_EQ(Stored(), kDefaults) << c.name;
  }
}

TEST_F(GlobalsTest, ReopeningHighlightsRowAAndRestoresToTheNewValues) {
  Store(kDefaults);
  Play({"Down", "Space", "Esc"});  // B: 1 -> 2
  DoGlobalData();
  ASSERT_EQ(switches[1], 2);
  Play({"B", "F2"});  // B: 2 -> 3, restored to 2
  DoGlobalData();
  EXPECT_EQ(switches[1], 2);
  EXPECT_EQ(Highlighted(), 1);

  Fresh();
  Store(kDefaults);
  Play({"Down", "Esc"});
  DoGlobalData();
  DoGlobalData();
  EXPECT_EQ(Highlighted(), 0);
}

// A help file with one entry, in a directory of its own.
class HelpFile {
 public:
  explicit HelpFile(int entry) {
    char tmpl[] = "/tmp/yako-globals-XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::string data(4 * 100, '\0');
    const uint32_t offset = static_cast<uint32_t>(data.size());
    PutLE32(reinterpret_cast<uint8_t*>(&data[4 * entry]), offset);
    data += "Help title\nA line of help\n\xfe\n";
    std::FILE* f = std::fopen((dir_ + "/VOVEVID.ORE").c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    saved_ = YCHelpPath;
    YCHelpPath = dir_ + "/";
  }
  ~HelpFile() {
    YCHelpPath = saved_;
    std::remove((dir_ + "/VOVEVID.ORE").c_str());
    rmdir(dir_.c_str());
  }

 private:
  std::string dir_, saved_;
};

TEST_F(GlobalsTest, F1ShowsTheRowsHelpEntryAndKeepsTheRow) {
  // Row B's entry is 22: the pop-up takes the next key, so the Down after
  // F1 closes it and Space then steps B. Had another entry been asked for,
  // nothing would have opened, Down would have moved to C and stepped C.
  HelpFile help(22);
  Store(kDefaults);
  Play({"Down", "F1", "Down", "Space"});
  DoGlobalData();
  EXPECT_EQ(switches[1], 2);
  EXPECT_EQ(switches[2], 1);
  EXPECT_EQ(Highlighted(), 1);
  // The screen under the pop-up is back as it was.
  EXPECT_EQ(Text(1, 5, 38), "C.  YAKO Lite Club YAKO room number ..");
  EXPECT_EQ(Cell(8, 5), " No  ");
}

TEST_F(GlobalsTest, OutOfRangeValuesAreShownWithoutLeavingTheTables) {
  // Values no table has an entry for: shown without reading outside the
  // method or letter tables (the sanitizer builds see any such read).
  Store(With(kDefaults, {{0, 1}, {1, 100}, {2, -100}, {9, 100}, {5, 5}}));
  DoGlobalData();
  EXPECT_EQ(Cell(11, 5), " Yes ");
  EXPECT_TRUE(ColorsAre(kCellColumn, 14, 5, 10, 0));
  EXPECT_EQ(Text(1, 12, 38), "J.  Sysop Available Method ...........");
  EXPECT_EQ(Cell(9, 4), " 100");
  EXPECT_EQ(Cell(1, 4), " 100");
  EXPECT_EQ(Text(1, 13, 38), "K.  Sysop invisible on remote login?..");
}

TEST_F(GlobalsTest, LeavesTheMousePointerAsItFoundIt) {
  Store(kDefaults);
  show_cursor();
  ASSERT_EQ(platform::mouse_visibility(), 0);
  Play({"ABC", "Up", "F2", "@61,24", "@6,1", "Backspace"});
  DoGlobalData();
  EXPECT_EQ(platform::mouse_visibility(), 0);
}

}  // namespace
}  // namespace yako::test
