// The help viewer: shows one entry of the help file (laid out as
// console/helpformat.h states) in a pop-up and waits for a key; and the
// reader of the entries' titles, for the search.
#include "console/help.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <string_view>
#include <utility>

#include "console/helpformat.h"
#include "console/input.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/letters.h"

namespace yako {

std::string YCHelpPath;

namespace {

std::string help_record;  // what "<record>" in a help text stands for; empty: itself
constexpr std::string_view kRecordMark = "<record>";

// A help line as the pop-up shows it: "<record>" named as the record in hand.
std::string shown_line(std::string line) {
  if (help_record.empty()) return line;
  for (size_t at = 0; (at = line.find(kRecordMark, at)) != std::string::npos; at += help_record.size())
    line.replace(at, kRecordMark.size(), help_record);
  return line;
}

uint8_t current_attribute() {
  platform::text_info now;
  platform::gettextinfo(&now);
  return now.attribute;
}

int open_help_file() { return platform::open_file(YCHelpPath + kHelpFileName, platform::kOpenReadOnly); }

constexpr int kHelpTop = 3;      // screen lines covered by the pop-up
constexpr int kHelpBottom = 23;
constexpr int kTitleColor = 13;  // light magenta
constexpr int kTextColor = 10;   // light green
constexpr int kPromptColor = 14; // yellow
constexpr int kLineMax = 99;     // characters kept of one line
constexpr char kPrompt[] = "\n\rPress any key to continue...";

char line_text[kLineMax + 1];

bool trailing_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Reads bytes from `next_byte` up to and including a line feed (or until it
// has none left) into line_text: a line longer than the buffer is cut, the
// rest up to its end is skipped. Then upper-cases and drops trailing space.
template <typename NextByte>
const char* cut_line(NextByte next_byte, int uppercase) {
  int len = 0;
  uint8_t b = 0;
  while (next_byte(&b)) {
    if (len < kLineMax) line_text[len++] = static_cast<char>(b);
    if (b == '\n') break;
  }
  line_text[len] = 0;
  if (uppercase) UpperCaseAtoZ(line_text, static_cast<size_t>(len));
  len = static_cast<int>(std::strlen(line_text));
  while (len > 0 && trailing_space(line_text[len - 1])) line_text[--len] = 0;
  return line_text;
}

// An open file read ahead in blocks from its current position.
struct ReadAhead {
  int handle;
  uint8_t block[4096] = {};
  int filled = 0;  // bytes in block
  int next = 0;    // the next of them to hand out

  // False once the file has nothing more (or cannot be read).
  bool more() {
    if (next < filled) return true;
    filled = platform::read_file(handle, block, sizeof block);
    next = 0;
    return filled > 0;
  }
  bool take(uint8_t* b) {
    if (!more()) return false;
    *b = block[next++];
    return true;
  }
};

// Reads the entry's offset from slot `helpnum`. False when the slot does not
// lie whole inside the file.
bool read_slot(int handle, uint8_t helpnum, uint32_t* offset) {
  uint8_t slot[kHelpSlotSize] = {};
  if (platform::seek_to(handle, static_cast<long>(HelpSlotAt(helpnum))) < 0) return false;
  if (platform::read_file(handle, slot, sizeof slot) != static_cast<int>(sizeof slot)) return false;
  *offset = GetHelpSlot(slot);
  return true;
}

// The entry's lines from the current file position, as the pop-up shows
// them, the title first.
std::vector<std::string> read_lines(int handle) {
  ReadAhead in{handle};
  std::vector<std::string> lines;
  for (;;) {
    const char* line = cut_line([&in](uint8_t* b) { return in.take(b); }, 0);
    if (!in.more()) break;  // a line the file ends after is not shown
    if (static_cast<uint8_t>(line[0]) == kHelpEndMark) break;
    lines.push_back(shown_line(line));
  }
  return lines;
}

// Writes the lines from window line 2 on: the title in its colour, the rest
// in the text colour, each followed by a line end, then the prompt; what
// does not fit scrolls the window up.
void show_lines(const std::vector<std::string>& lines) {
  platform::gotoxy(1, 2);
  platform::textcolor(kTitleColor);
  for (size_t k = 0; k < lines.size(); ++k) {
    platform::cputs(lines[k].c_str());
    platform::cputs("\n\r");
    if (k == 0) platform::textcolor(kTextColor);
  }
  platform::textcolor(kPromptColor);
  platform::cputs(kPrompt);
}

// The pop-up's text as the window's lines it fills once written: a blank
// line, each line of the entry over as many window lines as it wraps to (a
// line of a whole window width and its line end take two), a blank line and
// the prompt; each a part of a line and its colour.
struct WindowLine {
  std::string text;
  int color;
};

std::vector<WindowLine> window_lines(const std::vector<std::string>& lines) {
  std::vector<WindowLine> rows = {{"", kTextColor}};
  for (size_t k = 0; k < lines.size(); ++k) {
    const int color = k == 0 ? kTitleColor : kTextColor;
    const std::string& line = lines[k];
    for (size_t at = 0; at <= line.size(); at += platform::kScreenCols)
      rows.push_back({line.substr(at, platform::kScreenCols), color});
  }
  rows.push_back({"", kPromptColor});
  rows.push_back({std::string(kPrompt + 2), kPromptColor});
  return rows;
}

constexpr int kWindowLines = kHelpBottom - kHelpTop + 1;

// The window's lines from `first` on, drawn over the pop-up.
void draw_from(const std::vector<WindowLine>& rows, int first) {
  std::vector<uint8_t> cells(2 * platform::kScreenCols * kWindowLines);
  for (int line = 0; line < kWindowLines; ++line) {
    const WindowLine& row = rows[static_cast<size_t>(first + line)];
    for (int col = 0; col < platform::kScreenCols; ++col) {
      const size_t at = 2 * static_cast<size_t>(line * platform::kScreenCols + col);
      cells[at] = static_cast<size_t>(col) < row.text.size() ? static_cast<uint8_t>(row.text[col]) : ' ';
      cells[at + 1] = static_cast<uint8_t>(row.color);
    }
  }
  platform::puttext(1, kHelpTop, platform::kScreenCols, kHelpBottom, cells.data());
}

// The pop-up as it opened: the window cleared in `attr` and the lines
// written; the end of a text longer than the window shows.
void show_all(const std::vector<std::string>& lines, uint8_t attr) {
  platform::textattr(attr);
  platform::clrscr();
  show_lines(lines);
}

// One key closes the pop-up; an extended key is taken whole, its 0 and its
// scan code, so nothing of it is left for the screen underneath. The wheel
// scrolls a text longer than the window, whose end shows first, as it
// opened.
void wait_for_key(const std::vector<std::string>& lines, uint8_t attr) {
  const std::vector<WindowLine> rows = window_lines(lines);
  const yako::PasteTyped dropped(false);
  const yako::WheelScrolls wheel;
  const int last_first = std::max(0, static_cast<int>(rows.size()) - kWindowLines);
  int first = last_first;
  for (;;) {
    const int key = platform::getch();
    const int scan = key == 0 && platform::kbhit() ? platform::getch() : 0;
    if (!platform::key_from_wheel()) return;
    if (last_first == 0) continue;
    first = std::clamp(first + (scan == yako::kCodeUp - yako::kScanCodeBase ? -1 : 1), 0, last_first);
    if (first == last_first)
      show_all(lines, attr);
    else
      draw_from(rows, first);
  }
}

}  // namespace

const char* ImportLineOfText(int handle, int uppercase) {
  return cut_line([handle](uint8_t* b) { return platform::read_file(handle, b, 1) == 1; }, uppercase);
}

int HelpMe(uint8_t helpnum) {
  platform::text_info before;
  platform::gettextinfo(&before);

  const int handle = open_help_file();
  if (handle < 0) return 0;

  uint32_t offset = 0;
  const bool slot_in_file = read_slot(handle, helpnum, &offset);
  if (slot_in_file && offset == 0) {  // the entry has no help
    platform::close_file(handle);
    return 0;
  }

  static uint8_t saved[4096];
  platform::gettext(1, kHelpTop, platform::kScreenCols, kHelpBottom, saved);
  platform::window(1, kHelpTop, platform::kScreenCols, kHelpBottom);
  platform::textbackground(0);
  const uint8_t cleared = current_attribute();
  platform::clrscr();

  // An index slot past the end of the file, or an offset past it, leaves
  // nothing to show but the prompt.
  std::vector<std::string> lines;
  if (slot_in_file && platform::seek_to(handle, static_cast<long>(offset)) >= 0) lines = read_lines(handle);
  show_lines(lines);
  const platform::Focus underneath = platform::current_focus();
  platform::focus_follows_cursor();  // after the prompt
  wait_for_key(lines, cleared);

  platform::puttext(1, kHelpTop, platform::kScreenCols, kHelpBottom, saved);
  platform::restore_focus(underneath);
  platform::window(before.winleft, before.wintop, before.winright, before.winbottom);
  platform::close_file(handle);
  return 0;
}

HelpTitleList HelpTitles() {
  HelpTitleList titles;
  const int handle = open_help_file();
  if (handle < 0) return titles;
  for (int n = 1; n < kHelpSlots; ++n) {
    uint32_t offset = 0;
    if (read_slot(handle, static_cast<uint8_t>(n), &offset) && offset != 0 &&
        platform::seek_to(handle, static_cast<long>(offset)) >= 0)
      titles[n] = ImportLineOfText(handle, 0);
  }
  platform::close_file(handle);
  return titles;
}

std::string SetHelpRecord(std::string record_key) { return std::exchange(help_record, std::move(record_key)); }

}  // namespace yako
