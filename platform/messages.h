// Messages on the normal terminal for the layers that never draw: the
// store's reports and its "press a key" stops. The terminal library puts in
// its own (they leave the full screen first, and wait for a key on the
// terminal or from a script); a program without it prints to standard output
// and error and waits for no key.
#pragma once
#include <string>

namespace platform {

struct Messages {
  void (*print)(const std::string& text);
  void (*error)(const std::string& text);
  void (*wait_key)();
};
// From now on the messages go through these.
void set_messages(const Messages& messages);

void console_print(const std::string& text);
void console_error(const std::string& text);
// Waits for one key on the normal terminal (see platform/term.h).
void console_wait_key();

}  // namespace platform
