// Mouse reports as terminals send them, in the two forms of xterm's control
// sequences (the classic X10 form and the SGR form of mode 1006), turned into
// the mouse driver's news (platform/mousedrv.h). The key decoder finds the
// reports in the terminal's bytes and hands their numbers over.
#pragma once
#include <cstdint>

namespace dos {

// ESC [ M b x y: the three bytes after the M, each a number plus 32, the
// cell counted from 1.
void take_x10_report(uint8_t b, uint8_t x, uint8_t y);
// ESC [ < b ; x ; y M, a press or a motion, or ending in m, a release; the
// cell counted from 1.
void take_sgr_report(int b, int x, int y, bool release);

// The input is gone: every button the terminal reported held comes up.
void release_mouse_buttons();
// Forgets the buttons the terminal reported held, telling the driver nothing
// (tests).
void forget_mouse_buttons();

}  // namespace dos
