// The screen model and its conio calls: cells, window, cursor, colours,
// output with wrap and scroll, rectangles saved and restored, the focus.
#include "platform/console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

// Keeps an 80x25 grid of character and attribute cells in one shared model and carries out the
// conio calls on it. Text goes through putch, which writes at the cursor, then advances, wraps or
// scrolls inside the current window; cputs and cprintf feed it byte by byte. Window and cursor are
// kept in range by refusing bad coordinates, so later output can add them up unchecked. The change
// count rises only when a cell really changes, which lets a backend compare counts instead of
// cells.
int directvideo = 1;

namespace {

// The model: its cells, the window and the cursor in it, the attribute
// output is written in, the change count, the writes dropped, the focus.
struct Model {
  Cell cells[kScreenRows][kScreenCols];
  int win_left = 1, win_top = 1, win_right = kScreenCols, win_bottom = kScreenRows;
  int cur_x = 1, cur_y = 1;  // relative to the window
  uint8_t attribute = 0x07;
  uint64_t version = 1;
  uint64_t strays = 0;
  Focus focus;
};

Model con;

// Rewriting a cell with what it already holds leaves the change count alone, so repainting an
// unchanged screen costs a backend nothing.
void set_cell(int col, int row, uint8_t ch, uint8_t attr) {
  if (col < 1 || col > kScreenCols || row < 1 || row > kScreenRows) {
    ++con.strays;
    return;
  }
  Cell& c = con.cells[row - 1][col - 1];
  if (c.ch != ch || c.attr != attr) {
    c.ch = ch;
    c.attr = attr;
    ++con.version;
  }
}

// The memcmp and memcpy of whole rows rely on this: padding bytes could make equal cells compare
// as different.
static_assert(sizeof(Cell) == 2, "a cell is its character and attribute bytes alone");

// Line `row` (1-based) of the window takes the window's width of cells from
// `from` (cells are two plain bytes, so whole rows compare and copy at once).
void set_window_row(int row, const Cell* from) {
  Cell* to = &con.cells[row - 1][con.win_left - 1];
  const size_t bytes = sizeof(Cell) * static_cast<size_t>(con.win_right - con.win_left + 1);
  if (std::memcmp(from, to, bytes) == 0) return;
  std::memcpy(to, from, bytes);
  ++con.version;
}

// Moves the window's lines up by one, row by row, and blanks its last line in
// the current attribute.
void scroll_window_up() {
  // The index `row` is 0-based here, so it names the line below the 1-based `row`. Going from top
  // to bottom reads each line before it is overwritten. A window one line high skips the loop and
  // is only blanked.
  for (int row = con.win_top; row < con.win_bottom; ++row) set_window_row(row, &con.cells[row][con.win_left - 1]);
  Cell blank[kScreenCols];
  std::fill(blank, blank + kScreenCols, Cell{' ', con.attribute});
  set_window_row(con.win_bottom, blank);
}

void line_feed() {
  if (con.win_top + con.cur_y - 1 >= con.win_bottom)
    scroll_window_up();
  else
    ++con.cur_y;
}

}  // namespace

void window(int left, int top, int right, int bottom) {
  // A refused window leaves the old one and its cursor untouched.
  if (left < 1 || top < 1 || right > kScreenCols || bottom > kScreenRows || left > right ||
      top > bottom)
    return;
  con.win_left = left;
  con.win_top = top;
  con.win_right = right;
  con.win_bottom = bottom;
  con.cur_x = 1;
  con.cur_y = 1;
}

void gotoxy(int x, int y) {
  // In a window over columns 11 to 20, x may be 1 to 10. One bad coordinate drops the whole move.
  if (x < 1 || y < 1 || x > con.win_right - con.win_left + 1 || y > con.win_bottom - con.win_top + 1) return;
  con.cur_x = x;
  con.cur_y = y;
}

int wherex() { return con.cur_x; }
int wherey() { return con.cur_y; }

void gettextinfo(text_info* r) {
  r->winleft = static_cast<uint8_t>(con.win_left);
  r->wintop = static_cast<uint8_t>(con.win_top);
  r->winright = static_cast<uint8_t>(con.win_right);
  r->winbottom = static_cast<uint8_t>(con.win_bottom);
  r->attribute = con.attribute;
  r->normattr = 0x07;
  r->currmode = 3;
  r->screenheight = kScreenRows;
  r->screenwidth = kScreenCols;
  r->curx = static_cast<uint8_t>(con.cur_x);
  r->cury = static_cast<uint8_t>(con.cur_y);
}

void textcolor(int color) { con.attribute = static_cast<uint8_t>((con.attribute & 0xF0) | (color & 0x0F)); }
void textbackground(int color) {
  // All four background bits are kept: attribute 0x07 with colour 1 becomes 0x17.
  con.attribute = static_cast<uint8_t>((con.attribute & 0x0F) | ((color & 0x0F) << 4));
}
void textattr(int attr) { con.attribute = static_cast<uint8_t>(attr); }

int putch(int c) {
  const uint8_t ch = static_cast<uint8_t>(c);
  switch (ch) {
    case '\n':
      line_feed();
      break;
    case '\r':
      con.cur_x = 1;
      break;
    case '\b':
      if (con.cur_x > 1) --con.cur_x;
      break;
    case '\a':
      break;
    default:
      set_cell(con.win_left + con.cur_x - 1, con.win_top + con.cur_y - 1, ch, con.attribute);
      // The wrap comes at once, not with the next character, so filling the window's bottom right
      // cell scrolls it.
      if (con.win_left + con.cur_x - 1 >= con.win_right) {
        con.cur_x = 1;
        line_feed();
      } else {
        ++con.cur_x;
      }
  }
  return ch;
}

int cputs(const char* s) {
  int last = 0;
  for (; *s; ++s) last = putch(static_cast<unsigned char>(*s));
  return last;
}

int cprintf(const char* fmt, ...) {
  char small[256];
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  // The first vsnprintf uses up `ap`; formatting a long text again needs this copy.
  va_copy(ap2, ap);
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) {
    va_end(ap2);
    return n;
  }
  // `n` leaves out the closing zero: 255 characters still fit, 256 go to the heap buffer.
  if (static_cast<size_t>(n) < sizeof small) {
    va_end(ap2);
    for (int i = 0; i < n; ++i) putch(static_cast<unsigned char>(small[i]));
    return n;
  }
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::vsnprintf(big.data(), big.size(), fmt, ap2);
  va_end(ap2);
  for (int i = 0; i < n; ++i) putch(static_cast<unsigned char>(big[static_cast<size_t>(i)]));
  return n;
}

void clrscr() {
  for (int row = con.win_top; row <= con.win_bottom; ++row)
    for (int col = con.win_left; col <= con.win_right; ++col) set_cell(col, row, ' ', con.attribute);
  con.cur_x = 1;
  con.cur_y = 1;
}

// The cursor stays where it is, unlike in clrscr.
void clreol() {
  const int row = con.win_top + con.cur_y - 1;
  for (int col = con.win_left + con.cur_x - 1; col <= con.win_right; ++col) set_cell(col, row, ' ', con.attribute);
}

int gettext(int left, int top, int right, int bottom, void* dest) {
  if (left < 1 || top < 1 || right > kScreenCols || bottom > kScreenRows || left > right ||
      top > bottom)
    return 0;
  // The caller's buffer must hold two bytes per cell, 4000 for the full screen.
  auto* out = static_cast<uint8_t*>(dest);
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) {
      *out++ = con.cells[row - 1][col - 1].ch;
      *out++ = con.cells[row - 1][col - 1].attr;
    }
  return 1;
}

int puttext(int left, int top, int right, int bottom, const void* src) {
  if (left < 1 || top < 1 || right > kScreenCols || bottom > kScreenRows || left > right ||
      top > bottom)
    return 0;
  const auto* in = static_cast<const uint8_t*>(src);
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) {
      set_cell(col, row, in[0], in[1]);
      in += 2;
    }
  return 1;
}

const Cell& screen_cell(int col, int row) {
  return con.cells[std::clamp(row, 0, kScreenRows - 1)][std::clamp(col, 0, kScreenCols - 1)];
}
// Both terms are 1-based, hence the 2: win_left 10 with cur_x 1 gives column 9.
int cursor_col() { return con.win_left + con.cur_x - 2; }
int cursor_row() { return con.win_top + con.cur_y - 2; }
uint64_t screen_version() { return con.version; }
uint64_t stray_writes() { return con.strays; }

void reset_console() {
  // The change count goes on: a backend compares it with the one it drew.
  const uint64_t version = con.version;
  con = Model{};
  // One more than before, so that a backend sees a change even though the fresh model starts its
  // count over.
  con.version = version + 1;
  directvideo = 1;
}

void set_focus(int col, int line) {
  if (col < 1 || col > kScreenCols || line < 1 || line > kScreenRows) return;
  con.focus = Focus{false, col, line};
}
// The pinned cell is kept but ignored until set_focus pins again.
void focus_follows_cursor() { con.focus.follows_cursor = true; }
Focus current_focus() { return con.focus; }
void restore_focus(const Focus& f) { con.focus = f; }
int focus_col() { return con.focus.follows_cursor ? cursor_col() : con.focus.col - 1; }
int focus_row() { return con.focus.follows_cursor ? cursor_row() : con.focus.line - 1; }

}  // namespace platform
