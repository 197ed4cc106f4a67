// A backend that plays a script of input and keeps the screen for the tests
// to read. Each queued item is one burst, as a terminal would send it; a burst
// reaches the program only when it waits for input, so keys queued here are
// never "already typed" (see type_ahead for that). When the script is used
// up, the input is gone: every wait returns Esc, so each screen leaves by its
// own way out.
#pragma once
#include <deque>
#include <functional>
#include <string>

#include "platform/backend.h"

namespace platform {

class ScriptedBackend : public Backend {
 public:
  ScriptedBackend() = default;

  // Key bursts as a terminal sends them (xterm forms).
  ScriptedBackend& keys(const std::string& bytes);  // one burst
  ScriptedBackend& text(const std::string& chars);  // one burst per character
  ScriptedBackend& key(const std::string& name);    // "Up", "F1", "Enter", "Esc", "Del", ...
  ScriptedBackend& type_ahead(const std::string& bytes);  // already waiting at the next look

  // Mouse, by 0-based cell, in the SGR form (button 0 left, 1 middle, 2 right).
  ScriptedBackend& press(int col, int row, int button = 0);
  ScriptedBackend& release(int col, int row, int button = 0);
  ScriptedBackend& move(int col, int row, int held_button = 0);
  // Press and release on one cell, as two bursts.
  ScriptedBackend& click(int col, int row, int button = 0);
  // The same in the classic X10 form.
  ScriptedBackend& click_x10(int col, int row, int button = 0);

  bool mouse = true;           // whether the terminal reports mouse events
  int presents = 0;            // how often the program rendered
  long paused_ms = 0;          // total of the pauses asked for
  size_t waits_after_end = 0;  // reads made after the script ran out

  size_t remaining() const { return bursts_.size(); }

  // Called each time the program renders, before it waits: a test can look
  // at the screen as the user sees it at that moment.
  std::function<void()> on_present;

  void present() override {
    ++presents;
    if (on_present) on_present();
  }
  int read_input(uint8_t* buf, size_t size, int timeout_ms) override;
  bool has_mouse() override { return mouse; }
  void pause(int ms) override { paused_ms += ms; }

 private:
  std::deque<std::string> bursts_;
  std::string ahead_;
};

// The xterm byte sequence of a named key; empty for an unknown name.
std::string key_sequence(const std::string& name);

}  // namespace platform
