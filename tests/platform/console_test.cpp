// The 80x25 cell model and its conio-style calls: window, cursor relative to
// the window, wrap and scroll inside the window, line ends, clearing,
// saving and restoring rectangles, and the focus the terminal's cursor
// stands on.
#include "platform/console.h"

#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness.h"

namespace yako::test {
namespace {

// Drives the text console model through its conio-style calls and compares the resulting cells,
// colours, cursor and focus with values worked out by hand. The model is global state inside
// platform, so the fixture resets it before a test runs; tests that skip FillScreen count on that
// reset for a full-screen window with the cursor at its top left. The usual path is to fill the
// screen with letters, narrow the window, write, then read the screen back past the window's edges
// to catch spills. Coordinates are 1-based in the conio calls, in Text and in set_focus, but
// 0-based in cursor_col, cursor_row, screen_cell and the focus getters.
class ConsoleModelTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::reset_console(); }

  // Fills the whole screen with one letter per line ('a' on line 1, ...) in
  // light grey on black, so that every cell a call touches shows.
  static void FillScreen() {
    // Widens the window to the whole screen and homes the cursor; a test that needs a smaller
    // window must set it after this call.
    platform::window(1, 1, 80, 25);
    for (int line = 1; line <= 25; ++line)
      for (int col = 1; col <= 80; ++col) {
        uint8_t cell[2] = {static_cast<uint8_t>('a' + line - 1), 0x07};
        platform::puttext(col, line, col, line, cell);
      }
  }
};

TEST_F(ConsoleModelTest, OutputWrapsAtTheWindowEdgeAndStaysInsideIt) {
  FillScreen();
  platform::window(11, 5, 15, 8);  // five columns, four lines
  platform::textattr(0x1E);
  platform::cputs("1234567");
  EXPECT_EQ(Text(10, 5, 7), "e12345e");
  EXPECT_EQ(Text(10, 6, 7), "f67fff" "f");
  EXPECT_TRUE(ColorsAre(11, 5, 5, 14, 1));
  EXPECT_EQ(platform::wherex(), 3);
  EXPECT_EQ(platform::wherey(), 2);
  EXPECT_EQ(platform::stray_writes(), 0u);
}

TEST_F(ConsoleModelTest, LineFeedKeepsTheColumnAndCarriageReturnGoesToTheWindowStart) {
  FillScreen();
  platform::window(11, 5, 20, 8);
  platform::gotoxy(4, 1);
  // From window column 4, A and B land on screen columns 14 and 15. The line feed goes down with
  // the column still 6, so C lands on screen column 16. The carriage return goes to column 11,
  // where E replaces D after the backspace.
  platform::cputs("AB\nC\rD\bE");
  EXPECT_EQ(Text(11, 5, 6), "eeeABe");
  EXPECT_EQ(Text(11, 6, 7), "EffffCf");  // C below B's right neighbour; D then E over it
  EXPECT_EQ(platform::wherex(), 1 + 1);
  EXPECT_EQ(platform::wherey(), 2);
  // A backspace at the window's first column stays there; the bell writes nothing.
  platform::cputs("\r\b\aZ");
  EXPECT_EQ(Text(11, 6, 1), "Z");
}

TEST_F(ConsoleModelTest, PastTheBottomTheWindowAloneScrollsUp) {
  FillScreen();
  platform::window(11, 5, 15, 7);
  platform::textattr(0x20);
  platform::gotoxy(1, 3);
  platform::cputs("XY\n");
  // Lines 6 and 7 moved up one; the new bottom line is blank in the current colours.
  EXPECT_EQ(Text(10, 5, 7), "efffffe");
  EXPECT_EQ(Text(10, 6, 7), "fXYgggf");
  EXPECT_EQ(Text(10, 7, 7), "g     g");
  EXPECT_TRUE(ColorsAre(11, 7, 5, 0, 2));
  EXPECT_EQ(Text(1, 8, 80), std::string(80, 'h'));
  EXPECT_EQ(Text(1, 4, 80), std::string(80, 'd'));
  // A scroll moves the text and not the cursor, which keeps both the bottom line and the column
  // after Y.
  EXPECT_EQ(platform::wherey(), 3);
  EXPECT_EQ(platform::wherex(), 3);
}

TEST_F(ConsoleModelTest, WritingTheLastCellOfTheWindowScrollsAtOnce) {
  FillScreen();
  platform::window(1, 1, 80, 25);
  platform::gotoxy(80, 25);
  platform::putch('Q');
  EXPECT_EQ(Text(80, 24, 1), "Q");
  EXPECT_EQ(Text(1, 25, 80), std::string(80, ' '));
  EXPECT_EQ(Text(1, 1, 1), "b");
  EXPECT_EQ(platform::wherex(), 1);
  EXPECT_EQ(platform::wherey(), 25);
  EXPECT_EQ(platform::stray_writes(), 0u);
}

TEST_F(ConsoleModelTest, ClearToEndOfLineStopsAtTheWindowEdgeInTheCurrentColours) {
  FillScreen();
  platform::window(11, 5, 20, 8);
  platform::textattr(0x4F);
  platform::gotoxy(6, 2);
  // Window column 6 is screen column 16, so columns 16 to 20 are blanked. Column 21 lies outside
  // the window and keeps both its letter and its light grey.
  platform::clreol();
  EXPECT_EQ(Text(10, 6, 12), "ffffff     f");
  EXPECT_TRUE(ColorsAre(16, 6, 5, 15, 4));
  EXPECT_EQ(Fg(21, 6), 7);
  EXPECT_EQ(platform::wherex(), 6);  // the cursor stays
  EXPECT_EQ(platform::wherey(), 2);
}

TEST_F(ConsoleModelTest, ClearScreenClearsTheWindowOnlyAndHomesTheCursor) {
  FillScreen();
  platform::window(11, 5, 20, 8);
  platform::textattr(0x30);
  platform::gotoxy(5, 3);
  platform::clrscr();
  for (int line = 5; line <= 8; ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Text(10, line, 12), std::string(1, 'a' + line - 1) + std::string(10, ' ') +
                                      std::string(1, 'a' + line - 1));
    EXPECT_TRUE(ColorsAre(11, line, 10, 0, 3));
  }
  EXPECT_EQ(Text(11, 4, 10), std::string(10, 'd'));
  EXPECT_EQ(Text(11, 9, 10), std::string(10, 'i'));
  EXPECT_EQ(platform::wherex(), 1);
  EXPECT_EQ(platform::wherey(), 1);
  EXPECT_EQ(platform::cursor_col(), 10);
  EXPECT_EQ(platform::cursor_row(), 4);
}

TEST_F(ConsoleModelTest, CursorIsRelativeToTheWindowAndOutOfRangeMovesAreIgnored) {
  platform::window(11, 5, 20, 8);
  platform::gotoxy(3, 2);
  EXPECT_EQ(platform::cursor_col(), 12);
  EXPECT_EQ(platform::cursor_row(), 5);
  // The window is 10 columns by 4 lines, so these positions lie one step past its four edges. They
  // must be dropped, not clamped: clamping (11, 1) would give column 10 instead of leaving 3.
  for (const auto& xy : std::vector<std::pair<int, int>>{{0, 1}, {11, 1}, {1, 0}, {1, 5}}) {
    platform::gotoxy(xy.first, xy.second);
    EXPECT_EQ(platform::wherex(), 3);
    EXPECT_EQ(platform::wherey(), 2);
  }
  platform::text_info ti;
  platform::gettextinfo(&ti);
  EXPECT_EQ(ti.winleft, 11);
  EXPECT_EQ(ti.wintop, 5);
  EXPECT_EQ(ti.winright, 20);
  EXPECT_EQ(ti.winbottom, 8);
  EXPECT_EQ(ti.curx, 3);
  EXPECT_EQ(ti.cury, 2);
}

TEST_F(ConsoleModelTest, AWindowOffTheScreenIsIgnoredAndAGoodOneHomesTheCursor) {
  platform::window(11, 5, 20, 8);
  platform::gotoxy(3, 2);
  for (const auto& w : std::vector<std::vector<int>>{
           {0, 1, 80, 25}, {1, 1, 81, 25}, {1, 1, 80, 26}, {20, 1, 10, 25}, {1, 9, 80, 8}}) {
    // A refused window must change nothing at all. {1, 1, 81, 25} has a valid left edge, yet
    // winleft stays 11 and the cursor is not homed.
    platform::window(w[0], w[1], w[2], w[3]);
    platform::text_info ti;
    platform::gettextinfo(&ti);
    EXPECT_EQ(ti.winleft, 11);
    EXPECT_EQ(ti.winbottom, 8);
    EXPECT_EQ(ti.curx, 3);
  }
  platform::window(1, 3, 80, 23);
  EXPECT_EQ(platform::wherex(), 1);
  EXPECT_EQ(platform::wherey(), 1);
  EXPECT_EQ(platform::cursor_row(), 2);
}

TEST_F(ConsoleModelTest, ColoursSetForegroundAndBackgroundApart) {
  platform::textattr(0x07);
  platform::textbackground(4);
  platform::textcolor(14);
  platform::putch('x');
  EXPECT_EQ(Fg(1, 1), 14);
  EXPECT_EQ(Bg(1, 1), 4);
  // Replaces the foreground alone: the attribute goes from 0x4E to 0x42, and the red background
  // set earlier carries over to the next character.
  platform::textcolor(2);
  platform::putch('y');
  EXPECT_EQ(Fg(2, 1), 2);
  EXPECT_EQ(Bg(2, 1), 4);
}

TEST_F(ConsoleModelTest, ControlBytesOtherThanLineEndsAreGlyphs) {
  // A tab takes a single cell and does not jump to a tab stop, and Esc starts no sequence, so
  // three bytes move the cursor from column 1 to 4.
  platform::cputs("\x01\t\x1b");
  EXPECT_EQ(platform::screen_cell(0, 0).ch, 1);
  EXPECT_EQ(platform::screen_cell(1, 0).ch, 9);
  EXPECT_EQ(platform::screen_cell(2, 0).ch, 27);
  EXPECT_EQ(platform::wherex(), 4);
}

TEST_F(ConsoleModelTest, SavedRectangleComesBackCellForCellAndBadRectanglesAreRefused) {
  FillScreen();
  platform::textattr(0x5A);
  platform::window(1, 1, 80, 25);
  platform::gotoxy(3, 4);
  platform::cputs("ZZ");
  std::vector<uint8_t> saved(2 * 4 * 3, 0);
  ASSERT_EQ(platform::gettext(2, 3, 5, 5, saved.data()), 1);
  EXPECT_EQ(saved[0], 'c');
  EXPECT_EQ(saved[1], 0x07);
  EXPECT_EQ(saved[2 * 5], 'Z');  // line 4, column 3
  EXPECT_EQ(saved[2 * 5 + 1], 0x5A);
  // Wipes exactly the saved rectangle, so what is read afterwards must come from the buffer. The
  // window stays this small during puttext, which shows that its rectangle is in screen
  // coordinates and not relative to the window.
  platform::window(2, 3, 5, 5);
  platform::textattr(0x00);
  platform::clrscr();
  ASSERT_EQ(platform::puttext(2, 3, 5, 5, saved.data()), 1);
  EXPECT_EQ(Text(1, 4, 6), "ddZZdd");
  EXPECT_EQ(Fg(3, 4), 10);
  EXPECT_EQ(Bg(3, 4), 5);
  EXPECT_EQ(Fg(2, 4), 7);

  const uint8_t cell[2] = {'!', 0x07};
  EXPECT_EQ(platform::puttext(0, 1, 1, 1, cell), 0);
  EXPECT_EQ(platform::puttext(80, 25, 81, 25, cell), 0);
  EXPECT_EQ(platform::puttext(5, 5, 4, 5, cell), 0);
  uint8_t out[2] = {0, 0};
  EXPECT_EQ(platform::gettext(1, 26, 1, 26, out), 0);
  EXPECT_EQ(platform::stray_writes(), 0u);
}

// --- The focus --------------------------------------------------------------

// The focus as the backends see it, 0-based column and row.
std::pair<int, int> FocusCell() { return {platform::focus_col(), platform::focus_row()}; }

TEST_F(ConsoleModelTest, FocusFollowsTheCursorUntilPinnedAndChangesNoCell) {
  platform::window(11, 5, 20, 8);
  platform::gotoxy(3, 2);
  EXPECT_EQ(FocusCell(), std::make_pair(12, 5));
  const uint64_t version = platform::screen_version();
  platform::set_focus(40, 6);
  platform::gotoxy(1, 1);
  platform::cputs("text");
  EXPECT_EQ(FocusCell(), std::make_pair(39, 5));
  // Read after the text was written, since writing raises the version. The focus calls that follow
  // must leave this number as it is.
  const uint64_t written = platform::screen_version();
  EXPECT_GT(written, version);
  platform::focus_follows_cursor();
  EXPECT_EQ(FocusCell(), std::make_pair(platform::cursor_col(), platform::cursor_row()));
  platform::set_focus(1, 25);
  EXPECT_EQ(FocusCell(), std::make_pair(0, 24));
  EXPECT_EQ(platform::screen_version(), written);
}

TEST_F(ConsoleModelTest, AFocusOffTheScreenIsIgnored) {
  platform::set_focus(5, 7);
  for (const auto& cell : std::vector<std::pair<int, int>>{{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-3, -3}}) {
    platform::set_focus(cell.first, cell.second);
    EXPECT_EQ(FocusCell(), std::make_pair(4, 6)) << cell.first << "," << cell.second;
  }
}

TEST_F(ConsoleModelTest, FocusComesBackAsItWasTakenAndResetFollowsTheCursor) {
  platform::set_focus(30, 10);
  const platform::Focus pinned = platform::current_focus();
  platform::focus_follows_cursor();
  // This value has to record that the focus follows the cursor, not merely the cell it was on.
  // Once restored, the focus must move along with the next gotoxy.
  const platform::Focus following = platform::current_focus();
  platform::set_focus(2, 2);
  platform::restore_focus(pinned);
  EXPECT_EQ(FocusCell(), std::make_pair(29, 9));
  platform::restore_focus(following);
  platform::gotoxy(7, 3);
  EXPECT_EQ(FocusCell(), std::make_pair(6, 2));
  platform::set_focus(30, 10);
  platform::reset_console();
  EXPECT_EQ(FocusCell(), std::make_pair(0, 0));
  // After the reset a focus pinned to the corner would also read (0, 0); moving the cursor tells
  // the two apart.
  platform::gotoxy(4, 4);
  EXPECT_EQ(FocusCell(), std::make_pair(3, 3));
}

}  // namespace
}  // namespace yako::test
