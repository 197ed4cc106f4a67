// What shows the screen model and brings in the user's input: the terminal
// (ncurses) for real runs, a script for the tests.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;

  // Bring the display up to date with the screen model, sending only what
  // changed since the last call. Called before every wait for input.
  virtual void present() = 0;

  // Wait up to timeout_ms (-1: without limit) for input bytes as a terminal
  // sends them, and copy what is there into buf. Returns the number of bytes,
  // 0 when the time ran out (or the wait ended for a reason of the backend's
  // own, such as a resize), -1 when the input is gone for good (hang-up,
  // end of the script).
  virtual int read_input(uint8_t* buf, size_t size, int timeout_ms) = 0;

  // Whether the terminal reports mouse events.
  virtual bool has_mouse() = 0;

  // Pause for ms milliseconds while input keeps arriving.
  virtual void pause(int ms) = 0;

  // Take over the display for the full screen (the terminal starts here, at
  // the first full screen). Called often; only the first call counts.
  virtual void start() {}
};

// The backend in use; none until start-up or a test sets one. Without a
// backend every wait for input ends at once as if the input were gone.
void set_backend(Backend* b);
Backend* backend();

// The first full screen is about to be drawn: lets the backend take over.
void start_full_screen();

}  // namespace platform
