// The screen tests' support: reading cells back, the script notation and
// the starting state of every screen test.
#include "tests/support/harness.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "console/frame.h"
#include "console/input.h"
#include "console/mouse.h"
#include "platform/bytes.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mousedrv.h"
#include "screens/pattern.h"
#include "screens/search.h"
#include "store/hostcfg.h"
#include "store/image.h"
#include "tests/support/freshstore.h"

namespace yako::test {

std::string Text(int col, int line, int len) {
  std::string s;
  // The platform counts cells from 0, so 1 is taken off both column and line.
  for (int i = 0; i < len; ++i) s += static_cast<char>(platform::screen_cell(col - 1 + i, line - 1).ch);
  return s;
}

std::string Line(int line) { return Text(1, line, 80); }

// The low four bits are the foreground and the rest the background: 0x1F reads as 15 on 1, the
// highlight pair.
int Fg(int col, int line) { return platform::screen_cell(col - 1, line - 1).attr & 0x0F; }
int Bg(int col, int line) { return platform::screen_cell(col - 1, line - 1).attr >> 4; }

bool ColorsAre(int col, int line, int len, int fg, int bg) {
  for (int i = 0; i < len; ++i)
    if (Fg(col + i, line) != fg || Bg(col + i, line) != bg) return false;
  return true;
}

bool BlankFrom(int col, int line) {
  for (int c = col; c <= 80; ++c)
    if (platform::screen_cell(c - 1, line - 1).ch != ' ' || Bg(c, line) != 0) return false;
  return true;
}

void FillLine(int line) {
  PlainColors();
  for (int col = 1; col <= 80; ++col) {
    // The cursor is placed for every cell, so the fill does not depend on where putch leaves it.
    platform::gotoxy(col, line);
    platform::putch('#');
  }
}

int HighlightedRow(int rows, int column, int firstLine) {
  int found = -1;
  for (int row = 0; row < rows; ++row) {
    bool lit = false;
    // Stops at the first lit cell, so a row counts once however wide its highlight is.
    for (int col = column; col <= 80 && !lit; ++col)
      lit = Fg(col, firstLine + row) == kHiFg && Bg(col, firstLine + row) == kHiBg;
    if (!lit) continue;
    if (found != -1) return -2;
    found = row;
  }
  return found;
}

namespace {

// "@col,line" or "R@col,line": true with the click's button and cell.
bool ParseClick(const std::string& step, int& button, int& col, int& line) {
  const bool right = step.rfind("R@", 0) == 0;
  if (!right && step.rfind('@', 0) != 0) return false;
  const size_t at = right ? 2 : 1;
  const size_t comma = step.find(',', at);
  // A step such as "@" or "@5," is no click, and Play goes on to try it as a key or text. With
  // both sides present they must begin with digits, or std::stoi throws.
  if (comma == std::string::npos || comma == at || comma + 1 == step.size()) return false;
  button = right ? 2 : 0;
  col = std::stoi(step.substr(at, comma - at));
  line = std::stoi(step.substr(comma + 1));
  return true;
}

}  // namespace

void Play(platform::ScriptedBackend& input, const Steps& steps) {
  // The order decides the meaning: a click first, then a key name, and only then plain text. Text
  // that equals a key name, such as "Enter", is therefore sent as that key.
  for (const auto& step : steps) {
    int button = 0, col = 0, line = 0;
    if (ParseClick(step, button, col, line))
      input.click(col - 1, line - 1, button);
    else if (!platform::key_sequence(step).empty())
      input.key(step);
    else
      input.text(step);
  }
}

std::string ClickAt(int col, int line) {
  std::string at = "@";
  return at.append(std::to_string(col)).append(",").append(std::to_string(line));
}
std::string RightClickAt(int col, int line) {
  std::string at = "R";
  return at.append(ClickAt(col, line));
}

std::string BuiltHelpTitle(int n) {
  std::ifstream in(YAKO_BUILD_DIR "/VOVEVID.ORE", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file starts with four-byte offsets, low byte first: entry 2 lies in bytes 8 to 11 and
  // needs at least 12 bytes. A file that could not be opened reads as empty and ends here too.
  if (file.size() < static_cast<size_t>(4 * n + 4)) return std::string();
  const uint32_t off = GetLE32(reinterpret_cast<const uint8_t*>(file.data()) + 4 * n);
  if (off == 0 || off >= file.size()) return std::string();
  // Without a newline the length is larger than what is left, and substr stops at the end of the
  // file.
  return file.substr(off, file.find('\n', off) - off);
}

void LineFourBackend::present() {
  ScriptedBackend::present();
  shots.push_back(Line(4));
}

void ScreenTest::SetUp() {
  input = platform::ScriptedBackend();  // a case run after another starts with an empty script
  platform::reset_console();
  platform::reset_keyboard();
  platform::reset_mouse_driver();
  platform::set_backend(&input);
  ResetStore();
  ForgetCopiedRecords();
  ForgetLastSearch();
  // Must follow ResetStore, which clears config and the chart with it.
  std::memcpy(config.Colorchart, kTestChart, sizeof kTestChart);
  platform::textbackground(0);
  button = curx = cury = 0;
  mouse_init();
}

// The platform holds a pointer to `input`, a member of this test, so it is cleared before the test
// object goes away.
void ScreenTest::TearDown() { platform::set_backend(nullptr); }

void ScreenTest::Fresh() {
  TearDown();
  SetUp();
}

}  // namespace yako::test
