// The full screen on the terminal, through ncursesw: the screen model drawn
// at the top left, or a notice while the terminal is too small for it. Only
// platform/term.cpp uses this.
#pragma once
#include <string>

namespace dos::term {

// Takes the terminal over: ncursesw on standard input and output, keys left
// raw for the program to read itself, colours, and mouse reporting when
// `mouse` is set. `utf8` says the locale is UTF-8. False when the terminal
// cannot be started.
bool open_screen(bool mouse, bool utf8);
// Gives the terminal back to the line mode it had (mouse reporting off, the
// normal screen); resume_screen takes it over again.
void close_screen();
void resume_screen();
bool screen_open();
// Whether open_screen succeeded once.
bool screen_made();

// Brings the terminal up to date with the screen model (or the notice),
// sending what changed since the last time.
void draw_screen();
// The terminal changed size: takes the new size and draws everything again.
void resize_screen();
// The terminal may have been reset behind the program's back (it was stopped
// and continued): raw keys and mouse reporting again, everything drawn again.
void refresh_screen();

// What a fatal signal writes to give the terminal back (mouse reporting off,
// the normal screen, normal cursor and attributes). Set by open_screen.
const std::string& emergency_restore();

}  // namespace dos::term
