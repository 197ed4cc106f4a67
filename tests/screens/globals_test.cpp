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
#include "platform/mousedrv.h"
#include "screens/screens.h"
#include "store/entry.h"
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
  int Highlighted() {
    int found = -1;
    for (int row = 0; row < kRows; ++row) {
      if (ColorsAre(kCellColumn, row + 3, 4, kHiFg, kHiBg)) {
        if (found != -1) return -2;
        found = row;
      }
    }
    return found;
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

struct Case {
  const char* name;
  Switches before;
  std::function<void(dos::ScriptedBackend&)> script;
  std::vector<std::pair<int, int8_t>> changed;  // switch, value after; every other byte stays
  int highlighted;
  std::vector<std::pair<int, std::string>> cells;  // row, cell text
};

Switches With(Switches s, std::initializer_list<std::pair<int, int8_t>> values) {
  for (const auto& [sw, v] : values) s[sw] = v;
  return s;
}

TEST_F(GlobalsTest, KeysAndClicksStepSwitchesAndMoveTheHighlight) {
  const std::vector<Case> cases = {
      {"Space on J steps the last method back to the first", With(kDefaults, {{9, 3}}),
       [](auto& in) { in.key("Up").key("Up").key("Up").key("Space"); },
       {{9, 0}}, 9, {{9, " SL's ALT-A flag set   "}}},
      {"Right on J steps on", With(kDefaults, {{9, 1}}),
       [](auto& in) { in.key("Up").key("Up").key("Up").key("Right"); },
       {{9, 2}}, 9, {{9, " ALT-A or Scroll Lock  "}}},
      {"Backspace on J from the first method wraps to the last", kDefaults,
       [](auto& in) { in.key("Up").key("Up").key("Up").key("Backspace"); },
       {{9, 3}}, 9, {{9, " ALT-A and Scroll Lock "}}},
      {"Left on a yes/no row at 0 gives 1", kDefaults,
       [](auto& in) { in.key("Left"); },
       {{0, 1}}, 0, {{0, " Yes "}}},
      {"B with 9 shows J and steps on to A", With(kDefaults, {{0, 1}, {1, 9}}),
       [](auto& in) { in.text("b"); },
       {{1, 0}}, 1, {{1, " A  "}}},
      {"C with 7 steps on to 1", With(kDefaults, {{0, 1}, {2, 7}}),
       [](auto& in) { in.text("C"); },
       {{2, 0}}, 2, {{2, " 1  "}}},
      {"Backspace on C from 0 wraps to 8", With(kDefaults, {{0, 1}, {2, 0}}),
       [](auto& in) { in.key("Down").key("Down").key("Backspace"); },
       {{2, 7}}, 2, {{2, " 8  "}}},
      {"B steps while A is no and still shows n/a", kDefaults,
       [](auto& in) { in.text("B"); },
       {{1, 2}}, 1, {{1, " n/a "}, {2, " n/a "}}},
      {"D while A is highlighted moves there and flips D", kDefaults,
       [](auto& in) { in.text("D"); },
       {{4, 0}}, 3, {{0, " No  "}, {3, " No  "}}},
      {"F shows Default after stepping", kDefaults,
       [](auto& in) { in.text("F"); },
       {{8, 0}}, 5, {{5, " Default "}}},
      {"Enter moves one row down", kDefaults,
       [](auto& in) { in.key("Enter"); },
       {}, 1, {}},
      {"Enter on L goes to A", kDefaults,
       [](auto& in) { in.key("Up").key("Enter"); },
       {}, 0, {}},
      {"Up on A goes to L", kDefaults,
       [](auto& in) { in.key("Up"); },
       {}, 11, {}},
      {"Down, Tab and unbound keys move down", kDefaults,
       [](auto& in) { in.key("Down").key("Tab").text("Z").key("F3").key("PgDn"); },
       {}, 5, {}},
      {"F2 brings back the value on entry after several steps", With(kDefaults, {{9, 1}}),
       [](auto& in) { in.text("JJ").key("F2"); },
       {}, 9, {{9, " Scroll Lock Key set   "}}},
      {"Ctrl-U restores as F2 does", kDefaults,
       [](auto& in) { in.key("Space").key("CtrlU"); },
       {}, 0, {{0, " No  "}}},
      {"restore works on the highlighted row only", kDefaults,
       [](auto& in) { in.text("A").text("D").key("F2"); },
       {{0, 1}}, 3, {{0, " Yes "}, {3, " Yes "}}},
      {"a click on a row's line selects it and steps it", kDefaults,
       [](auto& in) { in.click(10, 6); },  // line 7: row E
       {{11, 0}}, 4, {{4, " No  "}}},
      {"a click on the value of the highlighted row steps it", kDefaults,
       [](auto& in) { in.click(40, 2); },
       {{0, 1}}, 0, {{0, " Yes "}, {1, " B  "}, {2, " 2  "}}},
      {"a click on the restore hint restores and moves down", kDefaults,
       [](auto& in) { in.key("Space").key("Space").key("Space").click(60, 23); },
       {}, 1, {{0, " No  "}, {1, " n/a "}}},
      {"the restore hint starts at column 40", kDefaults,
       [](auto& in) { in.key("Space").click(39, 23); },
       {}, 1, {{0, " No  "}}},
      {"a click on the restore hint of L wraps to A", With(kDefaults, {{5, 1}}),
       [](auto& in) { in.key("Up").key("Space").click(79, 23); },
       {}, 0, {{11, " Yes "}}},
      {"a click on the title line moves down", kDefaults,
       [](auto& in) { in.click(5, 0); },
       {}, 1, {}},
      {"a click on line 2 moves down", kDefaults,
       [](auto& in) { in.key("Down").click(5, 1); },
       {}, 2, {}},
      {"a click below row L moves down", kDefaults,
       [](auto& in) { in.click(5, 14).click(70, 22); },
       {}, 2, {}},
      {"a click on line 25 moves down", kDefaults,
       [](auto& in) { in.click(5, 24); },
       {}, 1, {}},
      {"a yes/no switch stored as 5 shows Yes and Space gives 0", With(kDefaults, {{5, 5}}),
       [](auto& in) { in.key("Up").key("Space"); },
       {{5, 0}}, 11, {{11, " No  "}}},
      {"a yes/no switch stored as -3 steps back into range", With(kDefaults, {{13, -3}}),
       [](auto& in) { in.text("H"); },
       {{13, 0}}, 7, {{7, " No  "}}},
      {"a method stored as 7 steps to (7 + 1) modulo 4", With(kDefaults, {{9, 7}}),
       [](auto& in) { in.text("J"); },
       {{9, 0}}, 9, {{9, " SL's ALT-A flag set   "}}},
      {"a room letter stored as 20 steps to (20 + 1) modulo 10", With(kDefaults, {{0, 1}, {1, 20}}),
       [](auto& in) { in.text("B"); },
       {{1, 1}}, 1, {{1, " B  "}}},
      {"a negative method steps back to 2", With(kDefaults, {{9, -1}}),
       [](auto& in) { in.key("Up").key("Up").key("Up").key("Left"); },
       {{9, 2}}, 9, {{9, " ALT-A or Scroll Lock  "}}},
      {"the switches without a row stay as they are", kWithStrays,
       [](auto& in) { in.text("ABCDEFGHIJKL").text("ABCDEFGHIJKL").key("Backspace"); },
       {{1, 3}, {2, 3}, {9, 2}, {5, 1}}, 11, {{1, " n/a "}, {2, " n/a "}, {11, " Yes "}}},
  };
  for (const auto& c : cases) {
    SetUp();
    Store(c.before);
    c.script(input);
    DoGlobalData();
    Switches expected = c.before;
    for (const auto& [sw, v] : c.changed) expected[sw] = v;
    EXPECT_EQ(Stored(), expected) << c.name;
    EXPECT_EQ(Highlighted(), c.highlighted) << c.name;
    for (const auto& [row, text] : c.cells)
      EXPECT_EQ(Cell(row, static_cast<int>(text.size())), text) << c.name << ", row " << row;
  }
}

TEST_F(GlobalsTest, RowsBAndCFollowRowAAtOnce) {
  Store(With(kDefaults, {{1, 3}, {2, 4}}));
  input.key("Space");
  DoGlobalData();
  EXPECT_EQ(Cell(0, 5), " Yes ");
  EXPECT_EQ(Cell(1, 4), " D  ");
  EXPECT_EQ(Cell(2, 4), " 5  ");
  EXPECT_TRUE(ColorsAre(kCellColumn, 4, 4, kNormal, 0));
  EXPECT_TRUE(ColorsAre(kCellColumn, 5, 4, kNormal, 0));
  // The shorter cells leave nothing of " n/a " behind.
  EXPECT_TRUE(BlankFrom(kCellColumn + 4, 4));
  EXPECT_TRUE(BlankFrom(kCellColumn + 4, 5));

  SetUp();
  Store(With(kDefaults, {{0, 1}, {1, 3}, {2, 4}}));
  input.key("Space");
  DoGlobalData();
  EXPECT_EQ(switches[0], 0);
  EXPECT_EQ(Cell(1, 5), " n/a ");
  EXPECT_EQ(Cell(2, 5), " n/a ");
  EXPECT_EQ(switches[1], 3);
  EXPECT_EQ(switches[2], 4);

  // With B highlighted, stepping A by its letter moves the highlight away
  // from B, and B's redrawn cell is plain.
  SetUp();
  Store(With(kDefaults, {{1, 3}, {2, 4}}));
  input.key("Down").text("A");
  DoGlobalData();
  EXPECT_EQ(Highlighted(), 0);
  EXPECT_EQ(Cell(1, 4), " D  ");
  EXPECT_TRUE(ColorsAre(kCellColumn, 4, 4, kNormal, 0));
}

TEST_F(GlobalsTest, EscRightClickAndTheExitHintLeave) {
  struct Leave {
    const char* name;
    std::function<void(dos::ScriptedBackend&)> script;
  };
  const std::vector<Leave> cases = {
      {"Esc", [](auto& in) { in.key("Esc"); }},
      {"right click", [](auto& in) { in.click(40, 8, 2); }},
      {"exit hint, column 1", [](auto& in) { in.click(0, 23); }},
      {"exit hint, column 39", [](auto& in) { in.click(38, 23); }},
  };
  for (const auto& c : cases) {
    SetUp();
    Store(kDefaults);
    c.script(input);
    input.text("A");
    DoGlobalData();
    EXPECT_EQ(input.remaining(), 1u) << c.name;
    EXPECT_EQ(Stored(), kDefaults) << c.name;
  }
}

TEST_F(GlobalsTest, ReopeningHighlightsRowAAndRestoresToTheNewValues) {
  Store(kDefaults);
  input.key("Down").key("Space").key("Esc");  // B: 1 -> 2
  DoGlobalData();
  ASSERT_EQ(switches[1], 2);
  input.text("B").key("F2");  // B: 2 -> 3, restored to 2
  DoGlobalData();
  EXPECT_EQ(switches[1], 2);
  EXPECT_EQ(Highlighted(), 1);

  SetUp();
  Store(kDefaults);
  input.key("Down").key("Esc");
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
    for (int i = 0; i < 4; ++i) data[4 * entry + i] = static_cast<char>(offset >> (8 * i));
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
  input.key("Down").key("F1").key("Down").key("Space");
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
  ASSERT_EQ(dos::mouse_visibility(), 0);
  input.text("ABC").key("Up").key("F2").click(60, 23).click(5, 0).key("Backspace");
  DoGlobalData();
  EXPECT_EQ(dos::mouse_visibility(), 0);
}

}  // namespace
}  // namespace yako::test
