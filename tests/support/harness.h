// Drives the program's screens through the scripted backend and reads the
// 80x25 cells back. Columns and lines are counted from 1, as on the screen,
// everywhere in this header: in what is read back and in the scripts.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scripted.h"

namespace yako::test {

// A colour chart that gives every entry the editor uses its own colour, none
// of them one of the fixed colours (10, 12, 8, 13, 14).
inline constexpr uint8_t kTestChart[12] = {2, 7, 15, 1, 2, 2, 11, 2, 9, 2, 3, 6};
enum : int {
  kNormal = 7,       // entry 1
  kHiFg = 15,        // entry 2
  kHiBg = 1,         // entry 3
  kTitle = 11,       // entry 6
  kMenuTitle = 9,    // entry 8
  kMenuVersion = 3,  // entry 10
  kLetter = 6,       // entry 11
};

// The characters of `len` cells from (col, line).
std::string Text(int col, int line, int len);
// The whole line, 80 characters.
std::string Line(int line);
int Fg(int col, int line);
int Bg(int col, int line);
// True when every cell from col to col + len - 1 has this foreground and background.
bool ColorsAre(int col, int line, int len, int fg, int bg);
// True when the line is blanks on black from col to the end.
bool BlankFrom(int col, int line);
// Fills the whole line with '#' in the plain colours, so that the cells a
// drawing leaves alone show.
void FillLine(int line);

// The row whose line (firstLine + row) has a cell in the highlight colours
// (chart entry 2 on entry 3) from `column` to the end: -1 when none has,
// -2 when several have.
int HighlightedRow(int rows, int column, int firstLine = 3);

// A script of keys and clicks, one step a string:
//   a key name of platform::key_sequence ("Enter", "Down", "F2", "CtrlU", ...)
//                 that key, as the terminal sends it;
//   "@col,line"   a left click on that cell (a press and a release),
//   "R@col,line"  a right click, column and line counted from 1;
//   anything else its characters typed one by one, each its own burst.
using Steps = std::vector<std::string>;
void Play(platform::ScriptedBackend& input, const Steps& steps);
// The step of a left or right click on a cell known only as numbers.
std::string ClickAt(int col, int line);
std::string RightClickAt(int col, int line);

// The title line of entry n of the help file the build made (read with a
// reader of its own, not the viewer's), or empty when there is none.
std::string BuiltHelpTitle(int n);

// A scripted input that keeps screen line 4 each time the program renders
// (before it waits), so a test can see what a pop-up showed while it was open.
class LineFourBackend : public platform::ScriptedBackend {
 public:
  std::vector<std::string> shots;
  void present() override;
};

// Every test of the screens starts from the program's starting state: blank
// screen, no keys waiting, a mouse driver, the starting image, no record
// copied on any record screen, the test chart.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The starting state again, with an empty script: for the next case of a
  // table of cases.
  void Fresh();
  // Queues the steps on the script the screen under test reads.
  void Play(const Steps& steps) { test::Play(input, steps); }

  // The script the screen under test reads; use it before calling the screen.
  platform::ScriptedBackend input;
};

}  // namespace yako::test
