// keyecho: shows the input code of every key and click as the editor's input
// reader gives it, to try a terminal's key sequences and mouse reports end
// to end.
//   keyecho [N]   leaves after N codes; without N (or with 0) on Esc.
// A click shows as 5@column,row (0-based cell).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/input.h"
#include "console/mouse.h"
#include "platform/console.h"
#include "platform/term.h"
#include "platform/textcodec.h"

namespace {

constexpr int kLogLeft = 2, kLogTop = 3, kLogRight = 79, kLogBottom = 21;

void frame() {
  platform::window(1, 1, 80, 25);
  platform::textattr(0x1F);
  platform::gotoxy(1, 1);
  platform::clreol();
  // Control bytes and the upper half show as their code page 437 glyphs.
  platform::cputs(" keyecho \x01\x7f\xe1 the input code of every key and click");
  platform::textattr(0x07);
  platform::gotoxy(1, 2);
  platform::putch(0xDA);
  for (int i = 2; i < 80; ++i) platform::putch(0xC4);
  platform::putch(0xBF);
  for (int line = kLogTop; line <= kLogBottom; ++line) {
    platform::gotoxy(1, line);
    platform::putch(0xB3);
    platform::gotoxy(80, line);
    platform::putch(0xB3);
  }
  platform::gotoxy(1, 22);
  platform::putch(0xC0);
  for (int i = 2; i < 80; ++i) platform::putch(0xC4);
  platform::putch(0xD9);
  // Every background under every foreground's opposite: 0 ... F.
  platform::gotoxy(1, 23);
  for (int i = 0; i < 16; ++i) {
    platform::textattr((i << 4) | (15 - i));
    platform::putch("0123456789ABCDEF"[i]);
  }
  platform::textattr(0x07);
  // The screen's last cell, set without scrolling: the terminal must not
  // scroll either when it is drawn.
  const uint8_t corner[2] = {0xFE, 0x0C};
  platform::puttext(80, 25, 80, 25, corner);
  platform::gotoxy(17, 23);
  platform::cprintf("  mouse: %s  utf8: %s", yako::mouseon ? "yes" : "no",
               platform::utf8_terminal() ? "yes" : "no");
}

void status(int count, const char* last) {
  platform::window(1, 1, 80, 25);
  platform::textattr(0x0E);
  platform::gotoxy(1, 24);
  platform::cprintf("codes: %d  last: %s", count, last);
  platform::clreol();
}

// Adds one code to the log, starting a new line when it would not fit.
void log_code(const char* token) {
  static int x = 1, y = 1;
  platform::window(kLogLeft, kLogTop, kLogRight, kLogBottom);
  platform::textattr(0x0A);
  const int width = kLogRight - kLogLeft + 1;
  const int len = static_cast<int>(std::strlen(token));
  platform::gotoxy(x, y);
  if (x > 1 && x - 1 + len + 1 > width) platform::cputs("\r\n");
  platform::cputs(token);
  if (platform::wherex() < width) platform::putch(' ');
  x = platform::wherex();
  y = platform::wherey();
}

}  // namespace

int main(int argc, char** argv) {
  const int limit = argc > 1 ? std::atoi(argv[1]) : 0;
  if (!platform::have_terminal()) {
    std::fputs("keyecho: needs a terminal\n", stderr);
    return 2;
  }
  platform::set_backend(platform::terminal_backend());
  yako::mouse_init();
  platform::start_full_screen();
  frame();
  status(0, "-");
  std::string all;
  int count = 0;
  for (;;) {
    const uint8_t code = yako::GetInput();
    char token[32];
    if (code == yako::kCodeClick)
      std::snprintf(token, sizeof token, "5@%d,%d", yako::curx, yako::cury);
    else
      std::snprintf(token, sizeof token, "%d", code);
    ++count;
    log_code(token);
    status(count, token);
    all += all.empty() ? token : std::string(" ") + token;
    if (limit > 0 ? count >= limit : code == yako::kCodeEsc) break;
  }
  platform::end_screen();
  std::printf("keyecho: %s\n", all.c_str());
  return 0;
}
