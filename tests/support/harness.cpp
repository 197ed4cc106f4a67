#include "tests/support/harness.h"

#include <cstring>

#include "console/input.h"
#include "console/mouse.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mousedrv.h"
#include "store/hostcfg.h"
#include "store/image.h"

namespace yako::test {

std::string Text(int col, int line, int len) {
  std::string s;
  for (int i = 0; i < len; ++i) s += static_cast<char>(dos::screen_cell(col - 1 + i, line - 1).ch);
  return s;
}

std::string Line(int line) { return Text(1, line, 80); }

int Fg(int col, int line) { return dos::screen_cell(col - 1, line - 1).attr & 0x0F; }
int Bg(int col, int line) { return dos::screen_cell(col - 1, line - 1).attr >> 4; }

bool ColorsAre(int col, int line, int len, int fg, int bg) {
  for (int i = 0; i < len; ++i)
    if (Fg(col + i, line) != fg || Bg(col + i, line) != bg) return false;
  return true;
}

bool BlankFrom(int col, int line) {
  for (int c = col; c <= 80; ++c)
    if (dos::screen_cell(c - 1, line - 1).ch != ' ' || Bg(c, line) != 0) return false;
  return true;
}

void ScreenTest::SetUp() {
  input = dos::ScriptedBackend();  // a case run after another starts with an empty script
  dos::reset_console();
  dos::reset_keyboard();
  dos::reset_mouse_driver();
  dos::set_backend(&input);
  ResetImage();
  std::memset(&config, 0, sizeof config);
  std::memcpy(config.Colorchart, kTestChart, sizeof kTestChart);
  dos::textbackground(0);
  button = curx = cury = 0;
  mouse_init();
}

void ScreenTest::TearDown() { dos::set_backend(nullptr); }

}  // namespace yako::test
