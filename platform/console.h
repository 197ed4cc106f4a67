// The 80x25 text screen the program draws into, with the conio-style calls the
// screens use. Everything is drawn into this model; a backend (the terminal, or
// the scripted one the tests use) shows it.
#pragma once
#include <cstdint>

namespace platform {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;

// One character cell: a code page 437 byte and a DOS attribute
// (foreground in the low four bits, background in the high four).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

struct text_info {
  uint8_t winleft, wintop, winright, winbottom;  // 1-based, inclusive
  uint8_t attribute;                             // current text attribute
  uint8_t normattr;
  uint8_t currmode;
  uint8_t screenheight, screenwidth;
  uint8_t curx, cury;                            // cursor, relative to the window
};

// Window and cursor; coordinates are 1-based, the cursor relative to the window.
void window(int left, int top, int right, int bottom);
void gotoxy(int x, int y);
int wherex();
int wherey();
void gettextinfo(text_info* r);

// Colours: 0-15 in DOS order.
void textcolor(int color);
void textbackground(int color);
void textattr(int attr);

// Output at the cursor in the current attribute. Wraps at the window's right
// edge, scrolls the window up past its bottom; "\n" moves one line down in the
// same column, "\r" goes to the window's first column, "\b" one column left,
// "\a" is ignored. Every other byte is shown as its glyph.
int putch(int c);
int cputs(const char* s);
int cprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

void clrscr();  // the window, in the current attribute; cursor to 1,1
void clreol();  // cursor to the window's right edge, in the current attribute

// Save and restore a rectangle (screen coordinates, 1-based, inclusive):
// two bytes per cell, character then attribute. Return 1, or 0 when the
// rectangle does not lie on the screen.
int gettext(int left, int top, int right, int bottom, void* dest);
int puttext(int left, int top, int right, int bottom, const void* src);

// Set by start-up to route output through the video BIOS; kept for the record,
// both ways draw into the same model here.
extern int directvideo;

// --- Access to the model for backends and tests -------------------------
// 0-based column and row.
const Cell& screen_cell(int col, int row);
// Cursor position on the screen, 0-based.
int cursor_col();
int cursor_row();
// Bumped on every change of a cell, so a backend can tell when to render.
uint64_t screen_version();
// Writes that would have fallen outside the 80x25 screen (and were dropped).
uint64_t stray_writes();
// Back to the state at program start: blank light grey cells, full window,
// light grey on black, cursor at the top left, the focus with the cursor.
void reset_console();

// --- The focus: where the terminal's cursor stands ------------------------
// The cell the user's attention is on: the highlighted item, or the field
// being edited. A backend puts the terminal's cursor there at every render,
// so that screen readers and braille displays follow it. The focus follows
// the cursor until set_focus pins it to a cell, and again after
// focus_follows_cursor. Changing it changes no cell.
struct Focus {
  bool follows_cursor = true;
  int col = 1, line = 1;  // the pinned cell: 1-based screen column and line
};
// Pins the focus to a cell of the screen; a cell off the screen is ignored.
void set_focus(int col, int line);
void focus_follows_cursor();
// The focus as it is, to be put back later with restore_focus.
Focus current_focus();
void restore_focus(const Focus& focus);
// The focus cell on the screen, 0-based, for the backends.
int focus_col();
int focus_row();

}  // namespace platform
