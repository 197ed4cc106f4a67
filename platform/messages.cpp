// The messages of the layers that never draw, through what the terminal
// library put in, or plain standard output and error.
#include "platform/messages.h"

#include <cstdio>

namespace platform {

namespace {

void plain_print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

void plain_error(const std::string& text) {
  std::fflush(stdout);
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

void no_wait() {}

// Constant-initialized, so a library may put in its own during start-up.
constinit Messages messages{plain_print, plain_error, no_wait};

}  // namespace

void set_messages(const Messages& given) { messages = given; }

void console_print(const std::string& text) { messages.print(text); }
void console_error(const std::string& text) { messages.error(text); }
void console_wait_key() { messages.wait_key(); }

}  // namespace platform
