// The security attributes screen driven by scripted keys and clicks: which
// rows show, where keys land, what reaches the access records, and the cells.
#include "screens/security.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/entry.h"
#include "screens/screens.h"
#include "store/image.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

// Compares field by field and uses memcmp only for the reserved array, so any padding inside the
// struct can't make two equal records look different. A field added to accesslevels has to be
// added here too, or changes to it will go unnoticed.
bool SameRecord(const accesslevels& a, const accesslevels& b) {
  return a.usedefault == b.usedefault && a.minlevel == b.minlevel && a.maxlevel == b.maxlevel &&
         a.required_attr == b.required_attr && a.exclude_attr == b.exclude_attr &&
         a.required_pref == b.required_pref && a.exclude_pref == b.exclude_pref &&
         std::memcmp(a.reserved, b.reserved, sizeof a.reserved) == 0;
}

// Maps a capital letter to its bit in an attribute set: 'A' is 65, so it gets bit 1, and 'X' gets
// bit 24. Bit 0 belongs to no letter, which is why the full set of 24 letters is 0x01FFFFFE. Pass
// capitals only: a small letter would shift by more than 32.
uint32_t Letter(char c) { return uint32_t{1} << (c - 64); }

// Fixture for the tests below. The usual order is to change the records, copy them to before if
// that change counts as the starting state, run Visit, and then compare access and the screen with
// what is expected.
class SecurityTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Board();
  }

  // Every record distinct: record k has levels 10 + k and 200 + k, the four
  // sets hold the single letters A + k, B + k, C + k and D + k (counted
  // round the 24 letters), the reserved bytes 11k + i, and use-default set.
  void Board() {
    // Fills all 32 records although the screen steps through only 23, so that a stray write to
    // records 23 to 31 shows up as well.
    for (int k = 0; k < 32; ++k) {
      accesslevels& r = access[k];
      r.usedefault = 1;
      r.minlevel = static_cast<int16_t>(10 + k);
      r.maxlevel = static_cast<int16_t>(200 + k);
      // The modulo keeps the shift within bits 1 to 24. Record 22 requires W (bit 23) and excludes
      // X (bit 24), and its preference sets wrap round to A and B.
      r.required_attr = uint32_t{1} << (1 + k % 24);
      r.exclude_attr = uint32_t{1} << (1 + (k + 1) % 24);
      r.required_pref = uint32_t{1} << (1 + (k + 2) % 24);
      r.exclude_pref = uint32_t{1} << (1 + (k + 3) % 24);
      // The cast wraps at 256: record 23 starts at 253, so its fourth byte is 0.
      for (int i = 0; i < 11; ++i) r.reserved[i] = static_cast<uint8_t>(11 * k + i);
    }
    // Must come after the loop, as this copy is the baseline of the comparisons. A test that
    // alters a record afterwards and then checks it through before has to copy again.
    std::memcpy(before, access, sizeof access);
  }

  // Runs the screen on the steps.
  void Visit(const Steps& steps) {
    // The steps are queued first because DoSecurity runs until the screen ends, so the checks
    // after a visit see only the final state. A script without a leaving key is fine: the screen
    // also ends when the steps run out.
    Play(steps);
    DoSecurity();
  }

  // The row whose value cell is highlighted: -1 for none, -2 for several.
  int Highlighted() { return HighlightedRow(8, 38); }

  // Whether the value cell of a row shows exactly this text from column 38,
  // followed by blanks on black to the end of the line.
  ::testing::AssertionResult Shows(int row, const std::string& value) {
    const int line = row + 3;
    const int len = static_cast<int>(value.size());
    // The blank check is what makes the match exact. Without it " A" would also be accepted for a
    // cell showing " ABC", or for leftovers of a longer value that was not wiped.
    if (Text(38, line, len) == value && BlankFrom(38 + len, line)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "line " << line << " shows \"" << Text(38, line, 43)
                                         << "\", not \"" << value << "\"";
  }

  // Records other than those listed are as the board left them.
  void OthersUnchanged(const std::vector<int>& changed, const std::string& name) {
    // A listed record is skipped, not required to have changed, so a test has to check it
    // separately. An empty list demands that all 32 records still equal the baseline.
    for (int k = 0; k < 32; ++k) {
      bool listed = false;
      for (int c : changed) listed = listed || c == k;
      if (!listed) {
        EXPECT_TRUE(SameRecord(access[k], before[k])) << name << ": record " << k;
      }
    }
  }

  // Baseline for SameRecord and OthersUnchanged, and the source from which most tests build the
  // record they expect.
  accesslevels before[32];
};

// Indexed by record number: 0 is the default record, 1 to 10 the public rooms, 11 to 18 the club
// rooms and 19 to 22 the remaining functions. The leading blank is part of the cell, and the first
// entry has a trailing one too, which counts when its highlighted width is checked.
const char* const kChooser[23] = {
    " Default Settings ",       " Public Room \"A\"",      " Public Room \"B\"",
    " Public Room \"C\"",       " Public Room \"D\"",      " Public Room \"E\"",
    " Public Room \"F\"",       " Public Room \"G\"",      " Public Room \"H\"",
    " Public Room \"I\"",       " Public Room \"J\"",      " Club YAKO Room \"1\"",
    " Club YAKO Room \"2\"",    " Club YAKO Room \"3\"",   " Club YAKO Room \"4\"",
    " Club YAKO Room \"5\"",    " Club YAKO Room \"6\"",   " Club YAKO Room \"7\"",
    " Club YAKO Room \"8\"",    " Send Instant Message",   " Create Private Room",
    " Enter Private Room",      " Page Sysop",
};

TEST_F(SecurityTest, OpensOnTheDefaultSettingsWithAllRowsDrawn) {
  Visit({});
  EXPECT_EQ(Text(1, 1, 28), "Y.A.K.O. Security Attributes");
  EXPECT_TRUE(ColorsAre(1, 1, 28, kTitle, 0));
  EXPECT_EQ(Text(62, 1, 17), "Press F1 for help");
  const char* const labels[8] = {
      " Attributes for: .................", " Use Default Settings? ...........",
      " Minimum Access Level ............", " Maximum Access Level ............",
      " Require Security Attrib .........", " Exclude Security Attrib .........",
      " Require Preference Attrib .......", " Exclude Preference Attrib .......",
  };
  // Taken from record 0 as Board fills it: levels 10 and 200 and the letters A to D. Row B shows "
  // n/a " although the stored switch is 1, because the default record has no other record to fall
  // back on.
  const char* const values[8] = {" Default Settings ", " n/a ", "  10", " 200", " A", " B", " C", " D"};
  for (int row = 0; row < 8; ++row) {
    // One letter, ". " and a label of 34 characters make 37, which fills columns 1 to 37 and puts
    // the value cell at column 38.
    EXPECT_EQ(Text(1, row + 3, 37), std::string(1, static_cast<char>('A' + row)) + ". " + labels[row]) << row;
    EXPECT_EQ(Fg(1, row + 3), kLetter) << row;
    EXPECT_TRUE(ColorsAre(2, row + 3, 36, kNormal, 0)) << row;
    EXPECT_TRUE(Shows(row, values[row])) << row;
  }
  EXPECT_EQ(Highlighted(), 0);
  // The highlight is as wide as the text with both its blanks, 18 cells, and does not run on to
  // the end of the line.
  EXPECT_TRUE(ColorsAre(38, 3, 18, kHiFg, kHiBg));
  EXPECT_TRUE(ColorsAre(38, 4, 5, kNormal, 0));  // " n/a "
  EXPECT_TRUE(ColorsAre(38, 5, 4, kNormal, 0));
  EXPECT_TRUE(ColorsAre(38, 7, 2, kNormal, 0));
  EXPECT_TRUE(BlankFrom(1, 11));
  // The two hints take up columns 2 to 39 and 41 to 78 of the bottom line. Later tests click at
  // these edges, so moving a hint means changing those steps too.
  EXPECT_EQ(Text(2, 24, 38), " Press ESC or Right Button when Done  ");
  EXPECT_EQ(Text(41, 24, 38), "  Press F2 or ^U to Restore Old Value ");
  OthersUnchanged({}, "opening");
}

TEST_F(SecurityTest, YesAndNoInTheirColoursAndTheHighlightOnTheValueOnly) {
  struct Case {
    const char* name;
    int8_t usedefault;
    Steps steps;
    const char* shown;
    int fg, bg;
  };
  // Any value other than 0 counts as yes, hence the -3. The step "A" goes to record 1, since
  // record 0 would show " n/a ", and leaves row A selected; "Down" then moves the highlight to row
  // B.
  const std::vector<Case> cases = {
      {"yes, not selected", 1, {"A"}, " Yes", 10, 0},
      {"no, not selected", 0, {"A"}, " No ", 12, 0},
      {"stray yes value", -3, {"A"}, " Yes", 10, 0},
      {"yes, selected", 1, {"A", "Down"}, " Yes", kHiFg, kHiBg},
      {"no, selected", 0, {"A", "Down"}, " No ", kHiFg, kHiBg},
  };
  for (const auto& c : cases) {
    Fresh();
    access[1].usedefault = c.usedefault;
    Visit(c.steps);
    EXPECT_TRUE(Shows(1, c.shown)) << c.name;
    EXPECT_TRUE(ColorsAre(38, 4, 4, c.fg, c.bg)) << c.name;
    EXPECT_TRUE(BlankFrom(42, 4)) << c.name;
    EXPECT_TRUE(ColorsAre(2, 4, 36, kNormal, 0)) << c.name << ": label stays plain";
    // Drawing must not tidy up the stored byte: after the visit the -3 is still -3, not 1.
    EXPECT_EQ(access[1].usedefault, c.usedefault) << c.name;
  }
}

TEST_F(SecurityTest, StepsThroughAllRecordsBothWays) {
  struct Way { const char* name; Steps step; int direction; };
  const Way ways[] = {
      {"letter A", {"A"}, +1}, {"Space", {"Space"}, +1}, {"Right", {"Right"}, +1},
      {"click on line 3", {"@20,3"}, +1}, {"Backspace", {"Backspace"}, -1}, {"Left", {"Left"}, -1},
  };
  for (const auto& way : ways) {
    // Runs up to 23 so that the last round comes back to record 0 in either direction, which
    // proves the wrap at 23 and not at 32.
    for (int n = 1; n <= 23; ++n) {
      Fresh();
      Steps steps;
      for (int i = 0; i < n; ++i) steps.insert(steps.end(), way.step.begin(), way.step.end());
      Visit(steps);
      // In C++ the remainder of a negative number is negative, so 23 is added before the second
      // modulo. One step back gives -1, then 22, the last entry of the chooser; 23 steps back give
      // 0.
      const int record = ((way.direction * n) % 23 + 23) % 23;
      EXPECT_TRUE(Shows(0, kChooser[record])) << way.name << " x" << n;
      EXPECT_EQ(Highlighted(), 0) << way.name << " x" << n;
      // Every record but the Default Settings uses them here: its rows hide.
      EXPECT_TRUE(Shows(1, record == 0 ? " n/a " : " Yes")) << way.name << " x" << n;
      for (int line = 5; line <= 10; ++line)
        EXPECT_EQ(BlankFrom(1, line), record != 0) << way.name << " x" << n << " line " << line;
      OthersUnchanged({}, way.name);
    }
  }
}

TEST_F(SecurityTest, HiddenRowsKeepTheSelectionOnRowB) {
  struct Case { const char* name; Steps steps; };
  // With rows C to H hidden, row B is the last row. Moving down stops there, Up from row A wraps
  // to it, and letters or clicks meant for a hidden row end on it as well.
  const std::vector<Case> cases = {
      {"Down on B", {"Down", "Down"}},
      {"Enter on B", {"Enter", "Enter"}},
      {"Tab on B", {"Down", "Tab"}},
      {"digit on B", {"Down", "7"}},
      {"Up on A", {"Up"}},
      {"letter C", {"C"}},
      {"letter E", {"Down", "E"}},
      {"letter H", {"h"}},
      {"click on line 5", {"@10,5"}},
      {"click on line 10", {"Down", "@60,10"}},
      {"PgDn then Home", {"PgDn", "Home"}},
  };
  for (const auto& c : cases) {
    Fresh();
    Steps steps = {"A"};  // to public room A, which uses the Default Settings
    steps.insert(steps.end(), c.steps.begin(), c.steps.end());
    Visit(steps);
    EXPECT_EQ(Highlighted(), 1) << c.name;
    // A letter or click for a hidden row may only select row B. If it were treated as a press on
    // row B itself, the switch would drop to 0 and the rows would appear.
    EXPECT_EQ(access[1].usedefault, 1) << c.name << ": not toggled";
    for (int line = 5; line <= 10; ++line) EXPECT_TRUE(BlankFrom(1, line)) << c.name << " line " << line;
    // An empty script shows that no step made the screen leave early, which would otherwise look
    // like a selection that stayed put.
    EXPECT_EQ(input.remaining(), 0u) << c.name;
    OthersUnchanged({}, c.name);
  }
}

TEST_F(SecurityTest, TurningUseDefaultOffShowsTheRecordsOwnValues) {
  struct Case { const char* name; Steps steps; int highlighted; };
  const std::vector<Case> cases = {
      {"letter B", {"A", "B"}, 1},
      {"click on line 4", {"A", "@2,4"}, 1},
      {"Space on B", {"A", "Down", "Space"}, 1},
      {"Left on B", {"A", "Down", "Left"}, 1},
      {"Backspace on B", {"A", "Down", "Backspace"}, 1},
      {"F3 on A", {"A", "F3"}, 0},
  };
  for (const auto& c : cases) {
    Fresh();
    Visit(c.steps);
    EXPECT_EQ(access[1].usedefault, 0) << c.name;
    EXPECT_TRUE(Shows(1, " No ")) << c.name;
    EXPECT_EQ(Highlighted(), c.highlighted) << c.name;
    // The expected values are chosen by the case name, so renaming the "F3 on A" case without
    // changing this string makes the test expect the wrong rows.
    const bool copied = std::string(c.name) == "F3 on A";
    // Record 1 as Board fills it, levels 11 and 201 and letters B to E. They differ from the
    // defaults in each row, so the check can tell a copied record from one that was merely
    // revealed.
    const char* const own[6] = {"  11", " 201", " B", " C", " D", " E"};
    const char* const deflt[6] = {"  10", " 200", " A", " B", " C", " D"};
    for (int row = 2; row < 8; ++row)
      EXPECT_TRUE(Shows(row, copied ? deflt[row - 2] : own[row - 2])) << c.name << " row " << row;
    OthersUnchanged({1}, c.name);
  }
  // Toggled twice: back on, hidden again.
  Fresh();
  // The first B shows rows C to H and the second has to wipe them again, not just change the
  // switch.
  Visit({"A", "B", "B"});
  EXPECT_EQ(access[1].usedefault, 1);
  EXPECT_TRUE(BlankFrom(1, 5));
}

TEST_F(SecurityTest, UseDefaultOfTheDefaultSettingsCannotBeToggled) {
  // These are the inputs that toggle the switch on other records. Each entry is a single step, so
  // k[0] can serve as the name in the messages.
  const Steps keys[] = {{"Space"}, {"Right"}, {"Backspace"}, {"Left"}, {"B"}, {"@5,4"}};
  for (const auto& k : keys) {
    Fresh();
    Steps steps = {"Down"};
    steps.insert(steps.end(), k.begin(), k.end());
    Visit(steps);
    EXPECT_EQ(access[0].usedefault, 1) << k[0];
    // Space and the arrow keys step the record when row A is selected. With row B selected and its
    // switch fixed, they must not fall through to that either.
    EXPECT_TRUE(Shows(0, kChooser[0])) << k[0];
    EXPECT_TRUE(Shows(1, " n/a ")) << k[0];
    EXPECT_EQ(Highlighted(), 1) << k[0];
    OthersUnchanged({}, k[0]);
  }
}

TEST_F(SecurityTest, RestoreAndCopyDefaultsOnRowsAAndB) {
  struct Case {
    const char* name;
    int8_t usedefault;   // record 1 on entry
    Steps steps;
    int8_t expected;     // record 1's use-default afterwards
    bool copied;         // record 1 holds record 0's bytes
    int record;          // shown on row A
    int highlighted;
  };
  // F2 gives back only the field of the selected row, as it was on entry. After three toggles 1
  // has become 0 and F2 makes it 1 again; a stored 5 returns as 5, not as a plain yes. After F3 it
  // brings back the switch but leaves the copied levels and letters, which is why the last case
  // has copied set and a switch of 1.
  const std::vector<Case> cases = {
      {"F2 after three toggles", 1, {"A", "Down", "Space", "Space", "Space", "F2"}, 1, false, 1, 1},
      {"F2 gives back a stray value", 5, {"A", "Down", "Space", "Space", "F2"}, 5, false, 1, 1},
      {"Ctrl-U after a toggle", 0, {"A", "Down", "Space", "CtrlU"}, 0, false, 1, 1},
      {"F2 on row A does nothing", 1, {"A", "Down", "Space", "Up", "F2"}, 0, false, 1, 0},
      {"F2 after letter A does not step", 1, {"A", "F2", "F2"}, 1, false, 1, 0},
      {"F3 after letter A does not step", 1, {"A", "F3"}, 0, true, 1, 0},
      {"F3 on row B", 1, {"A", "Down", "F3"}, 0, true, 1, 1},
      {"F3 then F2 on row B", 1, {"A", "Down", "F3", "F2"}, 1, true, 1, 1},
  };
  for (const auto& c : cases) {
    Fresh();
    access[1].usedefault = c.usedefault;
    // The case has just altered record 1, so the baseline is taken again; otherwise the stray 5
    // would be compared with Board's 1.
    std::memcpy(before, access, sizeof access);
    Visit(c.steps);
    EXPECT_EQ(access[1].usedefault, c.expected) << c.name;
    // F3 copies the whole record, reserved bytes included, so the expectation starts from record 0
    // in full. The switch is set apart because F3 clears it and F2 may give it back afterwards.
    accesslevels expected = c.copied ? before[0] : before[1];
    expected.usedefault = c.expected;
    EXPECT_TRUE(SameRecord(access[1], expected)) << c.name;
    EXPECT_TRUE(Shows(0, kChooser[c.record])) << c.name;
    EXPECT_EQ(Highlighted(), c.highlighted) << c.name;
    OthersUnchanged({1}, c.name);
  }
}

TEST_F(SecurityTest, CopyDefaultsOnTheDefaultSettingsOnlyClearsItsSwitch) {
  Visit({"F3"});
  accesslevels expected = before[0];
  // Copying record 0 onto itself leaves its levels and letters as they were, so the cleared switch
  // is the only trace. Row B goes on showing " n/a " even with a stored 0.
  expected.usedefault = 0;
  EXPECT_TRUE(SameRecord(access[0], expected));
  EXPECT_TRUE(Shows(1, " n/a "));
  OthersUnchanged({0}, "F3 on record 0");
}

TEST_F(SecurityTest, CopyDefaultsOnEveryRecordLeavesRecords23To31Alone) {
  Steps steps;
  // F3 acts on the record shown and Space then steps to the next, since row A stays selected. The
  // 23 pairs treat each selectable record once and end back on record 0.
  for (int k = 0; k < 23; ++k) steps.insert(steps.end(), {"F3", "Space"});
  Visit(steps);
  for (int k = 1; k < 23; ++k) {
    accesslevels expected = before[0];
    expected.usedefault = 0;
    EXPECT_TRUE(SameRecord(access[k], expected)) << k;
  }
  EXPECT_EQ(access[0].usedefault, 0);
  EXPECT_TRUE(Shows(0, kChooser[0]));
  OthersUnchanged({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22},
                  "all records");
}

TEST_F(SecurityTest, ClicksWithRowAOrBSelected) {
  struct Case {
    const char* name;
    Steps steps;
    int highlighted;   // -1: not checked
    size_t remaining;  // script left unread
    int8_t usedefault; // record 1
    int record;
  };
  // A trailing Q tells leaving from staying. It does nothing on this screen, so it is read (0
  // left) while the screen runs and remains in the script (1 left) once a click or Esc has ended
  // it.
  const std::vector<Case> cases = {
      {"line 1 moves down", {"A", "@5,1", "Q"}, 1, 0, 1, 1},
      {"line 2 moves down", {"A", "@5,2", "Q"}, 1, 0, 1, 1},
      {"line 11 moves down", {"@5,11"}, 1, 0, 1, 0},
      {"line 17 moves down", {"@70,17"}, 1, 0, 1, 0},
      {"line 23 moves down", {"@1,23"}, 1, 0, 1, 0},
      {"line 25 moves down", {"@1,25"}, 1, 0, 1, 0},
      {"line 4 toggles", {"A", "@40,4"}, 1, 0, 0, 1},
      {"line 3 steps the record", {"@40,3", "@1,3"}, 0, 0, 1, 2},
      {"bottom line column 39 leaves", {"A", "@39,24", "Q"}, 0, 1, 1, 1},
      {"bottom line column 2 leaves", {"@2,24", "Q"}, 0, 1, 1, 0},
      {"right click leaves", {"A", "R@40,10", "Q"}, 0, 1, 1, 1},
      {"Esc leaves", {"A", "Esc", "Q"}, 0, 1, 1, 1},
  };
  for (const auto& c : cases) {
    Fresh();
    Visit(c.steps);
    EXPECT_EQ(Highlighted(), c.highlighted) << c.name;
    EXPECT_EQ(input.remaining(), c.remaining) << c.name;
    EXPECT_EQ(access[1].usedefault, c.usedefault) << c.name;
    EXPECT_TRUE(Shows(0, kChooser[c.record])) << c.name;
    OthersUnchanged({1}, c.name);
  }
}

TEST_F(SecurityTest, RestoreHintClickGivesBackTheSwitchInsteadOfCopyingTheDefaults) {
  struct Case { const char* name; Steps steps; int8_t usedefault; };
  // The hint takes effect from column 40, right after the leave hint ends at 39, and up to 78.
  // Like F2 it acts on the selected row, so on row A the switch stays at 0.
  const std::vector<Case> cases = {
      {"column 40 on row B", {"A", "Down", "Space", "@40,24"}, 1},
      {"column 78 on row B", {"A", "Down", "Space", "Space", "Space", "@78,24"}, 1},
      {"column 40 on row A", {"A", "Down", "Space", "Up", "@40,24"}, 0},
  };
  for (const auto& c : cases) {
    Fresh();
    Visit(c.steps);
    EXPECT_EQ(access[1].usedefault, c.usedefault) << c.name;
    // Built from record 1's own baseline: had the click copied the defaults instead, the levels
    // would be 10 and 200 and not 11 and 201.
    accesslevels expected = before[1];
    expected.usedefault = c.usedefault;
    EXPECT_TRUE(SameRecord(access[1], expected)) << c.name << ": levels and letters kept";
    EXPECT_TRUE(Shows(0, kChooser[1])) << c.name;
    EXPECT_EQ(input.remaining(), 0u) << c.name << ": the screen stays";
    OthersUnchanged({1}, c.name);
  }
}

// The editors of rows C to H, on the Default Settings.

TEST_F(SecurityTest, LevelsAreClampedAndKeptInOrder) {
  struct Case {
    const char* name;
    int16_t min, max;  // on entry
    Steps steps;
    int16_t minAfter, maxAfter;
  };
  // Typing replaces the offered value, reading stops at the first character that is no digit, and
  // the result is clamped to 0 to 255. Only then are the two levels put in order: with 10 and 100
  // stored, a minimum of 200 is exchanged with the maximum and gives 100 and 200. Equal levels
  // need no exchange.
  const std::vector<Case> cases = {
      {"300 becomes 255", 10, 255, {"C", "300", "Enter"}, 255, 255},
      {"-5 becomes 0", 10, 200, {"C", "-5", "Enter"}, 0, 200},
      {"letters give 0", 10, 200, {"C", "ab", "Enter"}, 0, 200},
      {"Enter keeps the value", 42, 200, {"C", "Enter"}, 42, 200},
      {"digits then letters", 10, 200, {"C", "7x9", "Enter"}, 7, 200},
      {"maximum 999", 10, 200, {"D", "999", "Enter"}, 10, 255},
      {"minimum above maximum exchanges", 10, 100, {"C", "200", "Enter"}, 100, 200},
      {"maximum below minimum exchanges", 100, 150, {"D", "50", "Enter"}, 50, 100},
      {"equal levels stay", 10, 100, {"C", "100", "Enter"}, 100, 100},
      {"Up from row D", 10, 100, {"D", "5", "Up"}, 5, 10},
      // Leaving from the editor keeps the range in order too.
      {"Esc after a minimum above the maximum", 10, 100, {"C", "200", "Esc"}, 100, 200},
      {"leave hint after a maximum below the minimum", 100, 150, {"D", "50", "@2,24"}, 50, 100},
      {"right click after a maximum below the minimum", 100, 150, {"D", "50", "R@9,9"}, 50, 100},
  };
  for (const auto& c : cases) {
    Fresh();
    access[0].minlevel = c.min;
    access[0].maxlevel = c.max;
    std::memcpy(before, access, sizeof access);
    Visit(c.steps);
    EXPECT_EQ(access[0].minlevel, c.minAfter) << c.name;
    EXPECT_EQ(access[0].maxlevel, c.maxAfter) << c.name;
    char shown[8];
    // A blank and a width of three, as in the cell, so 7 is expected as "   7".
    std::snprintf(shown, sizeof shown, " %3d", c.minAfter);
    // Row C is redrawn once its edit moved on to row D.
    if (c.steps[0] == "C" && c.steps.back() == "Enter") {
      EXPECT_TRUE(Shows(2, shown)) << c.name;
    }
    accesslevels expected = before[0];
    expected.minlevel = c.minAfter;
    expected.maxlevel = c.maxAfter;
    EXPECT_TRUE(SameRecord(access[0], expected)) << c.name;
    OthersUnchanged({0}, c.name);
  }
}

TEST_F(SecurityTest, LettersInRowsEToH) {
  struct Case {
    const char* name;
    Steps steps;
    int row;        // 4 to 7
    uint32_t set;
    const char* shown;
  };
  const uint32_t abc = Letter('A') | Letter('B') | Letter('C');
  // The stored set has no order or repeats, so "cab" is shown as " ABC". The word "all" stands for
  // the 24 letters, not for A and L, and typing all of them by hand is shown as " ALL" too. Y and
  // Z are dropped, and an emptied set leaves a single blank in the cell.
  const std::vector<Case> cases = {
      {"cab in E", {"E", "cab", "Enter"}, 4, abc, " ABC"},
      {"all in F", {"F", "all", "Enter"}, 5, 0x01FFFFFE, " ALL"},
      {"Y and Z dropped in G", {"G", "yzb", "Enter"}, 6, Letter('B'), " B"},
      {"Enter keeps H", {"H", "Enter"}, 7, Letter('D'), " D"},
      {"Del empties H", {"H", "Del", "Enter"}, 7, 0, " "},
      {"End and Backspace empty H", {"H", "End", "Backspace", "Enter"}, 7, 0, " "},
      {"at most 24 characters", {"E", "AAAAAAAAAAAAAAAAAAAAAAAAB", "Enter"}, 4, Letter('A'), " A"},
      {"all 24 letters by hand", {"E", "XWVUTSRQPONMLKJIHGFEDCBA", "Enter"}, 4, 0x01FFFFFE, " ALL"},
      {"click on its line", {"@40,7", "q", "Enter"}, 4, Letter('Q'), " Q"},
  };
  // Pointers to members let one loop check whichever field the row edits; row 4 is index 0, hence
  // the c.row - 4 below.
  uint32_t accesslevels::* const fields[4] = {&accesslevels::required_attr, &accesslevels::exclude_attr,
                                              &accesslevels::required_pref, &accesslevels::exclude_pref};
  for (const auto& c : cases) {
    Fresh();
    Visit(c.steps);
    EXPECT_EQ(access[0].*fields[c.row - 4], c.set) << c.name;
    // Redrawn plain once the editor moved on.
    const std::string value = Text(38, c.row + 3, static_cast<int>(std::strlen(c.shown)));
    EXPECT_EQ(value, c.shown) << c.name;
    EXPECT_TRUE(BlankFrom(38 + static_cast<int>(std::strlen(c.shown)), c.row + 3)) << c.name;
    EXPECT_TRUE(ColorsAre(38, c.row + 3, static_cast<int>(std::strlen(c.shown)), kNormal, 0)) << c.name;
    accesslevels expected = before[0];
    expected.*fields[c.row - 4] = c.set;
    EXPECT_TRUE(SameRecord(access[0], expected)) << c.name;
    OthersUnchanged({0}, c.name);
  }
}

TEST_F(SecurityTest, EnterThroughEveryRowOfTheDefaultSettings) {
  // Enter alone opens the editors of rows C to H one after another, keeps
  // every value and comes back to row A, which then steps the record.
  Visit({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Space"});
  // Eight presses of Enter pass from row A through row H and back to row A. Only there does Space
  // step to record 1; inside an editor it would have been typed.
  EXPECT_TRUE(Shows(0, kChooser[1]));
  EXPECT_EQ(Highlighted(), 0);
  OthersUnchanged({}, "Enter only");
  EXPECT_EQ(input.remaining(), 0u);

  // Something typed into each editor lands in its own field.
  Fresh();
  // The first two presses of Enter lead from row A to the editor of row C. Minimum 7 is stored
  // while the maximum is still 200, and the maximum of 8 that follows stays above it, so no
  // exchange blurs which editor wrote which field.
  Visit({"Enter", "Enter", "7", "Enter", "8", "Enter", "w", "Enter", "x", "Enter", "ab", "Enter", "c", "Enter"});
  accesslevels expected = before[0];
  expected.minlevel = 7;
  expected.maxlevel = 8;
  expected.required_attr = Letter('W');
  expected.exclude_attr = Letter('X');
  expected.required_pref = Letter('A') | Letter('B');
  expected.exclude_pref = Letter('C');
  EXPECT_TRUE(SameRecord(access[0], expected));
  const char* const values[8] = {" Default Settings ", " n/a ", "   7", "   8", " W", " X", " AB", " C"};
  for (int row = 0; row < 8; ++row) EXPECT_TRUE(Shows(row, values[row])) << row;
  EXPECT_EQ(Highlighted(), 0);
  OthersUnchanged({0}, "typed");
}

TEST_F(SecurityTest, MovesBetweenEditorsByKeysAndClicks) {
  struct Case { const char* name; Steps steps; int highlighted; };
  // From an editor the lines above the rows lead to row H and the lines below them, up to 22, to
  // row A. The cases that land in another editor end with Esc, which leaves the screen with that
  // row still highlighted.
  const std::vector<Case> cases = {
      {"Down from H to A", {"H", "Down"}, 0},
      {"Up from C to B", {"C", "Up"}, 1},
      {"click on line 1 goes to H", {"C", "@5,1", "Esc"}, 7},
      {"click on line 2 goes to H", {"E", "@5,2", "Esc"}, 7},
      {"click on line 11 goes to A", {"C", "@5,11"}, 0},
      {"click on line 22 goes to A", {"G", "@5,22"}, 0},
      {"click on line 4 goes to B", {"F", "@5,4"}, 1},
      {"click on line 8 goes to F", {"C", "@5,8", "Esc"}, 5},
  };
  for (const auto& c : cases) {
    Fresh();
    Visit(c.steps);
    EXPECT_EQ(Highlighted(), c.highlighted) << c.name;
    EXPECT_EQ(input.remaining(), 0u) << c.name;
    OthersUnchanged({}, c.name);
  }
}

TEST_F(SecurityTest, LeavingFromAnEditorKeepsTheValue) {
  struct Case { const char* name; Steps steps; int16_t min; uint32_t required; };
  const std::vector<Case> cases = {
      {"Esc in row C", {"C", "42", "Esc", "Q"}, 42, Letter('A')},
      {"right click in row C", {"C", "42", "R@10,10", "Q"}, 42, Letter('A')},
      {"click on line 23 in row C", {"C", "42", "@10,23", "Q"}, 42, Letter('A')},
      {"leave hint in row C", {"C", "42", "@39,24", "Q"}, 42, Letter('A')},
      {"Esc in row E", {"E", "zq", "Esc", "Q"}, 10, Letter('Q')},
      {"leave hint in row E", {"E", "kj", "@2,24", "Q"}, 10, Letter('J') | Letter('K')},
      {"Esc in row C after -7", {"C", "-7", "Esc", "Q"}, 0, Letter('A')},
  };
  for (const auto& c : cases) {
    Fresh();
    Visit(c.steps);
    EXPECT_EQ(input.remaining(), 1u) << c.name << ": left the screen";
    EXPECT_EQ(access[0].minlevel, c.min) << c.name;
    EXPECT_EQ(access[0].required_attr, c.required) << c.name;
    accesslevels expected = before[0];
    expected.minlevel = c.min;
    expected.required_attr = c.required;
    EXPECT_TRUE(SameRecord(access[0], expected)) << c.name;
    OthersUnchanged({0}, c.name);
  }
}

TEST_F(SecurityTest, RestoreInsideAnEditorGivesBackTheValueOnEntry) {
  struct Case { const char* name; Steps steps; int16_t min; uint32_t required; };
  // In the last case 42 has already been stored by Enter and Up reopens row C, yet F2 brings back
  // 10. The old value must therefore be saved once when the screen opens, not each time an editor
  // starts.
  const std::vector<Case> cases = {
      {"restore hint in row C", {"C", "42", "@40,24", "Enter"}, 10, Letter('A')},
      {"F2 in row C", {"C", "42", "F2", "Enter"}, 10, Letter('A')},
      {"restore hint in row E", {"E", "bcd", "@60,24", "Enter"}, 10, Letter('A')},
      // The old value is the one on entry to the screen, not before this edit.
      {"second visit of row C", {"C", "42", "Enter", "Up", "F2", "Enter"}, 10, Letter('A')},
  };
  for (const auto& c : cases) {
    Fresh();
    Visit(c.steps);
    EXPECT_EQ(access[0].minlevel, c.min) << c.name;
    EXPECT_EQ(access[0].required_attr, c.required) << c.name;
    // The empty list covers record 0 as well, so restoring has to leave the edited record exactly
    // as it was.
    OthersUnchanged({}, c.name);
  }
}

TEST_F(SecurityTest, DamagedLevelsAreShownWholeAndClampedWhenEdited) {
  access[0].minlevel = -32768;
  access[0].maxlevel = 32767;
  std::memcpy(before, access, sizeof access);
  Visit({"Down"});
  // The width of three is a minimum, so longer numbers push the cell wider and are not cut off.
  EXPECT_TRUE(Shows(2, " -32768"));
  EXPECT_TRUE(Shows(3, " 32767"));
  EXPECT_EQ(access[0].minlevel, -32768) << "only shown, not changed";

  // Offered to the editor whole; what is stored after the edit is clamped.
  struct Case {
    const char* name;
    int16_t min, max;  // on entry
    Steps steps;
    int16_t minAfter, maxAfter;
    int line;           // where the editor was left open (or a row redrawn), and
    const char* field;  // its text from column 39 (null: not checked)
  };
  // Clamping happens on leaving the editor, even if nothing was typed. With 300 and -5 stored,
  // Enter in row C makes them 255 and 0, which are then exchanged to 0 and 255. With -5 and 300,
  // typing 100 as the maximum clamps the untouched minimum to 0, and row C must be redrawn
  // although no exchange took place.
  const std::vector<Case> cases = {
      // An edit of either level leaves both within 0-255: the other one,
      // damaged in the file, is clamped too before the order is restored.
      {"offered whole", -32768, 32767, {"C", "Esc"}, 0, 255, 5, "-32768 "},
      {"Enter through both", -32768, 32767, {"C", "Enter", "Esc"}, 0, 255, 6, nullptr},
      {"second editor offered the clamped level", -32768, 32767, {"C", "Enter"}, 0, 255, 6, "255   "},
      {"F2 restores the stored text", -32768, 32767, {"C", "5", "F2", "Esc"}, 0, 255, 5, "-32768 "},
      {"typed over", -32768, 32767, {"C", "12", "Enter", "34", "Esc"}, 12, 34, 6, nullptr},
      {"no room for more digits", -32768, 32767, {"D", "End", "9", "Esc"}, 0, 255, 6, "32767 "},
      {"last digit taken off", 1000, 2000, {"C", "End", "Backspace", "Esc"}, 100, 255, 5, "100  "},
      {"both clamped to the top", 1000, 2000, {"D", "Enter"}, 255, 255, 6, nullptr},
      {"the other level clamped before the exchange", 300, -5, {"C", "Enter"}, 0, 255, 6, "255 "},
      {"the other level clamped the other way round", -5, 300, {"D", "Enter"}, 0, 255, 6, nullptr},
      {"the other level clamped and redrawn without an exchange", -5, 300, {"D", "100", "Enter"}, 0, 100, 5,
       "  0 "},
  };
  for (const auto& c : cases) {
    Fresh();
    access[0].minlevel = c.min;
    access[0].maxlevel = c.max;
    Visit(c.steps);
    EXPECT_EQ(access[0].minlevel, c.minAfter) << c.name;
    EXPECT_EQ(access[0].maxlevel, c.maxAfter) << c.name;
    if (c.field) {
      // Column 39 is the first one after the cell's leading blank, where the number starts. The
      // blanks at the end of the expected text make sure no old digits are left behind it.
      EXPECT_EQ(Text(39, c.line, static_cast<int>(std::strlen(c.field))), c.field) << c.name;
    }
  }
}

TEST_F(SecurityTest, EditorsOnAnotherRecordChangeOnlyThatRecord) {
  // Public room C: its switch off, then levels and letters.
  Visit({"A", "A", "A", "B", "Enter", "5", "Enter", "250", "Enter", "KLM", "Enter", "Enter", "Enter", "N", "Enter"});
  // Three times A selects record 3 and B turns its switch off; only then does Enter lead on to row
  // C. The bare presses of Enter pass rows F and G, so their letters must survive, while the
  // levels 13 and 203 become 5 and 250.
  accesslevels expected = before[3];
  expected.usedefault = 0;
  expected.minlevel = 5;
  expected.maxlevel = 250;
  expected.required_attr = Letter('K') | Letter('L') | Letter('M');
  expected.exclude_pref = Letter('N');
  EXPECT_TRUE(SameRecord(access[3], expected));
  EXPECT_TRUE(Shows(0, kChooser[3]));
  EXPECT_EQ(Highlighted(), 0);
  OthersUnchanged({3}, "room C");
}



TEST_F(SecurityTest, F1ShowsTheHelpOfRowAOrBAndChangesNothing) {
  struct Case { const char* name; Steps steps; int entry; int highlighted; };
  const std::vector<Case> cases = {
      {"row A", {}, 91, 0},
      {"row B", {"Down"}, 92, 1},
      {"row B of a record using the defaults", {"A", "Down"}, 92, 1},
  };
  // The help path is a global shared with other tests. It is put back right after the screen
  // returns, before any check that could end the test early.
  const std::string savedPath = YCHelpPath;
  for (const auto& c : cases) {
    Fresh();
    // The help is gone again by the time DoSecurity returns, so the final screen can't prove it
    // was shown. This backend keeps its own script and shots to look through afterwards, which is
    // why Visit is not used here.
    LineFourBackend snap;
    platform::set_backend(&snap);
    YCHelpPath = std::string(YAKO_BUILD_DIR "/");
    test::Play(snap, c.steps);
    test::Play(snap, {"F1", "Q"});  // Q closes the help
    DoSecurity();
    YCHelpPath = savedPath;
    const std::string title = BuiltHelpTitle(c.entry);
    ASSERT_FALSE(title.empty()) << c.name;
    bool shown = false;
    // rfind with position 0 tests only whether the shot begins with the title.
    for (const auto& shot : snap.shots) shown = shown || shot.rfind(title, 0) == 0;
    EXPECT_TRUE(shown) << c.name << ": \"" << title << "\" never on line 4";
    EXPECT_EQ(Text(1, 4, 26), "B.  Use Default Settings? ") << c.name << ": screen restored";
    EXPECT_EQ(Highlighted(), c.highlighted) << c.name;
    EXPECT_EQ(snap.remaining(), 0u) << c.name;
    OthersUnchanged({}, c.name);
    platform::set_backend(&input);
  }
}

TEST_F(SecurityTest, RedisplayAttrPicksTheNextRowAndDrawsTheEditedOnePlain) {
  struct Case { int16_t nextline; int row; };
  const Case cases[] = {
      {8, 5}, {10, 7}, {11, 0}, {22, 0}, {23, 0}, {100, 0}, {6, 3}, {4, 1}, {3, 0}, {2, 7}, {1, 7},
  };
  for (const auto& c : cases) {
    const stringinput e{c.nextline, "", 13};
    // Called directly, without running the screen, to test the choice of row and the redraw on
    // their own. Row 4 of record 0 is the edited one and must lose its highlight whichever row
    // comes next.
    EXPECT_EQ(RedisplayAttr(0, e, 4), c.row) << c.nextline;
    EXPECT_TRUE(Shows(4, " A")) << c.nextline;
    EXPECT_TRUE(ColorsAre(38, 7, 2, kNormal, 0)) << c.nextline;
  }
}

}  // namespace
}  // namespace yako::test
