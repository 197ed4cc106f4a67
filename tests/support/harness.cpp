#include "tests/support/harness.h"

#include <cstring>
#include <fstream>
#include <iterator>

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

std::string BuiltHelpTitle(int n) {
  std::ifstream in(YAKO_BUILD_DIR "/VOVEVID.ORE", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < static_cast<size_t>(4 * n + 4)) return std::string();
  uint32_t off = 0;
  for (int i = 3; i >= 0; --i) off = off << 8 | static_cast<uint8_t>(file[static_cast<size_t>(4 * n + i)]);
  if (off == 0 || off >= file.size()) return std::string();
  return file.substr(off, file.find('\n', off) - off);
}

void LineFourBackend::present() {
  ScriptedBackend::present();
  shots.push_back(Line(4));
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
