// The mouse driver behind interrupt 33h, served by the terminal's mouse
// reports. Positions are in driver units: a character cell is 8 x 8.
#pragma once
#include <cstdint>

namespace platform {

struct REGS16 {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, es = 0;
};

// Raise interrupt 33h with these registers; the driver's answer comes back in them.
// Function 0 (reset) finds a driver when the backend reports mouse events.
void int33(REGS16& r);

// DOS function 35h for interrupt 33h: the vector's segment and offset. Both 0
// when no driver is installed (the terminal does not report mouse events).
void getvect33(uint16_t& es, uint16_t& bx);

// The DOS version the run-time library records at start-up: 7.
int dos_major_version();
// Another version, for tests of the older start-up paths (reset_mouse_driver
// brings back 7).
void set_dos_major_version(int major);
// How often interrupt 33h has been raised so far.
unsigned long interrupts_raised();
// How often the program has asked for the buttons so far (functions 3, 5
// and 6): the key decoder lets a button go up only after a look at it went
// down (platform/keyboard.cpp).
unsigned long button_looks();

// A mouse report from the terminal: buttons held now (bit 0 left, bit 1 right,
// bit 2 middle) and the 0-based cell. A report outside 80x25 moves nothing and
// presses nothing; it can only let buttons go. A negative cell keeps the position.
void mouse_report(int buttons, int col, int row);

// Whether anything happened since the last call (used by wait_input).
bool mouse_news();

// Back to the state at program start (tests).
void reset_mouse_driver();

// The driver's visibility counter: 0 shown, below 0 hidden.
int mouse_visibility();

}  // namespace platform
