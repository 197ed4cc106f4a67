// The club room preferences screen driven by scripted keys and clicks: every
// case compares all 16 club records byte for byte with what they must hold
// afterwards, and reads the cells the screen left.
#include "screens/clubprefs.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/console.h"
#include "screens/pattern.h"
#include "screens/screens.h"
#include "app/entry.h"
#include "store/image.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

constexpr int kValueCol = 36;
// Foreground colours expected in the value cells. Black is shown in dark grey, since colour 0 on
// background 0 could not be read.
constexpr int kDarkGrey = 8, kLightGreen = 10, kLightRed = 12;

using Records = ClubYAKOPrefs[16];
using Change = std::function<void(Records&)>;

// Every record gets a different byte pattern, so a byte copied from the
// wrong place or written where nothing should change shows; then the fields
// the screen edits get plausible values.
void Seed(Records& recs) {
  for (int r = 0; r < 16; ++r) {
    uint8_t bytes[kPrefsRecordSize];
    // At one byte position two records differ by a multiple of 17 between 17 and 255, so no two of
    // the 16 agree there. Inside a record the step of 5 does not repeat a value within 64 bytes.
    for (size_t i = 0; i < kPrefsRecordSize; ++i) bytes[i] = static_cast<uint8_t>(0x40 + r * 17 + i * 5);
    std::memcpy(&recs[r], bytes, sizeof bytes);
    ClubYAKOPrefs& p = recs[r];
    p.usedefault = 0;
    // The flags and numbers below are formulas of r, and the cases rely on them. Room 1, for
    // instance, gets express exit 1, replies 0, whisper 0 and invite 1; changing a formula changes
    // what many cases must expect.
    p.express_exit = r % 2;
    p.allow_replies = (r + 1) % 2;
    p.allow_whisper = r % 3 == 0;
    p.allow_invite = r % 3 != 0;
    // Record 0 gets 1, 4, 7, 10, 13, 0, 3 and record 1 gets 2, 5, 8, 11, 14, 1, 4, so the values
    // stay within 0 to 15.
    for (int c = 0; c < 7; ++c) p.colors[c] = static_cast<int8_t>((r + c * 3 + 1) % 16);
    // Club rooms 1 to 7 get the types 0 to 6 and room 8 starts again at 0. The screen shows a type
    // one higher, so type 0 reads "1: 6 users". Record 0 holds 3, which its "n/a" cell must not
    // reveal.
    p.roomtype = static_cast<int8_t>(r == 0 ? 3 : (r - 1) % 7);
  }
}

// A club record holds only bytes, so its memory is its 64 bytes in the file.
static_assert(sizeof(ClubYAKOPrefs) == kPrefsRecordSize);
// Plain bytes let a mismatch be reported by its position, including bytes that belong to no field
// the screen edits.
void Bytes(const ClubYAKOPrefs& r, uint8_t out[kPrefsRecordSize]) { std::memcpy(out, &r, kPrefsRecordSize); }

struct Cell {
  int line;
  std::string text;  // from the value column
};

// One scripted visit, starting on record 0 with row 0 selected. An empty cells list, a highlighted
// of -1 or an empty blank_lines leaves that check out, but the records are compared in every case.
struct Case {
  const char* name;
  Change prepare;                  // on the seeded records, before the screen
  Steps script;                    // then Esc (the script runs out)
  Change expect;                   // what the screen must have changed
  std::vector<Cell> cells;
  int highlighted = -1;            // row whose value is highlighted
  std::vector<int> blank_lines = {};
};

const Change kNothing = [](Records&) {};

class ClubPrefsTest : public ScreenTest {
 protected:
  // Two tables are kept: start goes to the screen, and want is a copy of it with the expected
  // changes made. The screen works on the global yakoroomprefs, which is then compared with want.
  void Run(const Case& c) {
    Fresh();
    Records start;
    Seed(start);
    if (c.prepare) c.prepare(start);
    std::memcpy(yakoroomprefs, start, sizeof start);
    Records want;
    // Copied after prepare has run, so that a prepared value is part of what must survive; expect
    // then describes only the changes the screen itself makes.
    std::memcpy(want, start, sizeof start);
    if (c.expect) c.expect(want);

    Play(c.script);
    EXPECT_EQ(DoClubYAKOPrefs(), 0) << c.name;
    // An unread key would mean that the screen left early, and the checks below would judge only
    // part of the script.
    EXPECT_EQ(input.remaining(), 0u) << c.name;

    for (int r = 0; r < 16; ++r) {
      uint8_t got[kPrefsRecordSize], exp[kPrefsRecordSize];
      Bytes(yakoroomprefs[r], got);
      Bytes(want[r], exp);
      // All 64 bytes of all 16 records are compared, although the chooser reaches only records 0
      // to 8. A write into a neighbouring record therefore fails even when the screen looks right.
      for (size_t i = 0; i < kPrefsRecordSize; ++i)
        EXPECT_EQ(got[i], exp[i]) << c.name << ": record " << r << " byte " << i;
    }
    for (const auto& cell : c.cells)
      EXPECT_EQ(Text(kValueCol, cell.line, static_cast<int>(cell.text.size())), cell.text)
          << c.name << ": line " << cell.line;
    if (c.highlighted >= 0) {
      EXPECT_EQ(HighlightedRow(14, kValueCol), c.highlighted) << c.name;
    }
    for (int line : c.blank_lines) EXPECT_TRUE(BlankFrom(1, line)) << c.name << ": line " << line;
    EXPECT_EQ(platform::stray_writes(), 0u) << c.name;
  }
};

TEST_F(ClubPrefsTest, EntryDrawsRecordZeroWithRowAHighlighted) {
  Records recs;
  Seed(recs);
  // The seed puts 7 here. Zero gives record 0 a second black, next to the one already at
  // colors[5].
  recs[0].colors[2] = 0;
  std::memcpy(yakoroomprefs, recs, sizeof recs);
  DoClubYAKOPrefs();

  EXPECT_EQ(Text(1, 1, 37), "Y.A.K.O. Club YAKO Room Configuration");
  const char* labels[14] = {
      "A.  Preferences for ...............", "B.  Room Type .....................",
      "C.  Use default settings? .........", "D.  Allow express exit? ...........",
      "E.  Allow replies to invitations? .", "F.  Allow whispering? .............",
      "G.  Allow Invitations? ............", "H.  Window 1 color ................",
      "I.  Window 2 color ................", "J.  Window 3 color ................",
      "K.  Window 4 color ................", "L.  Window 5 color ................",
      "M.  Window 6 color ................", "N.  Time remaining color ..........",
  };
  for (int row = 0; row < 14; ++row) {
    // The letter in column 1 has its own colour; the other 34 columns of the label are checked
    // apart from it, from column 2.
    EXPECT_EQ(Text(1, row + 3, 35), labels[row]) << row;
    EXPECT_EQ(Fg(1, row + 3), kLetter) << row;
    EXPECT_TRUE(ColorsAre(2, row + 3, 34, kNormal, 0)) << row;
  }
  EXPECT_EQ(Text(kValueCol, 3, 18), " Default Settings ");
  EXPECT_TRUE(ColorsAre(kValueCol, 3, 18, kHiFg, kHiBg));
  // Checks that nothing follows the 18 cells of the value, which the comparison of the text alone
  // would not notice.
  EXPECT_TRUE(BlankFrom(kValueCol + 18, 3));
  // Record 0 has no room type and no use-default switch.
  for (int line : {4, 5}) {
    EXPECT_EQ(Text(kValueCol, line, 5), " n/a ");
    EXPECT_TRUE(ColorsAre(kValueCol, line, 5, kNormal, 0));
    EXPECT_TRUE(BlankFrom(kValueCol + 5, line));
  }
  // Seeded record 0: express exit no, replies yes, whisper yes, invite no.
  EXPECT_EQ(Text(kValueCol, 6, 5), " No  ");
  // The value opens with a space, so the colour is read one column further on, at the first
  // letter.
  EXPECT_EQ(Fg(kValueCol + 1, 6), kLightRed);
  EXPECT_EQ(Text(kValueCol, 7, 5), " Yes ");
  EXPECT_EQ(Fg(kValueCol + 1, 7), kLightGreen);
  EXPECT_EQ(Text(kValueCol, 8, 5), " Yes ");
  EXPECT_EQ(Text(kValueCol, 9, 5), " No  ");
  // Colours 1, 4, 0, 10, 13, 0, 3 in their own colours; black as "(Black)".
  const struct { int line; const char* text; int fg; } colours[] = {
      {10, " Blue       ", 1},     {11, " Red        ", 4},  {12, " (Black)    ", kDarkGrey},
      {13, " Lt Green   ", 10},    {14, " Lt Magenta ", 13}, {15, " (Black)    ", kDarkGrey},
      {16, " Cyan       ", 3},
  };
  for (const auto& c : colours) {
    EXPECT_EQ(Text(kValueCol, c.line, 12), c.text) << c.line;
    EXPECT_TRUE(ColorsAre(kValueCol, c.line, 12, c.fg, 0)) << c.line;
    EXPECT_TRUE(BlankFrom(kValueCol + 12, c.line)) << c.line;
  }
  EXPECT_TRUE(BlankFrom(1, 17));
  EXPECT_EQ(Text(2, 24, 38), " Press ESC or Right Button when Done  ");
}

TEST_F(ClubPrefsTest, KeysAndClicksChangeExactlyTheirFields) {
  // Space and Right step the selected row forwards, Left and Backspace step it backwards, and Up,
  // Down and Enter only move. A row's letter or a click on its line selects the row and steps it
  // forwards at once. From row 0, {"Left", "Left", "Down", "Right"} thus reaches room 8, then room
  // 7, then its type row, and turns type 6 into 0.
  const std::vector<Case> cases = {
      // Record 0: the room type and use-default rows show n/a and never act.
      {"record 0: n/a rows never act",
       [](Records& r) { r[0].roomtype = 2; },
       {"Down", "Space", "Right", "Left", "Backspace", "B", "Down", "Space", "Left", "Backspace", "C", "@41,4",
        "@41,5"},
       kNothing,
       {{4, " n/a "}, {5, " n/a "}, {3, " Default Settings "}},
       2},

      // The chooser row steps the record in hand with wrap-around.
      {"Left on the default record goes to club room 8", kNothing, {"Left"}, kNothing,
       {{3, " Club YAKO Room \"8\" "}, {4, "  1: 6 users (1Hx1W) "}}, 0},
      {"Backspace on the default record goes to club room 8", kNothing, {"Backspace"}, kNothing,
       {{3, " Club YAKO Room \"8\" "}}, 0},
      {"Right on club room 8 goes back to the default record", kNothing, {"Left", "Right"}, kNothing,
       {{3, " Default Settings "}, {4, " n/a "}}, 0},
      {"Space on club room 8 goes back to the default record", kNothing, {"Backspace", "Space"}, kNothing,
       {{3, " Default Settings "}}, 0},
      {"letter A and a click on line 3 step forwards", kNothing, {"A", "@11,3", "Space"}, kNothing,
       {{3, " Club YAKO Room \"3\" "}, {4, "  3: 2 users (1Hx2W) "}}, 0},

      // Room types wrap within 0 to 6.
      {"Left on room type 0 gives type 6", kNothing, {"Space", "Down", "Left"},
       [](Records& r) { r[1].roomtype = 6; }, {{4, "  7: 6 users (3Hx2W) "}}, 1},
      {"Right on room type 6 gives type 0", kNothing, {"Left", "Left", "Down", "Right"},
       [](Records& r) { r[7].roomtype = 0; }, {{3, " Club YAKO Room \"7\" "}, {4, "  1: 6 users (1Hx1W) "}}, 1},
      {"letter B steps the room type forwards", kNothing, {"Space", "Space", "B", "B"},
       [](Records& r) { r[2].roomtype = 3; }, {{4, "  4: 3 users (3Hx1W) "}}, 1},
      {"Backspace steps the room type backwards", kNothing, {"Space", "Space", "Space", "B", "Backspace", "Backspace"},
       [](Records& r) { r[3].roomtype = 1; }, {{4, "  2: 2 users (2Hx1W) "}}, 1},

      // Yes/no rows toggle for either sign; a stray non-zero counts as yes.
      {"letters D to G toggle their flags", kNothing, {"Space", "D", "E", "F", "G"},
       [](Records& r) {
         // Room 1 is seeded with 1, 0, 0, 1 in these four flags, so one press of each letter must
         // give the opposite of every one. The last letter, G, leaves row 6 highlighted.
         r[1].express_exit = 0;
         r[1].allow_replies = 1;
         r[1].allow_whisper = 1;
         r[1].allow_invite = 0;
       },
       {{6, " No  "}, {7, " Yes "}, {8, " Yes "}, {9, " No  "}}, 6},
      {"Left and Space both toggle back", kNothing, {"Space", "D", "Left", "E", "Space"}, kNothing,
       {{6, " Yes "}, {7, " No  "}}, 4},
      {"a stored 5 toggles to 0", [](Records& r) { r[1].allow_whisper = 5; }, {"Space", "F"},
       [](Records& r) { r[1].allow_whisper = 0; }, {{8, " No  "}}, 5},
      {"a click on line 6 toggles express exit", kNothing, {"Space", "@1,6"},
       [](Records& r) { r[1].express_exit = 0; }, {{6, " No  "}}, 3},
      {"record 0 flags toggle too", kNothing, {"D", "G"},
       [](Records& r) {
         // Both flags are seeded as 0 in record 0, so one press each gives 1; unlike rows B and C,
         // these rows do act on the default record.
         r[0].express_exit = 1;
         r[0].allow_invite = 1;
       },
       {{6, " Yes "}, {9, " Yes "}}, 6},

      // Colours step within 0 to 15 both ways.
      {"letter H on White gives Black", [](Records& r) { r[1].colors[0] = 15; }, {"Space", "H", "Down"},
       [](Records& r) { r[1].colors[0] = 0; }, {{10, " (Black)    "}}, 8},
      {"Left on Black gives White", [](Records& r) { r[1].colors[6] = 0; }, {"Space", "Up", "Left", "Up"},
       [](Records& r) { r[1].colors[6] = 15; }, {{16, " White      "}}, 12},
      {"letter M steps window 6 and Backspace steps back", kNothing, {"Space", "M", "M", "Backspace"},
       [](Records& r) { r[1].colors[5] = static_cast<int8_t>(r[1].colors[5] + 1); }, {}, 12},
      {"colour 0 highlighted reads Black", [](Records& r) { r[0].colors[3] = 15; }, {"K"},
       [](Records& r) { r[0].colors[3] = 0; }, {{13, " Black      "}}, 10},

      // Use default settings hides rows D to N.
      {"letter C sets use-default and hides rows D to N", kNothing, {"Space", "C"},
       [](Records& r) { r[1].usedefault = 1; }, {{5, " Yes "}, {4, "  1: 6 users (1Hx1W) "}}, 2,
       {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {"letter C again shows them", kNothing, {"Space", "C", "Space"}, kNothing, {{5, " No  "}, {6, " Yes "}}, 2},
      {"Down on row 2 of a default-using room goes to row 0",
       [](Records& r) { r[2].usedefault = 1; }, {"Space", "Space", "Down", "Down", "Down"}, kNothing,
       {{3, " Club YAKO Room \"2\" "}}, 0, {6, 16}},
      {"Enter on row 2 of a default-using room goes to row 0",
       [](Records& r) { r[2].usedefault = 1; }, {"Space", "Space", "C", "C", "Enter"}, kNothing, {}, 0,
       {6, 16}},
      {"Up on row 0 of a default-using room goes to row 2",
       [](Records& r) { r[2].usedefault = 1; }, {"Space", "Space", "Up"}, kNothing, {{5, " Yes "}}, 2,
       {6, 16}},
      {"letter D goes to row 0 without acting",
       [](Records& r) { r[2].usedefault = 1; }, {"Space", "Space", "Down", "D"}, kNothing,
       {{3, " Club YAKO Room \"2\" "}}, 0, {6}},
      {"letters E to N go to row 2 without acting",
       [](Records& r) { r[2].usedefault = 1; },
       {"Space", "Space", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "@4,16", "@4,9"}, kNothing,
       {{5, " Yes "}}, 2, {6, 9, 16}},
      {"the room type stays editable while use-default is set",
       [](Records& r) { r[2].usedefault = 1; }, {"Space", "Space", "B", "Right"},
       [](Records& r) { r[2].roomtype = 3; }, {{4, "  4: 3 users (3Hx1W) "}}, 1, {6}},
      {"use-default on record 0 hides nothing", [](Records& r) { r[0].usedefault = 1; }, {"Up"}, kNothing,
       {{16, " Cyan       "}}, 13},

      // F3 copies the default record but keeps the room type.
      {"F3 on a club room copies the default record and keeps the room type",
       [](Records& r) { r[0].usedefault = 1; }, {"Space", "Space", "Space", "F3"},
       [](Records& r) {
         // The whole record is taken over first, then two fields are put right. The copy brings
         // use-default 1 and type 3 from record 0; F3 must leave 0 in the first and room 3's own
         // seeded type, 2, in the second.
         r[3] = r[0];
         r[3].usedefault = 0;
         r[3].roomtype = 2;
       },
       {{4, "  3: 2 users (1Hx2W) "}, {5, " No  "}}, 0},
      {"F3 on a default-using room clears use-default and shows its rows",
       [](Records& r) { r[2].usedefault = 1; }, {"Space", "Space", "F3"},
       [](Records& r) {
         // Record 0 is seeded with use-default 0, so the copy alone clears the switch of room 2,
         // and rows D to N come back. Only the type, seeded as 1, has to be restored.
         r[2] = r[0];
         r[2].roomtype = 1;
       },
       {{4, "  2: 2 users (2Hx1W) "}, {5, " No  "}, {16, " Cyan       "}}, 0},
      {"F3 on record 0 only clears its use-default", [](Records& r) { r[0].usedefault = 7; }, {"F3"},
       [](Records& r) { r[0].usedefault = 0; }, {{4, " n/a "}}, 0},

      // F2 and Ctrl-U restore the record in hand as it was on entry.
      {"F2 restores the record in hand only", kNothing,
       {"Space", "D", "H", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Space", "E", "B", "F2"},
       [](Records& r) {
         // Changes made in room 1 before moving on must stay, because F2 is pressed in room 2. D
         // clears express exit and H takes colour 0 from 2 to 3; seven Ups lead from row 7 back to
         // the chooser. The E and B changes in room 2 are the ones undone.
         r[1].express_exit = 0;
         r[1].colors[0] = static_cast<int8_t>(r[1].colors[0] + 1);
       },
       {{3, " Club YAKO Room \"2\" "}, {7, " Yes "}, {4, "  2: 2 users (2Hx1W) "}}, 1},
      {"Ctrl-U restores use-default and pulls the selection up",
       [](Records& r) { r[1].usedefault = 1; }, {"Space", "C", "Down", "Down", "Down", "Down", "CtrlU"},
       kNothing, {{5, " Yes "}}, 2, {6, 16}},

      // Enter and Down only move.
      {"Enter from row 13 wraps to row 0 without acting", kNothing, {"Up", "Enter"}, kNothing,
       {{3, " Default Settings "}}, 0},
      {"Enter never acts", kNothing, {"Space", "Enter", "Enter", "Enter", "Enter"}, kNothing,
       {{3, " Club YAKO Room \"1\" "}}, 4},
      {"Up from row 0 goes to row 13", kNothing, {"Up"}, kNothing, {}, 13},

      // Codes that mean nothing here.
      {"other keys and off-row clicks change nothing", kNothing,
       {"Down", "O", "Z", "1", "Tab", "Home", "PgDn", "Del", "F4", "@6,1", "@6,2", "@6,17", "@6,23", "@6,25"},
       kNothing, {{3, " Default Settings "}}, 1},

      // Values a damaged file may hold.
      {"a room type beyond 6 shows its number and steps into range",
       [](Records& r) { r[1].roomtype = 100; }, {"Space", "Down", "Down", "Up"},
       [](Records& r) { r[1].roomtype = 100; }, {{4, "  100" + std::string(16, ' ')}}, 1},
      {"a stepped room type beyond 6 lands in 0 to 6", [](Records& r) { r[1].roomtype = 100; },
       {"Space", "B"}, [](Records& r) { r[1].roomtype = 3; }, {{4, "  4: 3 users (3Hx1W) "}}, 1},
      {"a negative room type steps into range both ways", [](Records& r) {
         // The lowest value a signed byte can hold and the one just below the range, to show that
         // a negative remainder does not get through.
         r[1].roomtype = -128;
         r[2].roomtype = -1;
       },
       {"Space", "Down", "Left", "Up", "Space", "Down", "Right"},
       [](Records& r) {
         // Left makes -128 into -129, and adding 133, which is 19 times 7, gives 4. Right makes -1
         // into 0, already in range.
         r[1].roomtype = 4;
         r[2].roomtype = 0;
       },
       {{4, "  1: 6 users (1Hx1W) "}}, 1},
      {"a colour beyond 15 shows its number", [](Records& r) { r[1].colors[3] = 99; }, {"Space"}, kNothing,
       {{13, " 99         "}}, 0},
      {"a colour beyond 15 steps into range", [](Records& r) {
         r[1].colors[1] = 99;
         r[1].colors[2] = -1;
       },
       {"Space", "I", "J", "Left"},
       [](Records& r) {
         // 99 becomes 100, which leaves 4 when divided by 16. J takes -1 to 0, and Left wraps that
         // round to 15.
         r[1].colors[1] = 4;
         r[1].colors[2] = 15;
       },
       {{11, " Red        "}}, 9},
  };
  // Run seeds the table afresh for each case, so the order of the cases does not matter.
  for (const auto& c : cases) Run(c);
}

TEST_F(ClubPrefsTest, TheWholeBottomLineAndTheRightButtonLeave) {
  struct Leave { const char* name; Steps script; };
  const Leave cases[] = {
      {"left half", {"@1,24"}},        {"end of the left hint", {"@39,24"}},
      {"column 40", {"@40,24"}},       {"on the F2 hint", {"@61,24"}},
      {"last column", {"@80,24"}},     {"right button", {"R@41,11"}},
      {"Esc", {"Esc"}},
  };
  for (const auto& c : cases) {
    Fresh();
    Records recs;
    Seed(recs);
    std::memcpy(yakoroomprefs, recs, sizeof recs);
    // Moves to room 1 and turns its express exit from 1 to 0, so that each way of leaving has an
    // unsaved-looking change to keep.
    Play({"Space", "D"});
    Play(c.script);
    // Had the screen stayed open, this key would be read and would turn express exit back to 1;
    // the unread count and the record would both show it.
    Play({"D"});  // left unread once the screen has gone
    EXPECT_EQ(DoClubYAKOPrefs(), 0) << c.name;
    EXPECT_EQ(input.remaining(), 1u) << c.name;
    // The change made before leaving is kept, nothing else is.
    EXPECT_EQ(yakoroomprefs[1].express_exit, 0) << c.name;
    // The one expected change is made in the seeded copy, so a single comparison then covers the
    // entire table.
    recs[1].express_exit = 0;
    EXPECT_EQ(std::memcmp(yakoroomprefs, recs, sizeof recs), 0) << c.name;
  }
}

TEST_F(ClubPrefsTest, RestoreCopiesAreTakenAtEveryEntry) {
  Records recs;
  Seed(recs);
  std::memcpy(yakoroomprefs, recs, sizeof recs);
  // First visit: room 1 express exit becomes 0. Second visit: F2 goes back to
  // what the first visit left, not to the values before it; G after it shows
  // the visit ran.
  Play({"Space", "D", "Esc", "Space", "E", "F2", "G"});
  DoClubYAKOPrefs();
  ASSERT_EQ(input.remaining(), 4u);
  ASSERT_EQ(yakoroomprefs[1].express_exit, 0);
  DoClubYAKOPrefs();
  EXPECT_EQ(input.remaining(), 0u);
  // Restoring from a copy taken at the first entry would bring the seeded 1 back here.
  EXPECT_EQ(yakoroomprefs[1].express_exit, 0);
  EXPECT_EQ(yakoroomprefs[1].allow_replies, recs[1].allow_replies);
  EXPECT_EQ(yakoroomprefs[1].allow_invite, Toggled(recs[1].allow_invite));
}

TEST_F(ClubPrefsTest, RowsDrawnOnTheirOwnFollowTheHiddenRowRule) {
  Records recs;
  Seed(recs);
  recs[2].usedefault = 1;
  std::memcpy(yakoroomprefs, recs, sizeof recs);
  platform::gotoxy(1, 8);
  platform::cputs("left over");
  // The arguments are the record, the row to draw and the selected row, and the record comes back
  // as the result.
  EXPECT_EQ(DisplayYakoPrefsLine(2, 5, 0), 2);
  EXPECT_TRUE(BlankFrom(1, 8));
  EXPECT_EQ(DisplayYakoPrefsLine(2, 2, 2), 2);
  EXPECT_EQ(Text(1, 5, 41), "C.  Use default settings? ......... Yes  ");
  EXPECT_TRUE(ColorsAre(kValueCol, 5, 5, kHiFg, kHiBg));
  EXPECT_TRUE(BlankFrom(kValueCol + 5, 5));
  // The same row of a room that keeps its own settings is drawn.
  EXPECT_EQ(DisplayYakoPrefsLine(1, 5, 0), 1);
  EXPECT_EQ(Text(1, 8, 41), "F.  Allow whispering? ............. No   ");
  EXPECT_EQ(DisplayAllYakoPrefs(3, 4), 3);
  EXPECT_EQ(Text(kValueCol, 3, 20), " Club YAKO Room \"3\" ");
  EXPECT_TRUE(ColorsAre(kValueCol, 7, 5, kHiFg, kHiBg));
}



TEST_F(ClubPrefsTest, F1ShowsTheHelpOfTheSelectedRowAndChangesNothing) {
  const std::string saved_help_path = YCHelpPath;
  std::string dir = YAKO_BUILD_DIR "/";
  std::replace(dir.begin(), dir.end(), '/', '\\');
  // Help entries follow the rows, 71 for row 0 up to 84 for row 13. In room 1, whose rows are all
  // shown, two Ups from row 0 reach row 12 and so entry 83.
  const struct { Steps moves; int entry; } cases[] = {
      {{}, 71}, {{"Space", "Down"}, 72}, {{"Space", "Down", "Down"}, 73}, {{"Up"}, 84}, {{"Space", "Up", "Up"}, 83},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::string title = BuiltHelpTitle(c.entry);
    ASSERT_FALSE(title.empty());
    Fresh();
    YCHelpPath = dir;
    LineFourBackend snap;
    // From here the screen reads its keys from snap, which is why the script goes there and not to
    // the fixture's own input.
    platform::set_backend(&snap);
    Records recs;
    Seed(recs);
    std::memcpy(yakoroomprefs, recs, sizeof recs);
    test::Play(snap, c.moves);
    // Right is pressed while the help is open and must not reach the row beneath, where it would
    // step a value. Esc closes the help; the screen itself ends when the script runs out.
    test::Play(snap, {"F1", "Right", "Esc"});

    DoClubYAKOPrefs();

    EXPECT_EQ(snap.remaining(), 0u);
    // Looks for the first recorded line that begins with the help title; whatever follows the
    // title on that line is ignored.
    const auto open = std::find_if(snap.shots.begin(), snap.shots.end(),
                                   [&](const std::string& l) { return l.rfind(title, 0) == 0; });
    ASSERT_NE(open, snap.shots.end()) << "the help of the row was shown";
    // A line must have been recorded on both sides of the help, as the comparison below reads the
    // one before it and the one after it.
    ASSERT_NE(open, snap.shots.begin());
    ASSERT_NE(open + 1, snap.shots.end());
    EXPECT_EQ(*(open + 1), *(open - 1)) << "line 4 came back as it was";
    EXPECT_EQ(std::memcmp(yakoroomprefs, recs, sizeof recs), 0);
  }
  YCHelpPath = saved_help_path;
}

}  // namespace
}  // namespace yako::test
