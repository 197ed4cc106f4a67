// <term.h> defines a macro for every terminfo capability, so it stays in
// this file alone.
#define NCURSES_WIDECHAR 1
#include "platform/term_probe.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

#include "platform/term_look.h"

namespace platform::term {

namespace {

bool cap_present(const char* cap) {
  // tigetstr gives null for a capability the terminal lacks and (char*)-1 for a name that is no
  // string capability; both, and an empty string, count as absent.
  return cap && cap != reinterpret_cast<const char*>(-1) && *cap;
}

std::string string_cap(const char* name) {
  const char* cap = tigetstr(name);
  return cap_present(cap) ? without_padding(cap) : std::string();
}

}  // namespace

Description describe_terminal() {
  Description d;
  const char* name = std::getenv("TERM");
  d.name = name ? name : "";
  if (d.name.empty()) return d;
  int err = 0;
  // With a non-null error pointer setupterm returns ERR; with null it would print a message and
  // exit the program.
  if (setupterm(nullptr, 1, &err) != OK) return d;
  // tigetflag gives 0 or -1 where the flag is not set, so only a terminal marked hardcopy fails
  // here.
  d.usable = cap_present(tigetstr("cup")) && tigetflag("hc") <= 0;
  d.kmous = cap_present(tigetstr("kmous"));
  // Frees the entry just read, so later lookups need load_description first.
  del_curterm(cur_term);
  return d;
}

std::string restore_sequence() {
  return string_cap("rmcup") + string_cap("cnorm") + string_cap("sgr0");
}

PasteModes paste_modes(const std::string& term_name) {
  PasteModes modes{string_cap("BE"), string_cap("BD")};
  // One string without the other is dropped, so that paste marking is not turned on with no way to
  // turn it off.
  if (modes.on.empty() || modes.off.empty()) modes = {};
  if (modes.on.empty() && offers_bracketed_paste(term_name)) modes = {"\033[?2004h", "\033[?2004l"};
  return modes;
}

}  // namespace platform::term

namespace platform::term {

std::string with_number(const char* name, int value) {
  const char* cap = tigetstr(name);
  if (!cap_present(cap)) return std::string();
  const char* done = tiparm(cap, value);
  return done ? without_padding(done) : std::string();
}

Sequences screen_sequences(int colors) {
  Sequences s;
  s.plain = string_cap("sgr0");
  s.bold = string_cap("bold");
  s.reverse = string_cap("rev");
  // With colors 0 every colour string stays empty; the bound of 16 keeps c inside fg and bg.
  for (int c = 0; c < 16 && c < colors; ++c) {
    s.fg[c] = with_number("setaf", c);
    s.bg[c] = with_number("setab", c);
  }
  s.left = string_cap("cub1");
  s.full_screen = string_cap("smcup");
  s.normal_screen = string_cap("rmcup");
  s.cursor_shown = string_cap("cnorm");
  s.clear = string_cap("clear");
  s.clear_to_end = string_cap("el");
  s.erases_chars = !with_number("ech", 1).empty();
  s.erase_in_color = tigetflag("bce") > 0;
  s.wraps = tigetflag("am") > 0;
  s.wraps_late = tigetflag("xenl") > 0;
  return s;
}

bool load_description() {
  int err = 0;
  return setupterm(nullptr, 1, &err) == OK;
}

int number_of(const char* name) {
  const int n = tigetnum(name);
  // Folds tigetnum's -1 (absent) and -2 (not a number) into one answer.
  return n >= 0 ? n : -1;
}

bool sets_colors() {
  return (cap_present(tigetstr("setaf")) && cap_present(tigetstr("setab"))) ||
         (cap_present(tigetstr("setf")) && cap_present(tigetstr("setb")));
}

std::string cursor_to(int row, int col) {
  const char* cap = tigetstr("cup");
  if (!cap_present(cap)) return std::string();
  // Row comes first, both from 0; on an xterm entry 0, 0 gives "\033[1;1H", the capability itself
  // adding the one.
  const char* done = tiparm(cap, row, col);
  return done ? without_padding(done) : std::string();
}

}  // namespace platform::term
