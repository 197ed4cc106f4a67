// Mouse reports to the driver: the buttons held kept across reports, since
// a report names only the button that changed.
#include "platform/mousereport.h"

#include "platform/mousedrv.h"

namespace platform {

namespace {

int held = 0;  // buttons the terminal has reported held, as the driver's bits

// The driver's bit (1 left, 2 right, 4 middle) of a report's button number
// (0 left, 1 middle, 2 right; 3 a release in the X10 form, naming none).
constexpr int kButtonBit[4] = {1, 4, 2, 0};
constexpr int kMotion = 32;  // the pointer moved with a button held
constexpr int kWheel = 64;   // a wheel turned: nothing for the driver
constexpr int kAllButtons = 7;

// One report at a 0-based cell: `bits` went down, or up with `release`.
std::optional<ButtonReport> report_of(int code, int col, int row, int bits, bool release) {
  if (code & kWheel) return std::nullopt;
  const bool moved = code & kMotion;
  if (!moved) held = release ? held & ~bits : held | bits;
  return ButtonReport{held, col, row, !moved && !release};
}

}  // namespace

std::optional<ButtonReport> x10_report(uint8_t b, uint8_t x, uint8_t y) {
  const int code = b - 32;
  // The X10 form says that a button went up, not which: all of them.
  const bool up = (code & 3) == 3;
  return report_of(code, x - 33, y - 33, up ? kAllButtons : kButtonBit[code & 3], up);
}

std::optional<ButtonReport> sgr_report(int b, int x, int y, bool release) {
  return report_of(b, x - 1, y - 1, kButtonBit[b & 3], release);
}

void tell_driver(const ButtonReport& report) { mouse_report(report.buttons, report.col, report.row); }

void release_mouse_buttons() {
  held = 0;
  mouse_report(0, -1, -1);
}

void forget_mouse_buttons() { held = 0; }

}  // namespace platform
