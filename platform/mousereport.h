// Mouse reports as terminals send them, in the two forms of xterm's control
// sequences (the classic X10 form and the SGR form of mode 1006), turned into
// what the mouse driver is told (platform/mousedrv.h). The key decoder finds
// the reports in the terminal's bytes, hands their numbers over and tells the
// driver in turn.
#pragma once
#include <cstdint>
#include <optional>

namespace platform {

// What one report tells the driver: the buttons held after it (the driver's
// bits) and the 0-based cell; `press` when all it did was put buttons down.
struct ButtonReport {
  int buttons = 0;
  int col = 0, row = 0;
  bool press = false;
};

// ESC [ M b x y: the three bytes after the M, each a number plus 32, the
// cell counted from 1. Nothing for a turn of the wheel.
std::optional<ButtonReport> x10_report(uint8_t b, uint8_t x, uint8_t y);
// ESC [ < b ; x ; y M, a press or a motion, or ending in m, a release; the
// cell counted from 1. Nothing for a turn of the wheel.
std::optional<ButtonReport> sgr_report(int b, int x, int y, bool release);
// Passes a report on to the driver.
void tell_driver(const ButtonReport& report);

// The input is gone: every button the terminal reported held comes up.
void release_mouse_buttons();
// Forgets the buttons the terminal reported held, telling the driver nothing
// (tests).
void forget_mouse_buttons();

}  // namespace platform
