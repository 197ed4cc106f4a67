// The terminal: the screen model shown through ncurses, keys and mouse
// reports read from the terminal. Started at the first full screen.
#pragma once
#include <string>

#include "platform/backend.h"
#include "platform/messages.h"

namespace platform {

// How the full screen uses the terminal, from the command line: mouse
// reports asked for (off: the terminal's own selection works, and the mouse
// driver reports none), colours (off, or NO_COLOR set to anything non-empty:
// no colour sequences at all, the highlight in reverse video and bright text
// bold), and code page 437 shown in ASCII even in a UTF-8 locale.
struct TerminalSwitches {
  bool mouse = true;
  bool color = true;
  bool ascii = false;
};
// Takes effect when the terminal starts (the first full screen); -U and the
// messages on the normal terminal never start it.
void set_terminal_switches(const TerminalSwitches& switches);

// Whether the program has a terminal to run its screens on.
bool have_terminal();

// The terminal backend; created on first use, started (full screen, raw keys,
// mouse reporting) when the first full screen is drawn.
Backend* terminal_backend();

// Gives the terminal back as it was (on every way out). Safe to call often.
void end_screen();
bool screen_running();

// The messages (platform/messages.h) of a program with the terminal: printing
// on the normal terminal before or after the full screen leaves the full
// screen first when it is running, so the text stays readable; waiting for a
// key takes one key on the normal terminal (raw, any key), or one from a
// script, and continues at once when there is no terminal to read from, or
// after console_never_wait.
// From now on console_wait_key returns at once: for the modes meant for scripts.
void console_never_wait();
// Leaves text on the normal terminal for ms milliseconds, or until a key
// (which is taken); at once without a terminal or under a script.
void console_pause_key(int ms);
// Waits at most ms milliseconds on the normal terminal for a key and returns
// its first byte (27: Esc alone; 0: another key that begins with Esc); -1
// when none came, at once without a terminal or under a script.
int console_key_within(int ms);
// The same, also ended when `fd` becomes readable: then kReadyNotKey, the
// key left unread. Without a terminal it waits for `fd` alone.
constexpr int kReadyNotKey = -2;
int console_key_or_ready(int fd, int ms);

}  // namespace platform
