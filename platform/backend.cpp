// The backend in use: the terminal's, set at start-up, or a test's script.
#include "platform/backend.h"

namespace platform {

namespace {

Backend* current = nullptr;

}  // namespace

void set_backend(Backend* b) { current = b; }
Backend* backend() { return current; }

void start_full_screen() {
  if (current) current->start();
}

}  // namespace platform
