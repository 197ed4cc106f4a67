// The screen model on the terminal through ncursesw: set-up, colours and
// glyphs, drawing only the cells that changed, the notice, resizes.
#include "platform/term_screen.h"

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/term_look.h"
#include "platform/term_probe.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cwchar>
#include <string>
#include <vector>

namespace platform::term {

namespace {

// Button presses and releases (1000) in the SGR form (1006) where the
// terminal knows it; the others keep sending the classic form.
constexpr char kMouseOn[] = "\033[?1000h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1006l\033[?1000l";

struct Display {
  SCREEN* screen = nullptr;
  bool open = false;
  bool mouse = false;
  PasteModes paste;
  attr_t cell_mark = A_NORMAL;  // kWrittenCell where the terminal would erase blanks in colour
  ColorDepth depth = ColorDepth::kNone;
  bool booking = false;  // pairs given out as cells first need them
  PairBook book;
  wchar_t glyph[256] = {};
  // What the terminal shows of the model, to send only cells that changed.
  Cell shown[kScreenRows][kScreenCols];
  bool stale = true;  // the terminal shows something else: draw every cell
  uint64_t version = 0;
  int cursor_col = -1, cursor_row = -1;
  bool notice = false;  // the too-small notice is up
  std::string restore;
};

Display d;

void write_out(const char* s, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(1, s, n);
    if (w > 0) {
      s += w;
      n -= static_cast<size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal is gone
    }
  }
}

// Mouse reporting and bracketed paste, where the screen asks for them.
void set_reports(bool on) {
  std::string s = d.mouse ? (on ? kMouseOn : kMouseOff) : "";
  s += on ? d.paste.on : d.paste.off;
  write_out(s.data(), s.size());
}

// Every pair this depth needs, defined at once.
void define_pairs() {
  const int fgs = d.depth == ColorDepth::kEight ? 8 : 16;
  const int bgs = d.depth == ColorDepth::kSixteen ? 16 : 8;
  for (short bg = 0; bg < bgs; ++bg)
    for (short fg = 0; fg < fgs; ++fg) {
      if (d.depth == ColorDepth::kEight && fg == 7 && bg == 7) continue;
      Look look;
      look.fg = fg;
      look.bg = bg;
      init_pair(pair_of(look, d.depth), fg, bg);
    }
}

// Without colours (asked for, or the terminal has none) start_color is never
// called, so no colour sequence reaches the terminal.
void set_up_colors(bool color) {
  d.depth = ColorDepth::kNone;
  d.booking = false;
  if (!color || !has_colors() || start_color() != OK) return;
  d.booking = books_pairs(COLORS, COLOR_PAIRS);
  if (d.booking) {
    d.depth = ColorDepth::kSixteen;
    d.book = pair_book(COLOR_PAIRS);
    return;
  }
  d.depth = color_depth(COLORS, COLOR_PAIRS);
  define_pairs();
}

// The look and pair a DOS attribute is drawn with. A combination beyond the
// pairs the terminal has is drawn as on a monochrome terminal.
Look ink_of(uint8_t attr, short& pair) {
  Look look = look_of(attr, d.depth);
  if (!d.booking) {
    pair = pair_of(look, d.depth);
    return look;
  }
  const BookedPair booked = book_pair(d.book, look);
  if (booked.fresh) init_pair(booked.number, booked.fg, booked.bg);
  if (booked.number == 0) look = look_of(attr, ColorDepth::kNone);
  pair = booked.number;
  return look;
}

void set_up_glyphs(bool unicode) {
  for (int b = 0; b < 256; ++b) {
    const char32_t u = cp437_to_unicode(static_cast<uint8_t>(b));
    const int width = unicode ? ::wcwidth(static_cast<wchar_t>(u)) : 1;
    d.glyph[b] = static_cast<wchar_t>(glyph_of(static_cast<uint8_t>(b), unicode, width));
  }
}

// Every cell of the model is written, a blank one too, never erased: ncurses
// erases a run of blanks in colour (EL, ECH) where the terminal claims to
// erase in the current background colour (bce), and some terminals that
// claim so (tmux under TERM=xterm-256color) keep an erased cell apart from a
// written one, so that a screen drawn again whole after a resize would not
// come back as it was. ncurses erases only blanks of no attribute but bold,
// dim, blink and italic: on such a terminal every cell carries the
// protected attribute, which ncurses sends only to a terminal with a
// sequence for it (none of the common ones has). Where the terminal makes
// no such claim, ncurses writes blanks in colour anyway.
constexpr attr_t kWrittenCell = A_PROTECT;

void put_cell(int col, int row, const Cell& c) {
  short pair = 0;
  const Look look = ink_of(c.attr, pair);
  attr_t attrs = d.cell_mark;
  if (look.bold) attrs |= A_BOLD;
  if (look.reverse) attrs |= A_REVERSE;
  const wchar_t text[2] = {look.blank ? L' ' : d.glyph[c.ch], 0};
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  mvwadd_wch(stdscr, row, col, &cc);
}

// Typed characters beyond ASCII arrive whole (UTF-8): no stripping of the
// eighth bit. Done on the line modes directly: ncurses' meta() would also
// switch xterm to sending Alt with a letter as one 8-bit byte, where the
// keyboard decoder reads Esc and the letter.
void set_up_eight_bit_input() {
  termios modes{};
  if (tcgetattr(0, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(ISTRIP);
  modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
  tcsetattr(0, TCSANOW, &modes);
  def_prog_mode();
}

static_assert(kColumnsNeeded == kScreenCols && kLinesNeeded == kScreenRows - 1);

bool terminal_too_small() { return too_small(COLS, LINES); }

// The lines of the screen model the terminal shows: all 25, or the 24 the
// screens draw on.
int rows_shown() { return LINES < kScreenRows ? LINES : kScreenRows; }

void draw_notice() {
  werase(stdscr);
  short pair = 0;
  ink_of(0x07, pair);
  wattr_set(stdscr, A_NORMAL, pair, nullptr);
  const std::vector<std::string> lines = small_notice(COLS, LINES);
  for (size_t i = 0; i < lines.size(); ++i)
    mvwaddnstr(stdscr, static_cast<int>(i), 0, lines[i].c_str(), static_cast<int>(lines[i].size()));
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  wmove(stdscr, lines.empty() ? 0 : static_cast<int>(lines.size()) - 1, 0);
  wrefresh(stdscr);
  d.notice = true;
  d.stale = true;
}

// The size the terminal has now, taken into ncurses when it changed.
void take_size() {
  winsize ws{};
  if (ioctl(1, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
  if (ws.ws_row != LINES || ws.ws_col != COLS) resizeterm(ws.ws_row, ws.ws_col);
}

void draw_all_again() {
  clearok(curscr, TRUE);
  d.stale = true;
  d.notice = false;
  draw_screen();
}

}  // namespace

bool open_screen(const ScreenModes& modes) {
  if (d.screen) {
    resume_screen();
    return true;
  }
  use_tioctl(TRUE);
  d.screen = newterm(nullptr, stdout, stdin);
  if (!d.screen) return false;
  set_term(d.screen);
  d.cell_mark = erases_in_colour() ? kWrittenCell : A_NORMAL;
  // The program reads the terminal's bytes itself (platform/keyboard.cpp
  // decodes them): no ncurses input, no key translation, no typeahead checks.
  raw();
  noecho();
  nonl();
  set_up_eight_bit_input();
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  typeahead(-1);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  curs_set(1);
  set_up_colors(modes.color);
  set_up_glyphs(modes.unicode);
  d.mouse = modes.mouse;
  d.paste = paste_modes(termname());
  d.restore = (modes.mouse ? std::string(kMouseOff) : std::string()) + d.paste.off + restore_sequence();
  d.open = true;
  d.stale = true;
  set_reports(true);
  draw_screen();
  return true;
}

void close_screen() {
  if (!d.open) return;
  set_reports(false);
  endwin();
  d.open = false;
}

void resume_screen() {
  if (d.open || !d.screen) return;
  d.open = true;
  take_size();
  set_reports(true);
  draw_all_again();  // the first refresh after endwin puts the raw modes back
}

bool screen_open() { return d.open; }
bool screen_made() { return d.screen != nullptr; }
bool notice_shown() { return d.open && d.notice; }

void draw_screen() {
  if (!d.open) return;
  if (terminal_too_small()) {
    if (!d.notice) draw_notice();
    return;
  }
  const uint64_t version = screen_version();
  const int ccol = focus_col(), crow = focus_row();
  if (!d.stale && !d.notice && version == d.version && ccol == d.cursor_col && crow == d.cursor_row)
    return;
  const bool all = d.stale || d.notice;
  if (all) werase(stdscr);
  const int rows = rows_shown();
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < kScreenCols; ++col) {
      const Cell& c = screen_cell(col, row);
      Cell& was = d.shown[row][col];
      if (!all && c.ch == was.ch && c.attr == was.attr) continue;
      put_cell(col, row, c);
      was = c;
    }
  wmove(stdscr, crow < rows ? crow : rows - 1, ccol);
  wrefresh(stdscr);
  d.stale = false;
  d.notice = false;
  d.version = version;
  d.cursor_col = ccol;
  d.cursor_row = crow;
}

void resize_screen() {
  if (!d.open) return;
  take_size();
  draw_all_again();
}

void refresh_screen() {
  if (!d.open) return;
  reset_prog_mode();
  set_reports(true);
  draw_all_again();
}

const std::string& emergency_restore() { return d.restore; }

}  // namespace platform::term
