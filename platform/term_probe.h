// The terminal's description (terminfo), read without taking the terminal over.
#pragma once
#include <string>

namespace platform::term {

struct Description {
  std::string name;    // TERM
  bool usable = false; // known, with cursor addressing: full screens can run on it
  bool kmous = false;  // has a key string for mouse reports
};

// Looks the terminal on standard output up in the terminfo database.
Description describe_terminal();

// While the full screen runs: the terminfo strings that give the terminal
// back (leave the alternate screen, normal cursor, plain attributes), padding
// removed, for writing out directly when the program dies of a signal.
std::string restore_sequence();

// While the full screen runs: the strings that turn bracketed paste on and
// off (terminfo's BE and BD; for a terminal of xterm's family without them,
// xterm's mode 2004), both empty where the terminal does not offer it. The
// terminal then marks a paste with ESC [ 200 ~ and ESC [ 201 ~ (terminfo's
// PS and PE), which the key decoder reads.
struct PasteModes {
  std::string on, off;
};
PasteModes paste_modes(const std::string& term_name);

}  // namespace platform::term

namespace platform::term {

// While the full screen runs: what the screen writes itself to bring the
// terminal up to date, from its description, padding removed (empty where
// the terminal has none).
struct Sequences {
  std::string plain;            // sgr0: every attribute off
  std::string bold, reverse;
  std::string fg[16], bg[16];   // setaf and setab of the curses colours 0-15
  std::string left;             // cub1: the cursor one column left
  std::string full_screen;      // smcup: the terminal's screen for full-screen programs
  std::string normal_screen;    // rmcup: its normal screen back
  std::string cursor_shown;    // cnorm: the cursor shown as usual
  std::string clear;            // clear: the whole screen erased, the cursor home
  std::string clear_to_end;     // el: erased from the cursor to the end of its line
  bool erases_chars = false;    // ech: a count of characters erased in place
  bool erase_in_color = false;  // bce: erased in the background colour set
  bool wraps = false;           // am: writing the last column moves to the next line
  bool wraps_late = false;      // xenl: ... only when the next character comes
};
Sequences screen_sequences(int colors);
// The terminal's description read for the full screen (TERM's terminfo
// entry): false when there is none.
bool load_description();
// A number the description gives (colors, pairs, lines, cols); -1 where it gives none.
int number_of(const char* name);
// Whether the terminal can set colours: setaf and setab, or setf and setb.
bool sets_colors();
// The cursor moved to a row and column (from 0).
std::string cursor_to(int row, int col);
// A capability of one number (hpa, vpa, cuf, cub, ech), empty where the
// terminal has none.
std::string with_number(const char* name, int value);

}  // namespace platform::term
