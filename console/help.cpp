// The help viewer. "VOVEVID.ORE" starts with an index of 32-bit little-endian
// offsets, slot n at byte 4 * n; an entry's text runs from its offset, one
// line per line feed, title first, up to a line whose first byte is 0xFE.
#include "console/help.h"

#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "store/entry.h"

namespace yako {

namespace {

constexpr int kHelpTop = 3;      // screen lines covered by the pop-up
constexpr int kHelpBottom = 23;
constexpr int kTitleColor = 13;  // light magenta
constexpr int kTextColor = 10;   // light green
constexpr int kPromptColor = 14; // yellow
constexpr uint8_t kEndMark = 0xFE;
constexpr int kLineMax = 99;     // characters kept of one line

char line_text[kLineMax + 1];

bool trailing_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Reads the entry's offset from slot `helpnum`. False when the slot does not
// lie whole inside the file.
bool read_slot(int handle, uint8_t helpnum, uint32_t* offset) {
  uint8_t b[4] = {0, 0, 0, 0};
  if (dos::seek_to(handle, 4L * helpnum) < 0) return false;
  if (dos::read_file(handle, b, sizeof b) != static_cast<int>(sizeof b)) return false;
  *offset = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
            static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
  return true;
}

// Writes the entry's lines from the current file position: the title in its
// colour, the rest in the text colour, each followed by a line end.
void show_lines(int handle) {
  bool first = true;
  for (;;) {
    const char* line = ImportLineOfText(handle, 0);
    if (dos::at_eof(handle) != 0) break;  // a line the file ends after is not shown
    if (static_cast<uint8_t>(line[0]) == kEndMark) break;
    dos::cputs(line);
    dos::cputs("\n\r");
    if (first) dos::textcolor(kTextColor);
    first = false;
  }
}

// One key closes the pop-up; an extended key is taken whole, its 0 and its
// scan code, so nothing of it is left for the screen underneath.
void wait_for_key() {
  if (dos::getch() == 0 && dos::kbhit()) dos::getch();
}

}  // namespace

const char* ImportLineOfText(int handle, int uppercase) {
  int len = 0;
  uint8_t b = 0;
  while (dos::read_file(handle, &b, 1) == 1) {
    // A line longer than the buffer is cut; the rest up to its end is skipped.
    if (len < kLineMax) line_text[len++] = static_cast<char>(b);
    if (b == '\n') break;
  }
  line_text[len] = 0;
  if (uppercase)
    for (int i = 0; i < len; ++i)
      if (line_text[i] >= 'a' && line_text[i] <= 'z') line_text[i] -= 'a' - 'A';
  len = static_cast<int>(std::strlen(line_text));
  while (len > 0 && trailing_space(line_text[len - 1])) line_text[--len] = 0;
  return line_text;
}

int HelpMe(uint8_t helpnum) {
  dos::text_info before;
  dos::gettextinfo(&before);

  const int handle = dos::open_file(YCHelpPath + "VOVEVID.ORE", dos::kOpenReadOnly);
  if (handle < 0) return 0;

  uint32_t offset = 0;
  const bool slot_in_file = read_slot(handle, helpnum, &offset);
  if (slot_in_file && offset == 0) {  // the entry has no help
    dos::close_file(handle);
    return 0;
  }

  static uint8_t saved[4096];
  dos::gettext(1, kHelpTop, dos::kScreenCols, kHelpBottom, saved);
  dos::window(1, kHelpTop, dos::kScreenCols, kHelpBottom);
  dos::textbackground(0);
  dos::clrscr();
  dos::gotoxy(1, 2);
  dos::textcolor(kTitleColor);

  // An index slot past the end of the file, or an offset past it, leaves
  // nothing to show but the prompt.
  if (slot_in_file && dos::seek_to(handle, static_cast<long>(offset)) >= 0) show_lines(handle);

  dos::textcolor(kPromptColor);
  dos::cputs("\n\rPress any key to continue...");
  const dos::Focus underneath = dos::current_focus();
  dos::focus_follows_cursor();  // after the prompt
  wait_for_key();

  dos::puttext(1, kHelpTop, dos::kScreenCols, kHelpBottom, saved);
  dos::restore_focus(underneath);
  dos::window(before.winleft, before.wintop, before.winright, before.winbottom);
  dos::close_file(handle);
  return 0;
}

}  // namespace yako
