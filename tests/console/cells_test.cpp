// The value cells drawn alone: each form of the switch cells, the yes/no and
// colour cells, and right-justified numbers.
#include "console/cells.h"

#include <climits>
#include <cstring>
#include <string>

#include "console/frame.h"
#include "platform/console.h"
#include "store/image.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

// Columns count from 1: the letter, its dot and a blank take 1 to 3, the label 4 to 38, and the
// value starts at 39.
constexpr int kValueColumn = 39;  // label length of " Use YAKO Lite? ..." (35) + 4

// Draws single rows of the switches screen through the same call for every test, on the console
// the base class provides.
class CellsTest : public ScreenTest {
 protected:
  // Draws row `row` of the switches table with its own switch, as the screen does.
  void Draw(int row, int sel) {
    DisplayYesNo(row + 3, row, switches[prompt3[row].field], sel, prompt3);
  }
};

// One value of one row with the cell it must give. The length of the text is also the width whose
// colours are checked, so its padding blanks matter.
struct CellCase {
  const char* what;
  int row;
  int value;  // of the row's switch
  int lite;   // switch 0, for rows B and C
  std::string text;
  // Foreground when another row is highlighted; on the highlighted line the highlight pair is
  // expected instead.
  int plain_fg;
};

// Rows count from 0, so B is 1, J is 9 and L is 11. Row B shows value 0 as the letter A, while row
// C shows its value plus one: 7 gives 8, and -128 gives -127.
const CellCase kCellCases[] = {
    {"A yes", 0, 1, 1, " Yes ", 10},
    {"A no", 0, 0, 0, " No  ", 12},
    {"B first letter", 1, 0, 1, " A  ", kNormal},
    {"B last letter", 1, 9, 1, " J  ", kNormal},
    {"B without YAKO Lite", 1, 3, 0, " n/a ", kNormal},
    {"C first number", 2, 0, 1, " 1  ", kNormal},
    {"C last number", 2, 7, 1, " 8  ", kNormal},
    {"C without YAKO Lite", 2, 7, 0, " n/a ", kNormal},
    {"D yes", 3, 1, 0, " Yes ", 10},
    {"D no", 3, 0, 0, " No  ", 12},
    {"D out of range is yes", 3, 5, 0, " Yes ", 10},
    {"F default", 5, 0, 0, " Default ", kNormal},
    {"F custom", 5, 1, 0, " Custom  ", kNormal},
    {"J method 0", 9, 0, 0, " SL's ALT-A flag set   ", kNormal},
    {"J method 1", 9, 1, 0, " Scroll Lock Key set   ", kNormal},
    {"J method 2", 9, 2, 0, " ALT-A or Scroll Lock  ", kNormal},
    {"J method 3", 9, 3, 0, " ALT-A and Scroll Lock ", kNormal},
    {"L no", 11, 0, 0, " No  ", 12},
    // Values outside their table show as numbers in the cell's width.
    {"J method 4", 9, 4, 0, " 4                     ", kNormal},
    {"J method -1", 9, -1, 0, " -1                    ", kNormal},
    {"B letter 10", 1, 10, 1, " 10  ", kNormal},
    {"B letter -3", 1, -3, 1, " -3  ", kNormal},
    {"C number 8 shows room 9", 2, 8, 1, " 9   ", kNormal},
    {"C number -128", 2, -128, 1, " -127", kNormal},
};

TEST_F(CellsTest, EachFormOnAPlainAndOnTheHighlightedLine) {
  for (const auto& c : kCellCases) {
    for (bool highlighted : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (highlighted ? " highlighted" : " plain"));
      const int line = c.row + 3;
      // Filling the line first makes leftovers visible: the column before the cell must keep its
      // "#", and all from the cell's end on must have been cleared.
      FillLine(line);
      // Switch 0 is set before the row's own switch. For row A both are the same element and the
      // second write counts, which is why its cases give lite and value alike.
      switches[0] = static_cast<int8_t>(c.lite);
      switches[prompt3[c.row].field] = static_cast<int8_t>(c.value);
      // The plain case highlights the next row instead; the remainder by 12 takes row 11 back to
      // row 0, so the selection stays within the twelve rows and never equals the drawn one.
      Draw(c.row, highlighted ? c.row : (c.row + 1) % 12);
      const int len = static_cast<int>(c.text.size());
      EXPECT_EQ(Text(kValueColumn - 1, line, 1), "#");
      EXPECT_EQ(Text(kValueColumn, line, len), c.text);
      if (highlighted)
        EXPECT_TRUE(ColorsAre(kValueColumn, line, len, kHiFg, kHiBg));
      else
        EXPECT_TRUE(ColorsAre(kValueColumn, line, len, c.plain_fg, 0));
      EXPECT_TRUE(BlankFrom(kValueColumn + len, line));
      // Drawing never changes the stored value.
      EXPECT_EQ(switches[prompt3[c.row].field], static_cast<int8_t>(c.value));
    }
  }
}

TEST_F(CellsTest, RowAShowsOrHidesRowsBAndCInTheSameRedraw) {
  for (int line : {3, 4, 5}) FillLine(line);
  switches[0] = 0;
  switches[1] = 1;
  switches[2] = 2;
  Draw(0, 0);
  EXPECT_EQ(Text(kValueColumn, 3, 5), " No  ");
  EXPECT_TRUE(ColorsAre(kValueColumn, 3, 5, kHiFg, kHiBg));
  for (int line : {4, 5}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Text(kValueColumn, line, 5), " n/a ");
    EXPECT_TRUE(ColorsAre(kValueColumn, line, 5, kNormal, 0));
    EXPECT_TRUE(BlankFrom(kValueColumn + 5, line));
  }

  // YAKO Lite on, with row B highlighted: B in the highlight, A and C plain.
  switches[0] = 1;
  // Row A is redrawn while B holds the selection, so the one call has to give each of the three
  // lines its own colours.
  Draw(0, 1);
  EXPECT_EQ(Text(kValueColumn, 3, 5), " Yes ");
  EXPECT_TRUE(ColorsAre(kValueColumn, 3, 5, 10, 0));
  // The cursor ends after row A's own cell, where the screen parks it.
  EXPECT_EQ(platform::cursor_col(), kValueColumn + 5 - 1);
  EXPECT_EQ(platform::cursor_row(), 3 - 1);
  EXPECT_EQ(Text(kValueColumn, 4, 4), " B  ");
  EXPECT_TRUE(ColorsAre(kValueColumn, 4, 4, kHiFg, kHiBg));
  // The letter cell is four wide and n/a was five, so the check starts at column 43, where the
  // last cell of n/a stood.
  EXPECT_TRUE(BlankFrom(kValueColumn + 4, 4));
  EXPECT_EQ(Text(kValueColumn, 5, 4), " 3  ");
  EXPECT_TRUE(ColorsAre(kValueColumn, 5, 4, kNormal, 0));
  EXPECT_TRUE(BlankFrom(kValueColumn + 5, 5));

  // Off again with row C highlighted: its n/a is in the highlight.
  switches[0] = 0;
  Draw(0, 2);
  EXPECT_EQ(Text(kValueColumn, 5, 5), " n/a ");
  EXPECT_TRUE(ColorsAre(kValueColumn, 5, 5, kHiFg, kHiBg));
  EXPECT_TRUE(ColorsAre(kValueColumn, 4, 5, kNormal, 0));
  EXPECT_TRUE(ColorsAre(kValueColumn, 3, 5, 12, 0));
}

// The label fills columns 1 to 38 and method 0 takes 23 cells, up to column 61. Drawing the value
// must leave the label alone and clear the old fill from 62 on.
TEST_F(CellsTest, LabelsStayAndTheLineIsClearedAfterAShorterValue) {
  FillLine(12);
  DisplayOption(12, &prompt3[9], 'J');
  switches[9] = 0;
  Draw(9, 9);
  EXPECT_EQ(Text(1, 12, 61), "J.  Sysop Available Method ........... SL's ALT-A flag set   ");
  EXPECT_TRUE(BlankFrom(62, 12));
}

// This cell has no position or highlight of its own: it draws at the cursor, and when selected in
// the colours already set. Unselected, it picks 10 for yes and 12 for no.
TEST_F(CellsTest, YesNoCellAtTheCursor) {
  struct {
    int sw;
    int8_t selected;
    const char* text;
    int fg;
    int bg;
  } cases[] = {
      {1, 0, " Yes ", 10, 0}, {0, 0, " No  ", 12, 0}, {7, 0, " Yes ", 10, 0},
      {1, 1, " Yes ", kHiFg, kHiBg}, {0, 1, " No  ", kHiFg, kHiBg},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.selected)
      HighlightColors();
    else
      PlainColors();
    platform::gotoxy(20, 7);
    // The value comes back unchanged and is not reduced to 0 or 1: 7 is shown as Yes and returned
    // as 7.
    EXPECT_EQ(DisplayYesNo2(c.sw, c.selected), c.sw);
    EXPECT_EQ(Text(20, 7, 5), c.text);
    EXPECT_TRUE(ColorsAre(20, 7, 5, c.fg, c.bg));
  }
}

// Black on the black background could not be seen, so colour 0 is expected in 8, dark grey; the
// others appear in their own number.
TEST_F(CellsTest, ColourNamesInTheirOwnColourBlackInDarkGrey) {
  const char* names[16] = {"(Black)", "Blue",   "Green",    "Cyan",    "Red",    "Magenta",
                           "Brown",   "Lt Gray", "Dk Gray", "Lt Blue", "Lt Green", "Lt Cyan",
                           "Lt Red",  "Lt Magenta", "Yellow", "White"};
  for (int clr = 0; clr < 16; ++clr) {
    SCOPED_TRACE(clr);
    PlainColors();
    platform::gotoxy(30, 8);
    DisplayColors2(0, clr);
    std::string name = names[clr];
    // One blank, then the name padded to 11, gives 12 cells for each colour: Blue has 4 letters
    // and 7 blanks after it.
    EXPECT_EQ(Text(30, 8, 12), " " + name + std::string(11 - name.size(), ' '));
    EXPECT_TRUE(ColorsAre(30, 8, 12, clr == 0 ? 8 : clr, 0));
  }
}

// On the highlight the name no longer takes its own colour, and colour 0 reads Black without its
// brackets.
TEST_F(CellsTest, SelectedColourNameIsInTheCallersColoursAndBlackIsBlack) {
  struct {
    int clr;
    const char* text;
  } cases[] = {{0, " Black      "}, {4, " Red        "}, {13, " Lt Magenta "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clr);
    HighlightColors();
    platform::gotoxy(30, 8);
    DisplayColors2(1, c.clr);
    EXPECT_EQ(Text(30, 8, 12), c.text);
    EXPECT_TRUE(ColorsAre(30, 8, 12, kHiFg, kHiBg));
  }
}

// Numbers with no name are padded to the same twelve cells. The 13th column must keep its "#",
// since this cell, unlike the switch cells, does not clear the rest of the line.
TEST_F(CellsTest, ColourOutsideTheTableShowsItsNumberInTwelveCells) {
  struct {
    int clr;
    int8_t selected;
    const char* text;
    int fg;
    int bg;
  } cases[] = {{16, 0, " 16         ", kNormal, 0},
               {-1, 0, " -1         ", kNormal, 0},
               {200, 1, " 200        ", kHiFg, kHiBg}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clr);
    FillLine(8);
    if (c.selected)
      HighlightColors();
    else
      PlainColors();
    platform::gotoxy(30, 8);
    DisplayColors2(c.selected, c.clr);
    EXPECT_EQ(Text(30, 8, 13), std::string(c.text) + "#");
    EXPECT_TRUE(ColorsAre(30, 8, 12, c.fg, c.bg));
  }
}

// The width is a minimum: 1000 in width 3 keeps all its digits, and a width of 0 or -2 adds no
// blanks. A minus sign counts as a cell, so -5 in width 3 gets one blank. Base 1 gives decimal
// digits.
TEST(RightJustInt, RightAlignsInTheWidthOrGivesTheDigitsAlone) {
  struct {
    int num;
    int base;
    int width;
    const char* text;
  } cases[] = {
      {5, 10, 3, "  5"},     {100, 10, 3, "100"},  {0, 10, 3, "  0"},
      {255, 10, 3, "255"},   {-5, 10, 3, " -5"},   {42, 10, 9, "       42"},
      {1000, 10, 3, "1000"}, {-100, 10, 3, "-100"}, {5, 10, 0, "5"},
      {5, 10, -2, "5"},      {255, 16, 4, "  ff"},  {5, 2, 4, " 101"},
      {35, 36, 2, " z"},     {12, 1, 3, " 12"},     {INT_MIN, 10, 3, "-2147483648"},
      {INT_MAX, 10, 11, " 2147483647"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    char dest[16];
    // The fill shows any byte written past the terminating zero. The longest results have 11
    // characters, so 12 of the 16 bytes are used at most.
    std::memset(dest, '@', sizeof dest);
    EXPECT_EQ(RightJustInt(dest, c.num, c.base, c.width), 0);
    EXPECT_STREQ(dest, c.text);
    // Nothing is written after the terminating zero.
    const size_t end = std::strlen(c.text) + 1;
    for (size_t i = end; i < sizeof dest; ++i) EXPECT_EQ(dest[i], '@') << i;
  }
}

}  // namespace
}  // namespace yako::test
