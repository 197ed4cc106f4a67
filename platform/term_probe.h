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

// While the full screen runs: whether the terminal claims to erase in the
// current background colour (bce).
bool erases_in_colour();

}  // namespace platform::term
