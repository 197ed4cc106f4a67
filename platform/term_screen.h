// The full screen on the terminal, through ncursesw: the screen model drawn
// at the top left, or a notice while the terminal is too small for it. Only
// platform/term.cpp uses this.
#pragma once
#include <string>

namespace platform::term {

// What the full screen asks of the terminal.
struct ScreenModes {
  bool mouse = false;    // mouse reporting
  bool unicode = false;  // code page 437 as Unicode characters (else ASCII)
  bool color = true;     // colours where the terminal has them (else none at all)
};

// Takes the terminal over (its terminfo entry, standard input and output), keys left
// raw for the program to read itself, in these modes, and bracketed paste
// where the terminal offers it (platform/term_probe.h). False when the
// terminal cannot be started.
bool open_screen(const ScreenModes& modes);
// Gives the terminal back to the line mode it had (mouse reporting and
// bracketed paste off, the normal screen); resume_screen takes it over again.
void close_screen();
void resume_screen();
bool screen_open();
// Whether open_screen succeeded once.
bool screen_made();
// Whether the notice that the terminal is too small stands in place of the
// screen model: what is typed or clicked meanwhile is not for the screen.
bool notice_shown();

// Brings the terminal up to date with the screen model (or the notice),
// sending what changed since the last time, and puts its cursor on the
// model's focus.
void draw_screen();
// The terminal changed size: takes the new size and draws everything again.
void resize_screen();
// The terminal may have been reset behind the program's back (it was stopped
// and continued): raw keys, mouse reporting and bracketed paste again, everything drawn
// again.
void refresh_screen();

// What a fatal signal writes to give the terminal back (mouse reporting and
// bracketed paste off, the normal screen, normal cursor and attributes). Set by open_screen.
const std::string& emergency_restore();

}  // namespace platform::term
