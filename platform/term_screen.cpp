// The screen model on the terminal, through ncursesw's terminfo: the screen
// takes the terminal over and gives it back itself (its line modes and the
// capabilities for the full screen), clears it, draws the notice, and writes
// or erases the cells that changed, each as the model alone decides
// (platform/term_rows.h), with one combined sequence for each change of
// colour and no reset of the attributes after an update. No curses window is
// made: the screen model is the only copy of the screen.
#include "platform/term_screen.h"

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/term_look.h"
#include "platform/term_probe.h"
#include "platform/term_rows.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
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
  bool made = false;       // the terminal's description is read
  bool open = false;
  int term_lines = 24, term_cols = 80;  // the terminal's size
  termios shell_modes{};   // the line modes before the screen took the terminal over
  termios screen_modes{};  // raw keys, no echo, no line end translation
  bool have_modes = false;
  bool mouse = false;
  PasteModes paste;
  ColorDepth depth = ColorDepth::kNone;
  bool booking = false;  // pairs given out as cells first need them
  PairBook book;
  wchar_t glyph[256] = {};
  // What the terminal holds of the model, to send only cells that changed.
  Held shown[kScreenRows][kScreenCols];
  int written[kScreenRows] = {};  // how far each row was written since it was last erased whole
  bool stale = true;  // the terminal shows something else: draw every cell
  uint64_t version = 0;
  int cursor_col = -1, cursor_row = -1;
  bool notice = false;  // the too-small notice is up
  std::string restore;
  // What the screen writes itself, and what it knows of the terminal.
  Sequences seq;
  bool ansi = false;       // every attribute and colour a "CSI ... m" sequence: one sequence for all
  std::string out;         // the update being written
  int at_row = -1, at_col = -1;  // the terminal's cursor; -1: not known
  int wrap_row = -1;       // the cursor waits past the last column of this row for the next character
  Look pen;                // the terminal's attributes and colours
  bool pen_known = false;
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

// Without colours (asked for, or the terminal has none) no colour sequence
// reaches the terminal. A terminal has colours as curses counts them: a
// number of colours and of pairs, and a way to set them.
void set_up_colors(bool color) {
  d.depth = ColorDepth::kNone;
  d.booking = false;
  const int colors = number_of("colors"), pairs = number_of("pairs");
  if (!color || colors <= 0 || pairs <= 0 || !sets_colors()) return;
  d.booking = books_pairs(colors, pairs);
  if (d.booking) {
    d.depth = ColorDepth::kSixteen;
    d.book = pair_book(pairs);
    return;
  }
  d.depth = color_depth(colors, pairs);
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

// --- The cells the screen writes itself -------------------------------------

// The parameters of a "CSI ... m" sequence ("\033[1m" gives "1"); empty when
// the sequence is not of that form.
std::string csi_m_parameters(const std::string& seq) {
  if (seq.size() < 3 || seq.compare(0, 2, "\033[") != 0 || seq.back() != 'm') return std::string();
  const std::string p = seq.substr(2, seq.size() - 3);
  return p.find_first_not_of("0123456789;") == std::string::npos ? p : std::string();
}

void take_sequences() {
  d.seq = screen_sequences(d.depth == ColorDepth::kNone ? 0 : 16);
  const int colors = d.depth == ColorDepth::kNone ? 0 : d.depth == ColorDepth::kEight ? 8 : 16;
  // The character set chosen again beside the reset ("\033(B", "\017")
  // matters not: the screen never chooses another one.
  const std::string& plain = d.seq.plain;
  bool ansi = (plain == "\033[m" || plain == "\033[0m" || plain == "\033(B\033[m" || plain == "\033[m\017") &&
              !csi_m_parameters(d.seq.bold).empty() && !csi_m_parameters(d.seq.reverse).empty();
  for (int c = 0; c < colors; ++c)
    ansi = ansi && !csi_m_parameters(d.seq.fg[c]).empty() && !csi_m_parameters(d.seq.bg[c]).empty();
  d.ansi = ansi;
}

bool same_pen(const Look& a, const Look& b) {
  return a.bold == b.bold && a.reverse == b.reverse && a.fg == b.fg && a.bg == b.bg;
}

void add_parameter(std::string& p, const std::string& seq) {
  if (!p.empty()) p += ';';
  p += csi_m_parameters(seq);
}

// The terminal's attributes and colours made `look`'s: one sequence on a
// terminal of the ANSI kind, otherwise the terminal's own one by one.
void set_pen(const Look& look) {
  if (d.pen_known && same_pen(d.pen, look)) return;
  const bool colored = d.depth != ColorDepth::kNone;
  const bool from_plain = !d.pen_known || (d.pen.bold && !look.bold) || (d.pen.reverse && !look.reverse);
  const bool fg = colored && (from_plain || d.pen.fg != look.fg);
  const bool bg = colored && (from_plain || d.pen.bg != look.bg);
  if (d.ansi) {
    std::string p = from_plain ? "0" : "";
    if (look.bold && (from_plain || !d.pen.bold)) add_parameter(p, d.seq.bold);
    if (look.reverse && (from_plain || !d.pen.reverse)) add_parameter(p, d.seq.reverse);
    if (fg) add_parameter(p, d.seq.fg[look.fg]);
    if (bg) add_parameter(p, d.seq.bg[look.bg]);
    d.out += "\033[" + p + "m";
  } else {
    if (from_plain) d.out += d.seq.plain;
    if (look.bold && (from_plain || !d.pen.bold)) d.out += d.seq.bold;
    if (look.reverse && (from_plain || !d.pen.reverse)) d.out += d.seq.reverse;
    if (fg) d.out += d.seq.fg[look.fg];
    if (bg) d.out += d.seq.bg[look.bg];
  }
  d.pen = look;
  d.pen_known = true;
}

// The shortest way the terminal has from where its cursor is.
void move_to(int row, int col) {
  if (row == d.at_row && col == d.at_col) return;
  std::string best = cursor_to(row, col);
  const auto consider = [&best](const std::string& way) {
    if (!way.empty() && way.size() < best.size()) best = way;
  };
  if (d.at_row == row && d.at_col >= 0) {
    consider(with_number("hpa", col));
    if (col > d.at_col) consider(with_number("cuf", col - d.at_col));
    if (col < d.at_col) {
      consider(with_number("cub", d.at_col - col));
      std::string lefts;
      for (int k = col; k < d.at_col && !d.seq.left.empty() && lefts.size() < best.size(); ++k) lefts += d.seq.left;
      if (!d.seq.left.empty()) consider(lefts);
    }
  } else if (d.at_col == col && d.at_row >= 0) {
    consider(with_number("vpa", row));
  }
  d.out += best;
  d.at_row = row;
  d.at_col = col;
  d.wrap_row = -1;
}

Look look_of_cell(const Cell& c) {
  short pair = 0;
  return ink_of(c.attr, pair);
}

// The normal colours, light grey on black: the notice's, and those a larger
// terminal is cleared in beyond the model.
Look normal_look() { return look_of_cell(Cell{' ', 0x07}); }


void write_glyph(const Cell& c, const Look& look) {
  const wchar_t w = look.blank ? L' ' : d.glyph[c.ch];
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const size_t n = std::wcrtomb(bytes, w, &state);
  if (n == static_cast<size_t>(-1)) d.out += '?';
  else d.out.append(bytes, n);
}

// Whether the terminal shows a cell erased with this look set as the look's
// blank: not in reverse video, and in the background colour where there are
// colours.
bool erases_as(const Look& look) {
  return !look.reverse && (d.depth == ColorDepth::kNone || d.seq.erase_in_color);
}

short erase_background(const Look& look) { return d.depth == ColorDepth::kNone ? kOwnBackground : look.bg; }

// Beyond the model the cells keep the normal colours the terminal is cleared in, white on
// black.
Erasing erasing() {
  Erasing e;
  e.whole = !d.seq.clear_to_end.empty();
  e.to_end = e.whole && d.term_cols == kScreenCols;
  e.chars = e.whole && d.seq.erases_chars;
  e.beyond = d.depth == ColorDepth::kNone ? kOwnBackground : normal_look().bg;
  return e;
}

// What the terminal is to hold in each cell of a row: a function of the
// model alone (platform/term_rows.h).
void target_row(int row, Held* target) {
  Wanted cells[kScreenCols];
  for (int col = 0; col < kScreenCols; ++col) {
    const Cell& c = screen_cell(col, row);
    const Look look = look_of_cell(c);
    const bool blank = look.blank || c.ch == ' ';
    cells[col] = Wanted{c.ch, c.attr, blank, blank && erases_as(look), erase_background(look), look.reverse};
  }
  held_row(cells, kScreenCols, erasing(), target);
}

// The attributes to erase in a background with: the terminal's own when they
// do, else only the background changed.
void set_erase_pen(short bg) {
  if (d.pen_known && !d.pen.reverse && (d.depth == ColorDepth::kNone || d.pen.bg == bg)) return;
  Look look = d.pen_known ? d.pen : look_of(0x07, d.depth);
  look.reverse = false;
  if (d.depth != ColorDepth::kNone) look.bg = bg;
  set_pen(look);
}

void erase_cells(int row, const Step& step) {
  move_to(row, step.col);
  set_erase_pen(step.bg);
  d.out += step.kind == Step::kEraseToEnd ? d.seq.clear_to_end : with_number("ech", step.count);
}

// Unchanged cells cheaper to write again than to move over.
constexpr int kRewriteAtMost = 4;

// Sends a step; false for the cell the terminal would scroll for, which is not written.
bool write_cell(int row, int col, const Held* target) {
  const Cell c{target[col].ch, target[col].attr};
  const Look look = look_of_cell(c);
  // A cell the terminal would scroll for: its last one, without the late wrap.
  if (row == d.term_lines - 1 && col == d.term_cols - 1 && d.seq.wraps && !d.seq.wraps_late) return false;
  // Past the last column of the row above, the cursor writes the next
  // character at the start of this row.
  if (col == 0 && row > 0 && d.wrap_row == row - 1) {
    d.at_row = row;
    d.at_col = 0;
  }
  // A short run of unchanged written cells of the same look is written again.
  if (d.at_row == row && d.at_col >= 0 && d.at_col < col && col - d.at_col <= kRewriteAtMost && d.pen_known) {
    bool cheap = true;
    for (int k = d.at_col; k < col && cheap; ++k)
      cheap = target[k].kind == Held::kWritten && same_pen(look_of_cell(Cell{target[k].ch, target[k].attr}), d.pen);
    if (cheap)
      for (int k = d.at_col; k < col; ++k) {
        const Cell same{target[k].ch, target[k].attr};
        write_glyph(same, look_of_cell(same));
      }
    if (cheap) d.at_col = col;
  }
  move_to(row, col);
  set_pen(look);
  write_glyph(c, look);
  d.wrap_row = -1;
  if (col + 1 < d.term_cols) {
    d.at_col = col + 1;
    return true;
  }
  d.at_row = d.at_col = -1;  // past the last column the cursor waits to wrap
  if (d.seq.wraps && d.seq.wraps_late && row < d.term_lines - 1) d.wrap_row = row;
  return true;
}

void draw_row(int row, const Held* target) {
  for (const Step& step : row_steps(d.shown[row], d.written[row], target, kScreenCols, erasing())) {
    if (step.kind == Step::kWrite) {
      if (!write_cell(row, step.col, target)) continue;
    } else {
      erase_cells(row, step);
    }
    held_after(step, target, kScreenCols, d.shown[row], d.written[row]);
  }
}

void flush_out() {
  write_out(d.out.data(), d.out.size());
  d.out.clear();
}

// The terminal's attributes and colours its normal ones.
void plain_pen() {
  d.out += d.seq.plain;
  d.pen = look_of(0x07, ColorDepth::kNone);
  d.pen_known = d.depth == ColorDepth::kNone;  // in colour the terminal's own colours are no look
}

// The terminal cleared with the pen as it is, its cursor at the top left.
void send_clear() {
  d.out += d.seq.clear;
  d.at_row = d.at_col = 0;
  d.wrap_row = -1;
}

// The line modes the screen runs in: every key raw for the program to read
// itself (platform/keyboard.cpp decodes them), nothing echoed, no line end
// translated either way, characters beyond ASCII whole (no stripping of the
// eighth bit).
termios screen_modes_of(termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR | ISTRIP);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

void set_modes(const termios& modes) {
  if (d.have_modes) tcsetattr(0, TCSANOW, &modes);
}

void forget_cursor() {
  d.at_row = d.at_col = -1;
  d.wrap_row = -1;
}

// The terminal's screen for full-screen programs, with the cursor shown.
void take_terminal() {
  set_modes(d.screen_modes);
  d.out += d.seq.full_screen;
  d.out += d.seq.cursor_shown;
  d.pen_known = false;
  forget_cursor();
  flush_out();
}

static_assert(kColumnsNeeded == kScreenCols && kLinesNeeded == kScreenRows - 1);

bool terminal_too_small() { return too_small(d.term_cols, d.term_lines); }

// The lines of the screen model the terminal shows: all 25, or the 24 the
// screens draw on.
int rows_shown() { return d.term_lines < kScreenRows ? d.term_lines : kScreenRows; }

void draw_notice() {
  plain_pen();
  send_clear();
  set_pen(normal_look());
  const std::vector<std::string> text = small_notice(d.term_cols, d.term_lines);
  for (size_t i = 0; i < text.size(); ++i) {
    move_to(static_cast<int>(i), 0);
    d.out += text[i];
    forget_cursor();
  }
  plain_pen();
  move_to(text.empty() ? 0 : static_cast<int>(text.size()) - 1, 0);
  flush_out();
  d.notice = true;
  d.stale = true;
}

// The size the terminal has now: its own word, else its description's.
void take_size() {
  winsize ws{};
  if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_row != 0 && ws.ws_col != 0) {
    d.term_lines = ws.ws_row;
    d.term_cols = ws.ws_col;
    return;
  }
  if (number_of("lines") > 0) d.term_lines = number_of("lines");
  if (number_of("cols") > 0) d.term_cols = number_of("cols");
}

// A terminal larger than the model cleared in the normal colours, white on
// black, which the cells beyond the model keep: erased in them where the
// terminal erases in colour, else cleared and written blank in them.
void clear_in_normal_colors() {
  const Look normal = normal_look();
  if (d.depth == ColorDepth::kNone || d.seq.erase_in_color) {
    if (d.depth == ColorDepth::kNone) plain_pen();
    else set_pen(normal);
    send_clear();
    return;
  }
  plain_pen();
  send_clear();
  set_pen(normal);
  for (int row = 0; row < d.term_lines; ++row) {
    const int from = row < rows_shown() ? kScreenCols : 0;
    if (from >= d.term_cols) continue;
    move_to(row, from);
    int to = d.term_cols;
    // The last cell of the terminal scrolls it, without the late wrap.
    if (row == d.term_lines - 1 && d.seq.wraps && !d.seq.wraps_late) --to;
    d.out.append(static_cast<size_t>(to - from), ' ');
    forget_cursor();
  }
}

// The terminal cleared before a full drawing. Where the model fills it the
// screen clears it itself and knows every cell erased: in the background
// most cells are to be held erased in where the terminal erases in colour,
// else with no colour set (in the terminal's own colours, whatever it
// claims). A larger terminal is cleared in its normal colours, white on
// black, which the cells beyond the model keep (clear_in_normal_colors),
// and every cell of the model drawn again.
void clear_terminal(const Held (*target)[kScreenCols], int rows) {
  const bool own = d.term_cols == kScreenCols && d.term_lines <= kScreenRows && !d.seq.clear.empty();
  if (!own) clear_in_normal_colors();
  for (auto& row : d.shown)
    for (Held& cell : row) cell = Held{};
  for (int& width : d.written) width = 0;
  if (!own) return;
  short bg = kOwnBackground;
  if (d.depth != ColorDepth::kNone && d.seq.erase_in_color)
    bg = most_erased_background(&target[0][0], rows * kScreenCols, kOwnBackground);
  if (bg == kOwnBackground) plain_pen();
  else set_erase_pen(bg);
  send_clear();
  for (int row = 0; row < rows; ++row)
    for (Held& cell : d.shown[row]) cell = erased_in(bg);
}

void draw_all_again() {
  d.stale = true;
  d.notice = false;
  draw_screen();
}

}  // namespace

bool open_screen(const ScreenModes& modes) {
  if (d.made) {
    resume_screen();
    return true;
  }
  if (!load_description()) return false;
  d.made = true;
  d.have_modes = tcgetattr(0, &d.shell_modes) == 0;
  d.screen_modes = screen_modes_of(d.shell_modes);
  take_size();
  set_up_colors(modes.color);
  take_sequences();
  set_up_glyphs(modes.unicode);
  d.mouse = modes.mouse;
  const char* name = std::getenv("TERM");
  d.paste = paste_modes(name ? name : "");
  d.restore = (modes.mouse ? std::string(kMouseOff) : std::string()) + d.paste.off + restore_sequence();
  d.open = true;
  d.stale = true;
  take_terminal();
  set_reports(true);
  draw_screen();
  return true;
}

// The terminal given back as curses leaves it: normal attributes, the cursor
// on the bottom line, the normal screen and cursor, the line modes it had.
void close_screen() {
  if (!d.open) return;
  set_reports(false);
  plain_pen();
  move_to(d.term_lines - 1, 0);
  d.out += d.seq.normal_screen;
  d.out += d.seq.cursor_shown;
  flush_out();
  d.pen_known = false;
  forget_cursor();
  set_modes(d.shell_modes);
  d.open = false;
}

void resume_screen() {
  if (d.open || !d.made) return;
  d.open = true;
  take_size();
  take_terminal();
  set_reports(true);
  draw_all_again();
}

bool screen_open() { return d.open; }
bool screen_made() { return d.made; }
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
  const int rows = rows_shown();
  Held target[kScreenRows][kScreenCols];
  for (int row = 0; row < rows; ++row) target_row(row, target[row]);
  if (d.stale || d.notice) clear_terminal(target, rows);
  for (int row = 0; row < rows; ++row) draw_row(row, target[row]);
  move_to(crow < rows ? crow : rows - 1, ccol);
  flush_out();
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
  set_modes(d.screen_modes);
  set_reports(true);
  draw_all_again();
}

const std::string& emergency_restore() { return d.restore; }

}  // namespace platform::term
