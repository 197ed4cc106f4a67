// Placeholder until the terminal backend lands.
#include "platform/term.h"

#include <cstdio>
#include <unistd.h>

namespace dos {
bool have_terminal() { return isatty(0) && isatty(1); }
Backend* terminal_backend() { return nullptr; }
void start_screen() {}
void end_screen() {}
bool screen_running() { return false; }
void console_print(const std::string& text) { std::fputs(text.c_str(), stdout); }
void console_error(const std::string& text) { std::fputs(text.c_str(), stderr); }
void console_wait_key() {}
}  // namespace dos
