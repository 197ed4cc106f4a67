// The public/private room preferences screen driven by scripted keys and
// clicks: every record of the table byte by byte, and the cells.
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/scripted.h"
#include "screens/pubprefs.h"
#include "screens/screens.h"
#include "app/entry.h"
#include "store/image.h"
#include "tests/screens/pubtable.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

constexpr int kRows = 13;

// A table whose every byte tells record and position apart, with plausible
// switches: use-default off, action words on with a name.
Table PatternTable() {
  Table t = ColorPatternTable();
  // Members not set in this loop keep their pattern bytes, and the colours stay at (r + c) modulo
  // 16. Several cases count on that: colors[0] is 0 in record 0 and 3 in record 3, so one step
  // gives 1 and 4.
  for (int r = 0; r < 16; ++r) {
    PublicPrefs& p = t[r];
    // With 0 here a room shows all of its rows. A case that needs rows C to M hidden sets the byte
    // in its own setup.
    p.usedefault = 0;
    p.express_exit = 1;
    p.allow_replies = 0;
    p.allow_whisper = 1;
    p.allow_invite = 0;
    p.delete_empty = 1;
    p.review_method = 0;
    // A non-zero value makes row 3 open the file-name editor as soon as it is reached. Cases that
    // walk down past that row set this to 0 first, or the following keys would be taken as text.
    p.useaction = 1;
    p.actioncomments = 0;
    p.tearbar = 1;
    // Clears the pattern out of the whole field, so that the bytes behind the name are zero and
    // the terminator does not depend on the copy alone.
    std::memset(p.actionwords, 0, sizeof p.actionwords);
    std::strcpy(p.actionwords, "ACTION.TXT");
    // Index 8 is the X of TXT. The digit repeats after ten records, so records 1 and 11 both hold
    // ACTION.T1T.
    p.actionwords[8] = static_cast<char>('0' + r % 10);  // ACTION.T<r>T
  }
  return t;
}



// The name as the screen stores it: copied with its terminator over the old one.
void SetName(PublicPrefs& p, const char* name) { std::strcpy(p.actionwords, name); }

const char* const kTitleText = "Y.A.K.O. Public/Private Room Configuration";

// One scripted visit. setup edits the pattern table before it is installed, and change is applied
// to a copy of that same edited table, so change states just what the steps alter and not what
// setup did.
struct PrefsCase {
  const char* name;
  std::function<void(Table&)> setup;  // before the screen
  Steps steps;
  std::function<void(Table&)> change;  // what the steps do to the table
  int highlighted;                     // at the end; -1: the screen was left early
};

// Stands in for setup when the pattern table will do, and for change when the steps must leave all
// the records as they were.
void Nothing(Table&) {}

// Run takes a case through setup, install, script, screen and comparison. Highlighted reports -2
// for several rows, so expecting one row number also proves that no second row was left
// highlighted.
class PubPrefsTest : public ScreenTest {
 protected:
  // The row whose value is highlighted (row 12: its label), -1 for none, -2
  // for several.
  static int Highlighted() { return HighlightedRow(kRows, 4); }

  // One case from the pattern table: the whole table afterwards, and where
  // the screen ended.
  void Run(const PrefsCase& c) {
    // The cases of a test run in a loop on one fixture object, so the reset has to happen here for
    // each case and not just once per test.
    Fresh();
    Table start = PatternTable();
    c.setup(start);
    Install(start);
    Play(c.steps);
    EXPECT_EQ(DoPublicPrefs(), 0) << c.name;
    // Copied after setup has run, so the expectation starts from what was installed. The
    // comparison then covers all 16 records, which also catches a change landing in the wrong one.
    Table expected = start;
    c.change(expected);
    ExpectTable(expected, c.name);
    // A case that stays in the screen must use up its keys; the end of the script then closes the
    // screen, and its last picture is still there to be read.
    if (c.highlighted >= 0) {
      EXPECT_EQ(Highlighted(), c.highlighted) << c.name;
      EXPECT_EQ(Text(1, 1, 42), kTitleText) << c.name;
      EXPECT_EQ(input.remaining(), 0u) << c.name;
    } else {
      // Early-exit cases put a "k" behind the leaving step. Had the screen stayed open, that key
      // would have been consumed and would have toggled whispering, so both this check and the
      // table comparison would fail.
      EXPECT_GT(input.remaining(), 0u) << c.name << ": the screen should have left before the last key";
    }
  }
};

// The chooser on row 0 goes round 12 records: 0 is the default record, 1 to 10 are public rooms A
// to J and 11 is the private rooms. Space and Right step forward, Left and Backspace step back, so
// Backspace from 0 lands on 11.
TEST_F(PubPrefsTest, ChooserUseDefaultAndHiddenRows) {
  // A toggle turns any non-zero value into 0, as the -3 case shows. While a room uses the
  // defaults, only rows 0 and 1 can be reached: Up from row 0 wraps to row 1, and letters for
  // hidden rows move there without changing anything. Record 0 keeps its rows whatever its own
  // byte says.
  const std::vector<PrefsCase> cases = {
      {"record 0: B and every step on row 1 change nothing",
       [](Table& t) { t[0].usedefault = 1; },
       {"b", "Space", "Right", "Left", "Backspace", "B"},
       Nothing, 1},
      {"record 0: Enter on row 1 moves down", Nothing, {"b", "Enter"}, Nothing, 2},
      {"Backspace on the default record goes to the private rooms", Nothing, {"Backspace"}, Nothing, 0},
      {"Left then Space comes back", Nothing, {"Left", "Space"}, Nothing, 0},
      {"Right twelve times goes round", Nothing,
       {"Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right"},
       Nothing, 0},
      {"B turns use-default of a room off", [](Table& t) { t[1].usedefault = 1; }, {"Space", "b"},
       [](Table& t) { t[1].usedefault = 0; }, 1},
      {"a non-zero use-default toggles to 0", [](Table& t) { t[2].usedefault = -3; }, {"Space", "Space", "b"},
       [](Table& t) { t[2].usedefault = 0; }, 1},
      {"hidden rows: Down and Enter stay on row 1", [](Table& t) { t[1].usedefault = 1; },
       {"Space", "Down", "Down", "Enter", "Down"}, Nothing, 1},
      {"hidden rows: Up on row 0 goes to row 1", [](Table& t) { t[1].usedefault = 1; },
       {"Space", "Down", "Up", "Up"}, Nothing, 1},
      {"hidden rows: letters C to M only move to row 1", [](Table& t) { t[1].usedefault = 1; },
       {"Space", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "Up"}, Nothing, 0},
      {"hidden rows: clicks on them only move to row 1", [](Table& t) { t[1].usedefault = 1; },
       {"Space", "@41,5", "@41,10", "@11,15"}, Nothing, 1},
      {"record 0 ignores its own use-default byte", [](Table& t) { t[0].usedefault = 1; }, {"k", "m", "a", "Esc"},
       [](Table& t) { t[0].allow_whisper = 0; t[0].colors[0] = 1; }, 12},
  };
  for (const auto& c : cases) Run(c);
}

// On the switch rows both directions do the same thing, so three Backspaces on a 1 give 0, 1, 0.
// On the chooser, by contrast, the direction decides which record comes next.
TEST_F(PubPrefsTest, SwitchesToggleAndTheSignMattersOnlyOnTheChooser) {
  const std::vector<PrefsCase> cases = {
      {"C toggles action words", Nothing, {"c"}, [](Table& t) { t[0].useaction = 0; }, 2},
      {"E toggles comments", Nothing, {"e"}, [](Table& t) { t[0].actioncomments = 1; }, 4},
      {"F toggles delete empty", Nothing, {"f"}, [](Table& t) { t[0].delete_empty = 0; }, 5},
      {"G toggles the tearbar", Nothing, {"g"}, [](Table& t) { t[0].tearbar = 0; }, 6},
      {"H toggles the review method", Nothing, {"h"}, [](Table& t) { t[0].review_method = 1; }, 7},
      {"a non-zero review method toggles to 0", [](Table& t) { t[0].review_method = 5; }, {"h"},
       [](Table& t) { t[0].review_method = 0; }, 7},
      {"I toggles express exit", Nothing, {"i"}, [](Table& t) { t[0].express_exit = 0; }, 8},
      {"J toggles replies", Nothing, {"j"}, [](Table& t) { t[0].allow_replies = 1; }, 9},
      {"K toggles whispering", Nothing, {"k"}, [](Table& t) { t[0].allow_whisper = 0; }, 10},
      {"L toggles invitations", Nothing, {"l"}, [](Table& t) { t[0].allow_invite = 1; }, 11},
      {"a stray yes toggles to 0", [](Table& t) { t[0].allow_invite = 7; }, {"l"},
       [](Table& t) { t[0].allow_invite = 0; }, 11},
      {"Left toggles as Right does", [](Table& t) { t[0].useaction = 0; },
       {"Down", "Down", "Down", "Down", "Down", "Left"}, [](Table& t) { t[0].delete_empty = 0; }, 5},
      {"Backspace too", [](Table& t) { t[0].useaction = 0; },
       {"Down", "Down", "Down", "Down", "Down", "Backspace", "Backspace", "Backspace"},
       [](Table& t) { t[0].delete_empty = 0; }, 5},
      {"a click on a row is its letter", Nothing, {"@61,8"}, [](Table& t) { t[0].delete_empty = 0; }, 5},
      {"changes land in the record in hand", Nothing, {"Space", "Space", "Space", "k"},
       [](Table& t) { t[3].allow_whisper = 0; }, 10},
      {"action words off: no editor on row 3, no comments toggle", [](Table& t) { t[0].useaction = 0; },
       {"Down", "Down", "Down", "Space", "d", "Down", "Space", "k"},
       [](Table& t) { t[0].allow_whisper = 0; }, 10},
      {"clicks on lines without rows do nothing", Nothing, {"@41,1", "@41,2", "@41,16", "@41,22", "@41,25"},
       Nothing, 0},
      {"Esc leaves", Nothing, {"Esc", "k"}, Nothing, -1},
      {"a right click leaves", Nothing, {"R@41,13", "k"}, Nothing, -1},
      {"a click on the left half of line 24 leaves", Nothing, {"@39,24", "k"}, Nothing, -1},
  };
  for (const auto& c : cases) Run(c);
}

// SetName leaves the bytes behind the new terminator alone, and the comparison sees them. After
// "Z" replaces ACTION.T0T the field holds Z, a zero and then TION.T0T, so clearing the rest of the
// field would fail these cases.
TEST_F(PubPrefsTest, TheFileNameIsEditedOnArrivalAtRow3) {
  const std::vector<PrefsCase> cases = {
      {"letter D, typed lower case, stored upper case", Nothing, {"d", "new.act", "Enter"},
       [](Table& t) { SetName(t[0], "NEW.ACT"); }, 4},
      {"no more than 12 characters", Nothing, {"d", "abcdefghijklmnop", "Enter"},
       [](Table& t) { SetName(t[0], "ABCDEFGHIJKL"); }, 4},
      {"Down onto row 3 opens the editor", Nothing, {"Down", "Down", "Down", "z", "Enter"},
       [](Table& t) { SetName(t[0], "Z"); }, 4},
      {"Up onto row 3 too", Nothing, {"e", "Up", "q", "Down"},
       [](Table& t) { t[0].actioncomments = 1; SetName(t[0], "Q"); }, 4},
      {"a click on row 3 too; Up goes to row 2 without acting", Nothing, {"@41,6", "q", "Up"},
       [](Table& t) { SetName(t[0], "Q"); }, 2},
      {"End and typing appends", Nothing, {"d", "End", "x", "Enter"},
       [](Table& t) { SetName(t[0], "ACTION.T0TX"); }, 4},
      {"a click on another row selects it without acting", Nothing, {"d", "@41,10"}, Nothing, 7},
      {"a click on line 1 selects row 0", Nothing, {"d", "@41,1"}, Nothing, 0},
      {"a click on line 2 selects row 0", Nothing, {"d", "@41,2", "k"}, [](Table& t) { t[0].allow_whisper = 0; },
       10},
      {"a click on line 16 selects row 12 and opens nothing", Nothing, {"d", "@41,16"}, Nothing, 12},
      {"a click on line 22 selects row 12", Nothing, {"d", "@41,22", "Enter", "a", "Esc"},
       [](Table& t) { t[0].colors[0] = 1; }, 12},
      {"Esc in the editor keeps the name and leaves", Nothing, {"d", "x", "Esc", "k"},
       [](Table& t) { SetName(t[0], "X"); }, -1},
      {"a click on line 23 keeps the name and leaves", Nothing, {"d", "y", "@41,23", "k"},
       [](Table& t) { SetName(t[0], "Y"); }, -1},
      {"a click on the left of line 24 keeps the name and leaves", Nothing, {"d", "w", "@3,24", "k"},
       [](Table& t) { SetName(t[0], "W"); }, -1},
      {"F2 in the editor offers the name of the entry copy", Nothing, {"d", "a", "Enter", "Up", "F2", "Enter"},
       Nothing, 4},
      {"the name of the record in hand", Nothing, {"Space", "Space", "d", "b", "Enter"},
       [](Table& t) { SetName(t[2], "B"); }, 4},
      {"an edit stores a lower-case name from the file upper-cased",
       [](Table& t) { std::strcpy(t[0].actionwords, "words.t0t"); }, {"d", "Enter"},
       [](Table& t) { SetName(t[0], "WORDS.T0T"); }, 4},
      // Bytes of the upper half are DOS characters, kept whatever the locale.
      {"only a to z are upper-cased", [](Table& t) { std::strcpy(t[0].actionwords, "\xE4x\x84.a"); },
       {"d", "Enter"}, [](Table& t) { SetName(t[0], "\xE4X\x84.A"); }, 4},
      {"an unterminated name is cut at 12", [](Table& t) { std::memcpy(t[0].actionwords, "ABCDEFGHIJKLM", 13); },
       {"d", "End", "Enter"}, [](Table& t) { t[0].actionwords[12] = 0; }, 4},
  };
  for (const auto& c : cases) Run(c);
}

TEST_F(PubPrefsTest, TheColoursRowOpensTheColoursScreen) {
  // Inside the colours screen "a" selects and steps colors[0], whatever row
  // that screen kept from an earlier visit.
  const std::vector<PrefsCase> cases = {
      {"Enter on row 12 opens it and never wraps", Nothing, {"Up", "Enter", "a", "Esc"},
       [](Table& t) { t[0].colors[0] = 1; }, 12},
      {"Space", Nothing, {"Up", "Space", "a", "Esc"}, [](Table& t) { t[0].colors[0] = 1; }, 12},
      {"Right", Nothing, {"Up", "Right", "a", "Esc"}, [](Table& t) { t[0].colors[0] = 1; }, 12},
      {"Left", Nothing, {"Up", "Left", "a", "Esc"}, [](Table& t) { t[0].colors[0] = 1; }, 12},
      {"Backspace", Nothing, {"Up", "Backspace", "a", "Esc"}, [](Table& t) { t[0].colors[0] = 1; }, 12},
      {"letter M", Nothing, {"m", "a", "a", "Esc"}, [](Table& t) { t[0].colors[0] = 2; }, 12},
      {"a click on line 15", Nothing, {"@13,15", "a", "Esc"}, [](Table& t) { t[0].colors[0] = 1; }, 12},
      {"the record in hand", Nothing, {"Space", "Space", "Space", "m", "a", "Esc"},
       [](Table& t) { t[3].colors[0] = 4; }, 12},
      {"twice, coming back each time", Nothing, {"m", "a", "Esc", "Enter", "a", "Esc"},
       [](Table& t) { t[0].colors[0] = 2; }, 12},
      {"Down on row 12 wraps to row 0", Nothing, {"Up", "Down"}, Nothing, 0},
      {"Enter on row 11 moves to row 12 without opening it", Nothing, {"Up", "Up", "Enter"}, Nothing, 12},
  };
  for (const auto& c : cases) Run(c);
}

TEST_F(PubPrefsTest, F3CopiesTheDefaultRecordAndF2AndTheRestoreHintRestore) {
  // Builds a case that changes record 2 in several ways and then applies one of the restoring
  // inputs. The expected result is an unchanged table, so a restore that missed a member or a
  // colour would show up.
  const auto restoreCase = [](const char* name, Steps restore) {
    // Two Spaces reach record 2. The "b" has to come before the other letters: until use-default
    // is off, "k", "c" and "m" would just move to row 1 and there would be nothing to restore.
    Steps steps = {"Space", "Space", "b", "k", "c", "m", "a", "Esc"};
    steps.insert(steps.end(), restore.begin(), restore.end());
    // The steps end on row 12, but restoring sets use-default again and hides that row, so the
    // highlight must fall back to row 1.
    return PrefsCase{name, [](Table& t) { t[2].usedefault = 1; }, steps, Nothing, 1};
  };
  // F3 clears use-default in the copy even when record 0 has it set, which is why the room case
  // sets both bytes to 1 first. Restoring concerns the record in hand alone: in "k", "a", "k" the
  // letter A steps on to record 1, so the click undoes the second toggle and record 0 keeps the
  // first.
  const std::vector<PrefsCase> cases = {
      {"F3 on record 0 clears only its use-default", [](Table& t) { t[0].usedefault = 1; }, {"F3"},
       [](Table& t) { t[0].usedefault = 0; }, 0},
      {"F3 on a room copies every byte of record 0", [](Table& t) { t[0].usedefault = 1; t[5].usedefault = 1; },
       {"Space", "Space", "Space", "Space", "Space", "F3"},
       [](Table& t) { t[5] = t[0]; t[5].usedefault = 0; }, 0},
      {"F3 on the private rooms", Nothing, {"Left", "Down", "F3"},
       [](Table& t) { t[11] = t[0]; t[11].usedefault = 0; }, 1},
      restoreCase("F2 restores the record as it was on entry, colours too", {"F2"}),
      restoreCase("Ctrl-U too", {"CtrlU"}),
      restoreCase("a click on the restore hint too", {"@40,24"}),
      restoreCase("a click at the right end of line 24 too", {"@80,24"}),
      {"the restore hint keeps the other records", Nothing, {"k", "a", "k", "@51,24"},
       [](Table& t) { t[0].allow_whisper = 0; }, 10},
      {"F2 after F3", Nothing, {"Space", "F3", "F2"}, Nothing, 0},
      {"after the restore the screen goes on", Nothing, {"k", "@51,24", "f"},
       [](Table& t) { t[0].delete_empty = 0; }, 5},
  };
  for (const auto& c : cases) Run(c);
}

TEST_F(PubPrefsTest, FrameRowsAndValueCells) {
  Table start = PatternTable();
  // A value other than 0 and 1, to show that the cell reads "Room creation" for it; 0 reads "Room
  // entrance" in the next test.
  start[0].review_method = 3;
  start[0].allow_replies = 0;
  Install(start);
  // No keys are scripted, so the screen draws itself, meets the end of the script and returns.
  // What it drew is still in the cells for the checks that follow.
  DoPublicPrefs();

  EXPECT_EQ(Text(1, 1, 42), kTitleText);
  EXPECT_TRUE(ColorsAre(1, 1, 42, kTitle, 0));
  EXPECT_EQ(Text(41, 24, 38), "  Press F2 or ^U to Restore Old Value ");

  EXPECT_EQ(Text(1, 3, 54), "A.  Preferences for ................ Default Settings ");
  EXPECT_EQ(Fg(1, 3), kLetter);
  EXPECT_TRUE(ColorsAre(2, 3, 35, kNormal, 0));
  // Labels fill columns 1 to 36 and values begin at column 37. On a selected row the value alone
  // is highlighted, here 18 columns including the space on either side.
  EXPECT_TRUE(ColorsAre(37, 3, 18, kHiFg, kHiBg));
  EXPECT_TRUE(BlankFrom(55, 3));

  // One value cell: its line, its text with the padding that belongs to it, and its foreground
  // colour. The file name is padded to 12 characters between two spaces, so ACTION.T0T gives a
  // text of 14 columns.
  struct Cell { int line; const char* text; int fg; };
  const Cell cells[] = {
      {4, " n/a ", kNormal},          {5, " Yes ", 10},           {6, " ACTION.T0T   ", kNormal},
      {7, " No  ", 12},               {8, " Yes ", 10},           {9, " Yes ", 10},
      {10, " Room creation ", kNormal}, {11, " Yes ", 10},        {12, " No  ", 12},
      {13, " Yes ", 10},              {14, " No  ", 12},
  };
  for (const auto& c : cells) {
    const int len = static_cast<int>(std::strlen(c.text));
    EXPECT_EQ(Text(37, c.line, len), c.text) << c.line;
    EXPECT_TRUE(ColorsAre(37, c.line, len, c.fg, 0)) << c.line;
    // Looks past the end of the value as well, so leftover characters to its right are caught.
    EXPECT_TRUE(BlankFrom(37 + len, c.line)) << c.line;
    EXPECT_EQ(Fg(1, c.line), kLetter) << c.line;
  }
  EXPECT_EQ(Text(1, 10, 36), "H.  Review Method ..................");
  EXPECT_EQ(Text(1, 15, 22), "M.  Room Colors [...] ");
  EXPECT_TRUE(ColorsAre(2, 15, 21, kNormal, 0));
  EXPECT_TRUE(BlankFrom(23, 15));
  for (int line = 16; line <= 23; ++line) EXPECT_TRUE(BlankFrom(1, line)) << line;
  ExpectTable(start, "drawing changes nothing");
}

TEST_F(PubPrefsTest, SelectedColoursRowShowsItsWholeLabelHighlighted) {
  Table start = PatternTable();
  start[0].review_method = 0;
  Install(start);
  // Wraps from row 0 to row 12, the one row without a value cell, where the highlight falls on the
  // label instead: 19 columns from column 4, ending at 22.
  Play({"Up"});
  DoPublicPrefs();
  EXPECT_EQ(Fg(1, 15), kLetter);
  EXPECT_TRUE(ColorsAre(2, 15, 2, kNormal, 0));
  EXPECT_EQ(Text(4, 15, 19), " Room Colors [...] ");
  EXPECT_TRUE(ColorsAre(4, 15, 19, kHiFg, kHiBg));
  EXPECT_TRUE(BlankFrom(23, 15));
  EXPECT_EQ(Text(37, 10, 15), " Room entrance ");
  // The chooser's value was highlighted on entry and must be drawn again in normal colours once
  // the highlight moves away.
  EXPECT_TRUE(ColorsAre(37, 3, 18, kNormal, 0));
}

TEST_F(PubPrefsTest, ChooserTextsAndHiddenRowsOnScreen) {
  struct Case { Steps steps; const char* text; bool hidden; };
  const Case cases[] = {
      {{}, " Default Settings ", false},
      {{"Space"}, " Public Room \"A\"", true},
      {{"Space", "Space", "Space"}, " Public Room \"C\"", false},
      {{"Left", "Left"}, " Public Room \"J\"", true},
      {{"Backspace"}, " All Private Rooms", false},
  };
  for (const auto& c : cases) {
    Fresh();
    Table start = PatternTable();
    start[0].usedefault = 1;
    start[1].usedefault = 1;
    // Any non-zero byte hides the rows of a room, not just 1. Record 0 has its byte set too and
    // must still show them.
    start[10].usedefault = 5;
    Install(start);
    Play(c.steps);
    DoPublicPrefs();
    const int len = static_cast<int>(std::strlen(c.text));
    EXPECT_EQ(Text(37, 3, len), c.text);
    // The default record's text is 18 columns wide and that of a room 16, so stepping from one to
    // the other must wipe the two columns left over.
    EXPECT_TRUE(BlankFrom(37 + len, 3)) << c.text;
    // These are the lines of rows C to M. The case with three Spaces passes through record 1,
    // which hides them, and ends on record 3, which has to bring them back.
    for (int line = 5; line <= 15; ++line)
      EXPECT_EQ(BlankFrom(1, line), c.hidden) << c.text << " line " << line;
    EXPECT_EQ(Text(1, 4, 4), "B.  ") << c.text;
    ExpectTable(start, c.text);
  }
}

TEST_F(PubPrefsTest, ActionWordsOffShowsNotApplicableAndADamagedNameIsCut) {
  Table start = PatternTable();
  start[1].useaction = 0;
  // Thirteen letters overwrite the terminator at index 12, as in a damaged table. Only 12
  // characters and a terminator count as a name.
  std::memcpy(start[0].actionwords, "ABCDEFGHIJKLM", 13);
  Install(start);
  Play({"Space"});
  DoPublicPrefs();
  EXPECT_EQ(Text(37, 6, 5), " n/a ");
  EXPECT_TRUE(BlankFrom(42, 6));
  EXPECT_EQ(Text(37, 7, 5), " n/a ");
  // Record 0 was shown first with a name cell 14 columns wide, so the shorter text of record 1
  // must clear what stood behind it.
  EXPECT_TRUE(BlankFrom(42, 7));

  // Record 0 was drawn on entry: its name is cut at 12 characters.
  Table expected = start;
  // Drawing the name cuts it in the table itself and not merely on the screen, so a visit without
  // any edit still changes this one byte.
  expected[0].actionwords[12] = 0;
  ExpectTable(expected, "after the visit");

  // A second visit starts from the uncut table again and stays on record 0, so that the cell
  // showing the cut name can be read.
  Fresh();
  Install(start);
  DoPublicPrefs();
  EXPECT_EQ(Text(37, 6, 15), " ABCDEFGHIJKL  ");
}



// F1 shows the entry of the selected row (the file-name editor its own), the
// key that closes the help does nothing more, and no byte changes.
TEST_F(PubPrefsTest, F1ShowsTheHelpOfTheSelectedRow) {
  // The help entry is 41 plus the row: row 7 gives 48 and row 12 gives 53. A highlighted value of
  // -1 skips the highlight check, as for the file-name editor.
  struct Case { const char* name; Steps moves; int entry; int highlighted; };
  const Case cases[] = {
      {"row A", {}, 41, 0},
      {"row B", {"Down"}, 42, 1},
      {"file-name editor", {"d"}, 44, -1},
      {"review method, field 14", {"Up", "Up", "Up", "Up", "Up", "Up"}, 48, 7},
      {"colours row", {"Up"}, 53, 12},
      {"row B of a room using the defaults", {"Space", "Down", "Down"}, 42, 1},
  };
  const std::string savedPath = YCHelpPath;
  for (const auto& c : cases) {
    const std::string title = BuiltHelpTitle(c.entry);
    // Stops before the help path and the backend are switched in this pass, so a failure here
    // leaves neither of them changed for later tests.
    ASSERT_FALSE(title.empty()) << c.name;
    Fresh();
    Table start = PatternTable();
    start[1].usedefault = 1;
    Install(start);
    LineFourBackend snap;
    // The snapshot backend lives for one pass of the loop. The fixture's own input must be put
    // back before the pass ends, or the platform would keep a pointer to a destroyed object.
    platform::set_backend(&snap);
    YCHelpPath = std::string(YAKO_BUILD_DIR "/");
    test::Play(snap, c.moves);
    // Right closes the help and must go no further. If it also reached the screen, it would toggle
    // the review method on row 7, and the table comparison would report it.
    test::Play(snap, {"F1", "Right", "Esc"});
    EXPECT_EQ(DoPublicPrefs(), 0) << c.name;
    YCHelpPath = savedPath;
    bool shown = false;
    for (const auto& shot : snap.shots) shown = shown || shot.rfind(title, 0) == 0;
    EXPECT_TRUE(shown) << c.name << ": \"" << title << "\" never on line 4";
    EXPECT_EQ(Text(1, 4, 26), "B.  Use default settings? ") << c.name << ": screen restored";
    if (c.highlighted >= 0) {
      EXPECT_EQ(Highlighted(), c.highlighted) << c.name;
    }
    EXPECT_EQ(snap.remaining(), 0u) << c.name;
    ExpectTable(start, c.name);
    platform::set_backend(&input);
  }
}

// From the main menu: C opens the screen; Space steps to public room A, B
// turns its use-default off and a click on line 13 toggles whispering.
TEST_F(PubPrefsTest, MenuItemCOpensTheScreenForOneChange) {
  Table start = PatternTable();
  start[1].usedefault = 1;
  Install(start);
  Play({"c", "Space", "b", "@41,13"});
  DoProgram();
  Table expected = start;
  expected[1].usedefault = 0;
  expected[1].allow_whisper = 0;
  ExpectTable(expected, "one change");
  EXPECT_EQ(input.remaining(), 0u);
}

}  // namespace
}  // namespace yako::test

namespace yako::test {
namespace {

class PubPrefsGlyphTest : public ScreenTest {};

// A control byte in a stored name (a damaged file, or a typed Ctrl-G) shows
// as its glyph in the cell and moves nothing else on the screen.
TEST_F(PubPrefsGlyphTest, ControlBytesInTheFileNameShowAsGlyphs) {
  PublicPrefs& p = publicroomprefs[0];
  p.useaction = 1;
  // Nine characters and the terminator make the ten bytes copied, so the name ends properly and
  // only its control bytes are unusual.
  std::memcpy(p.actionwords, "A\nB\rC\bD\aE", 10);
  // Draws row 3 of record 0 directly, without running the screen, so the cells hold nothing but
  // what this call put there.
  DisplayPublicPrefs(3, 0, prompt12, 0);
  // The width is counted in bytes: nine characters padded to 12 with a space on either side make
  // 14 columns, control bytes taking one cell each like any letter.
  EXPECT_EQ(Text(37, 6, 14), std::string(" A\nB\rC\bD\aE   ") + " ");
  EXPECT_TRUE(BlankFrom(51, 6));
  // A newline carried out instead of drawn would have sent the rest of the name to this line.
  EXPECT_EQ(Line(7), std::string(80, ' '));
}

}  // namespace
}  // namespace yako::test
