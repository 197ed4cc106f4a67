// The line editor driven by scripted keys and clicks: the text it gives back,
// the line to go to, the cursor and the field it paints.
#include "console/lineedit.h"

#include <cstring>
#include <string>
#include <vector>

#include "console/frame.h"
#include "platform/console.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

// Each test queues keys and clicks with Play, runs one whole edit, then checks what came back and
// what the console shows. The script must be queued before the edit and must hold a key or click
// that ends it. Two states run through the cases: insert or overwrite, and whether editing has
// started. Until it has, a character typed on the first position replaces the whole text. Screen
// columns count from 1, the platform's cursor position from 0. The last tests call TrimSpace and
// ShowString directly.
constexpr int kLine = 5;    // the field's screen line in these tests
constexpr int kXbase = 39;  // its first text column

class LineEditTest : public ScreenTest {
 protected:
  // EditString takes no width argument, so inputwidth has to be set before the call. The width is
  // narrowed to int8_t, which keeps test values such as 100 and -5 intact but could not hold 128.
  stringinput Edit(const char* start, const char* orig, int width, int y = kLine,
                   int xbase = kXbase) {
    inputwidth = static_cast<int8_t>(width);
    return EditString(y, xbase, start, orig, 5, 2);
  }
};

struct EditCase {
  const char* what;
  const char* start;
  const char* orig;
  int width;
  std::vector<std::string> keys;
  std::string result;
  int nextline;
  // The code that ended the edit: 13 for Enter, 27 for Esc, and negative values for the arrow
  // keys.
  int lastchar;
};

// Many rows differ only in whether editing has started when a character arrives. Left, Ins and
// Backspace start it even where they move or delete nothing, but Home and Del do not. For insert
// in a field of 4: Right puts the cursor on B of ABC, X makes AXBC and fills the field, so Y
// overwrites B and gives AXYC.
const std::vector<EditCase> kEditCases = {
    {"typing at once replaces", "C:\\YAKO\\", "C:\\YAKO\\", 40, {"X", "Enter"}, "X", 6, 13},
    {"End then typing appends", "C:\\YAKO\\", "", 40, {"End", "X", "Enter"}, "C:\\YAKO\\X", 6, 13},
    {"Left then typing inserts in front", "C:\\YAKO\\", "", 40, {"Left", "X", "Enter"},
     "XC:\\YAKO\\", 6, 13},
    {"Ins then typing overwrites from the start", "C:\\YAKO\\", "", 40, {"Ins", "X", "Y", "Enter"},
     "XY\\YAKO\\", 6, 13},
    {"Home does not start editing", "C:\\YAKO\\", "", 40, {"Home", "X", "Enter"}, "X", 6, 13},
    {"a character typed at the end leaves input off", "C:\\YAKO\\", "", 40,
     {"End", "X", "Home", "Y", "Enter"}, "Y", 6, 13},
    {"Del at the end changes nothing", "ABC", "", 40, {"End", "Del", "Enter"}, "ABC", 6, 13},
    {"Del does not start editing", "ABC", "", 40, {"Del", "X", "Enter"}, "X", 6, 13},
    {"Del in the middle", "ABC", "", 40, {"Right", "Del", "Enter"}, "AC", 6, 13},
    {"Backspace at the start changes nothing but starts editing", "ABC", "", 40,
     {"Backspace", "X", "Enter"}, "XABC", 6, 13},
    {"Backspace in the middle", "ABC", "", 40, {"End", "Left", "Backspace", "Enter"}, "AC", 6, 13},
    {"full field: typing at once replaces", " 10", "", 3, {"5", "Enter"}, "5", 6, 13},
    {"full field: insert overwrites under the cursor", " 10", "", 3, {"Right", "5", "Enter"},
     " 50", 6, 13},
    {"insert shifts, then overwrites once full", "ABC", "", 4, {"Right", "X", "Y", "Enter"},
     "AXYC", 6, 13},
    {"nothing is typed beyond the width", "", "", 3, {"ABCD", "Enter"}, "ABC", 6, 13},
    {"overwrite at the end grows the text", "AB", "", 5, {"Ins", "End", "C", "Enter"}, "ABC", 6, 13},
    {"Ins twice is insert again", "ABC", "", 40, {"Ins", "Ins", "X", "Enter"}, "XABC", 6, 13},
    {"Right stops at the end", "AB", "", 40, {"Right", "Right", "Right", "X", "Enter"}, "ABX", 6, 13},
    {"Left stops at the start", "AB", "", 40, {"Left", "Left", "X", "Enter"}, "XAB", 6, 13},
    {"F2 while editing: restored, cursor at the start, typing inserts", "ABC", "XYZ", 40,
     {"End", "Backspace", "F2", "Q", "Enter"}, "QXYZ", 6, 13},
    {"F2 before editing: typing replaces the restored text", "ABC", "XYZ", 40,
     {"End", "F2", "Q", "Enter"}, "Q", 6, 13},
    {"Ctrl-U restores like F2", "ABC", "XYZ", 40, {"CtrlU", "Enter"}, "XYZ", 6, 13},
    {"Esc returns the edited text", "ABC", "", 40, {"End", "D", "Esc"}, "ABCD", 100, 27},
    {"trailing blanks are removed", "AB  ", "", 40, {"Enter"}, "AB", 6, 13},
    {"an all-blank value comes back empty", "   ", "", 40, {"Enter"}, "", 6, 13},
    {"Down goes to the next line", "AB", "", 40, {"Down"}, "AB", 6, -76},
    {"Up goes to the line above", "AB", "", 40, {"Up"}, "AB", 4, -84},
    {"letters come back upper-cased", "", "", 40, {"abc", "Enter"}, "ABC", 6, 13},
    {"codes 123 to 126 cannot be typed", "", "", 40, {"a{b|c}~", "Enter"}, "ABC", 6, 13},
    {"a Tab is text and survives the trim", "A", "", 40, {"End", "Tab", " ", "Enter"}, "A\t", 6, 13},
    {"keys without a meaning change nothing", "AB", "", 40,
     {"End", "F5", "PgUp", "PgDn", "F3", "C", "Enter"}, "ABC", 6, 13},
    {"F1 goes on with the edit", "AB", "", 40, {"F1", "F5", "End", "C", "Enter"}, "ABC", 6, 13},
};

TEST_F(LineEditTest, EditCasesGiveTheirTextLineAndLastCode) {
  for (const auto& c : kEditCases) {
    SCOPED_TRACE(c.what);
    platform::reset_console();
    Play(c.keys);
    const stringinput r = Edit(c.start, c.orig, c.width);
    EXPECT_EQ(std::string(r.string), c.result);
    EXPECT_EQ(r.nextline, c.nextline);
    EXPECT_EQ(r.lastchar, c.lastchar);
    // Every scripted key must have been read. A leftover means the edit ended early, and the key
    // would otherwise reach the next case.
    EXPECT_EQ(input.remaining(), 0u);
  }
}

TEST_F(LineEditTest, ClickOnAnotherLineEndsThereWithTheEditedText) {
  struct {
    int line;
    int nextline;
  } cases[] = {{10, 10}, {2, 2}, {1, 1}, {23, 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Play({"X", ClickAt(51, c.line)});
    const stringinput r = Edit("ABC", "", 40);
    EXPECT_EQ(std::string(r.string), "X");
    EXPECT_EQ(r.nextline, c.nextline);
    EXPECT_EQ(r.lastchar, 5);
  }
}

TEST_F(LineEditTest, ClickOnTheBottomLineLeavesOrRestoresByHalf) {
  // Left half (columns up to 39): leave, as Esc.
  Play({"End", "D", "@39,24"});
  stringinput r = Edit("ABC", "XYZ", 40);
  EXPECT_EQ(std::string(r.string), "ABCD");
  EXPECT_EQ(r.nextline, 100);
  EXPECT_EQ(r.lastchar, 5);

  // Right half from column 40: restore and go on; input still off, so typing replaces.
  Play({"End", "D", "@40,24", "Enter"});
  r = Edit("ABC", "XYZ", 40);
  EXPECT_EQ(std::string(r.string), "XYZ");
  EXPECT_EQ(r.nextline, 6);
  // The fourth cell held the typed D, so the blank there shows that restoring a shorter value also
  // wipes the old tail.
  EXPECT_EQ(Text(kXbase, kLine, 4), "XYZ ");

  // Typing after the restore tells the two states apart: Q alone means editing was off, whereas
  // QXYZ would mean it had started.
  Play({"@61,24", "Q", "Enter"});
  r = Edit("ABC", "XYZ", 40);
  EXPECT_EQ(std::string(r.string), "Q");
}

TEST_F(LineEditTest, RightClickAnywhereLeavesAsEsc) {
  // The click lands on the field's own text, where a left click would only move the cursor, so the
  // button alone decides.
  Play({"End", "D", RightClickAt(kXbase + 1, kLine)});
  const stringinput r = Edit("ABC", "", 40);
  EXPECT_EQ(std::string(r.string), "ABCD");
  EXPECT_EQ(r.nextline, 100);
  EXPECT_EQ(r.lastchar, 27);
}

TEST_F(LineEditTest, ClickOnTheFieldLineMovesTheCursorWithinTheText) {
  // The cursor goes to the column minus kXbase, held between 0 and the text length. Column 41
  // gives 2, so X goes in before C; column 6 gives 0; column 69 gives 30, cut to 4.
  struct {
    int col;
    const char* result;
  } cases[] = {
      {kXbase + 2, "ABXCD"},   // on the C: the cursor goes there, no editing starts
      {kXbase, "X"},           // on the first character: typing replaces
      {6, "X"},                // on the label: the start
      {kXbase + 30, "ABCDX"},  // beyond the text: its end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.col);
    Play({ClickAt(c.col, kLine), "X", "Enter"});
    const stringinput r = Edit("ABCD", "", 40);
    EXPECT_EQ(std::string(r.string), c.result);
    EXPECT_EQ(r.nextline, 6);
  }
}

TEST_F(LineEditTest, ClickOnLine25DoesNothing) {
  Play({"@11,25", "End", "X", "Enter"});
  const stringinput r = Edit("AB", "", 40);
  EXPECT_EQ(std::string(r.string), "ABX");
  EXPECT_EQ(r.nextline, 6);
}

// With width 3 the field takes five cells: a blank on 38, text on 39 to 41 and a blank on 42. The
// # signs on 37 and 43 show that nothing outside is painted.
TEST_F(LineEditTest, FieldIsPaintedFromTheLeadingBlankToTheBlankAfterAFullText) {
  FillLine(kLine);
  Play({"Esc"});
  Edit("AB", "", 3);
  EXPECT_EQ(Text(37, kLine, 7), "# AB  #");
  EXPECT_TRUE(ColorsAre(38, kLine, 5, kHiFg, kHiBg));
  EXPECT_TRUE(ColorsAre(37, kLine, 1, kNormal, 0));
  EXPECT_TRUE(ColorsAre(43, kLine, 1, kNormal, 0));
  // The cursor stands on the first character.
  EXPECT_EQ(platform::cursor_col(), kXbase - 1);
  EXPECT_EQ(platform::cursor_row(), kLine - 1);
}

TEST_F(LineEditTest, CursorFollowsEveryKey) {
  struct {
    std::vector<std::string> keys;
    // Cursor offset from the first text column, so 4 stands just after ABCD.
    int x;
  } cases[] = {
      {{"End"}, 4}, {{"End", "Left"}, 3}, {{"Right", "Right"}, 2}, {{"End", "Home"}, 0},
      {{"End", "Backspace"}, 3}, {{"Right", "Del"}, 1}, {{"X"}, 1}, {{"End", "X", "F2"}, 0},
      {{"Right", "Ins"}, 1}, {{"Right", "F5"}, 1}, {{"Right", "F1", "F5"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    Play(c.keys);
    // A second Play adds to the queue. Esc ends the edit without moving the cursor, so the
    // position checked is the one the last key left.
    Play({"Esc"});
    Edit("ABCD", "WXYZ", 10);
    EXPECT_EQ(platform::cursor_col(), kXbase - 1 + c.x);
    EXPECT_EQ(platform::cursor_row(), kLine - 1);
  }
}

TEST_F(LineEditTest, RepaintsShowTheWorkingTextAndBlankTheRest) {
  struct {
    std::vector<std::string> keys;
    std::string text;  // what the field shows from column 39
  } cases[] = {
      {{"X"}, "X"},
      {{"End", "Left", "Backspace"}, "ABCDF"},
      {{"Right", "Del"}, "ACDEF"},
      {{"Right", "Right", "X"}, "ABXCDEF"},
      {{"X", "F2"}, "QRS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FillLine(kLine);
    Play(c.keys);
    Play({"Esc"});
    // Set by hand because this test calls EditString directly instead of through Edit.
    inputwidth = 10;
    EditString(kLine, kXbase, "ABCDEF", "QRS", 0, 2);
    // Columns 38 to 49: the leading blank, ten places, the blank after them.
    EXPECT_EQ(Text(38, kLine, 12), " " + c.text + std::string(11 - c.text.size(), ' '));
    EXPECT_TRUE(ColorsAre(38, kLine, 12, kHiFg, kHiBg));
    EXPECT_EQ(Text(50, kLine, 1), "#");
  }
}

TEST_F(LineEditTest, TypedCharactersAfterHelpAreInTheFieldColours) {
  FillLine(kLine);
  // F5 is meant for the help pop-up and End for the editor. Were End lost to the pop-up, C would
  // replace AB instead of making ABC.
  Play({"F1", "F5", "End", "C", "Esc"});
  Edit("AB", "", 10);
  EXPECT_EQ(Text(kXbase, kLine, 3), "ABC");
  EXPECT_TRUE(ColorsAre(kXbase + 2, kLine, 1, kHiFg, kHiBg));
}

TEST_F(LineEditTest, FieldEndingJustBeforeColumn80WritesBlanksAndLeavesColumn80) {
  FillLine(kLine);
  Play({"Esc"});
  // Text takes columns 60 to 78 and the closing blank 79, so with the leading blank on 59 there
  // are 21 painted cells.
  Edit("AB", "", 19, kLine, 60);  // last cell 79
  EXPECT_EQ(Text(59, kLine, 22), " AB                  #");
  EXPECT_TRUE(ColorsAre(59, kLine, 21, kHiFg, kHiBg));
  EXPECT_TRUE(ColorsAre(80, kLine, 1, kNormal, 0));
}

TEST_F(LineEditTest, FieldReachingColumn80ClearsToTheEndAndNeverWrapsOrOverruns) {
  FillLine(kLine);
  // The next line is filled too, so that a write wrapping past column 80 would show there.
  FillLine(kLine + 1);
  Play({std::string(30, 'Z'), "Esc"});
  const stringinput r = Edit("", "", 25, kLine, 60);  // 25 would reach column 85
  // What fits before the blank on column 80: 20 characters.
  EXPECT_EQ(std::string(r.string), std::string(20, 'Z'));
  EXPECT_EQ(Text(58, kLine, 23), "# " + std::string(20, 'Z') + " ");
  EXPECT_TRUE(ColorsAre(59, kLine, 22, kHiFg, kHiBg));
  EXPECT_EQ(Line(kLine + 1), std::string(80, '#'));
  // Counted from 0, this is column 80: after 20 characters the cursor rests on the closing blank.
  EXPECT_EQ(platform::cursor_col(), 79);
  EXPECT_EQ(platform::cursor_row(), kLine - 1);
}

TEST_F(LineEditTest, WidthAbove45IsTakenAs45AndBelow1As1) {
  FillLine(kLine);
  // More characters than the limit, so the length that comes back is the width really used.
  Play({std::string(50, 'W'), "Enter"});
  stringinput r = Edit("", "", 100, kLine, 10);
  EXPECT_EQ(std::string(r.string), std::string(45, 'W'));
  EXPECT_TRUE(ColorsAre(9, kLine, 47, kHiFg, kHiBg));  // columns 9 to 55
  EXPECT_EQ(Text(56, kLine, 1), "#");

  for (int width : {0, -5}) {
    SCOPED_TRACE(width);
    Play({"AB", "Enter"});
    r = Edit("", "", width);
    EXPECT_EQ(std::string(r.string), "A");
  }
}

TEST_F(LineEditTest, ValueLongerThanTheFieldIsShownCutAndKeptWholeUntilChanged) {
  FillLine(kLine);
  // Nothing changes it (the typed 9 finds the field full): it comes back whole.
  Play({"End", "9", "Enter"});
  stringinput r = Edit("12345", "", 3);
  EXPECT_EQ(std::string(r.string), "12345");
  EXPECT_EQ(Text(38, kLine, 6), " 123 #");

  // A change makes the text what the field shows.
  Play({"End", "Backspace", "Enter"});
  // The cut comes before the change: 12345 becomes 123, and Backspace at its end leaves 12, not
  // 1234.
  r = Edit("12345", "", 3);
  EXPECT_EQ(std::string(r.string), "12");
  Play({"7", "Enter"});
  r = Edit("12345", "", 3);
  EXPECT_EQ(std::string(r.string), "7");

  // The old value from F2 is shown cut the same way, and kept whole until changed.
  Play({"F2", "End", "9", "Enter"});
  r = Edit("1", "98765", 3);
  EXPECT_EQ(std::string(r.string), "98765");
  Play({"F2", "Del", "Enter"});
  // Del works on the cut value: 98765 becomes 987, and losing its first character leaves 87.
  r = Edit("1", "98765", 3);
  EXPECT_EQ(std::string(r.string), "87");

  // Longer than any field: the working text holds at most 45 characters.
  const std::string longer(60, 'L');
  Play({"End", "M", "Enter"});
  r = Edit(longer.c_str(), longer.c_str(), 45, kLine, 10);
  EXPECT_EQ(std::string(r.string), std::string(45, 'L'));
}

TEST_F(LineEditTest, EachCallStartsAfreshWithInsertOnAndInputOff) {
  Play({"Ins", "Enter"});
  Edit("ABC", "", 40);
  // The previous call turned insert off and started editing; this one starts over.
  Play({"X", "Enter"});
  stringinput r = Edit("ABC", "", 40);
  EXPECT_EQ(std::string(r.string), "X");
  // Right moves past A, so X must go in before B. AXC would mean that overwrite had survived from
  // the first call.
  Play({"Right", "X", "Enter"});
  r = Edit("ABC", "", 40);
  EXPECT_EQ(std::string(r.string), "AXBC");
}

TEST(TrimSpace, RemovesTrailingBlanksOnly) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"AB  ", "AB"}, {"   ", ""}, {"", ""}, {" A B ", " A B"}, {"A\t", "A\t"},
               {"A\t ", "A\t"}};
  for (const auto& c : cases) {
    // TrimSpace shortens the text in place, so each literal is copied into a writable buffer
    // first.
    char buf[16];
    std::strcpy(buf, c.in);
    // Compares addresses, not text: the function returns the very buffer it was given.
    EXPECT_EQ(TrimSpace(buf), buf);
    EXPECT_STREQ(buf, c.out);
  }
}

class ShowStringTest : public ScreenTest {};

TEST_F(ShowStringTest, RepaintsFromTheIndexInTheCurrentColoursAndPutsTheCursorThere) {
  FillLine(kLine);
  // ShowString takes its width from here: six text cells, 39 to 44, and the blank on 45. Starting
  // at index 2, it leaves columns 39 and 40 alone and paints the five cells from 41.
  inputwidth = 6;
  HighlightColors();
  ShowString(kXbase, kLine, "ABCD", 2);
  EXPECT_EQ(Text(kXbase, kLine, 8), "##CD   #");
  EXPECT_TRUE(ColorsAre(kXbase + 2, kLine, 5, kHiFg, kHiBg));
  EXPECT_EQ(platform::cursor_col(), kXbase - 1 + 2);
  EXPECT_EQ(platform::cursor_row(), kLine - 1);
}

}  // namespace
}  // namespace yako::test
