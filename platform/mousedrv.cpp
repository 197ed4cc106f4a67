// The mouse driver's state and its interrupt 33h functions, fed by the
// terminal's reports (platform/mousereport.h).
#include "platform/mousedrv.h"

#include <algorithm>

#include <utility>

#include "platform/backend.h"
#include "platform/console.h"

namespace platform {

namespace {

struct ButtonLog {
  uint16_t count = 0;
  uint16_t x = 0, y = 0;
};

struct Driver {
  bool installed = false;
  int visibility = -1;
  uint16_t buttons = 0;
  int x = 0, y = 0;
  int min_x = 0, max_x = kScreenCols * 8 - 8, min_y = 0, max_y = kScreenRows * 8 - 8;
  ButtonLog presses[3], releases[3];
  int16_t mickey_x = 0, mickey_y = 0;
  bool news = false;
};

// The driver, and what the run-time library around it keeps.
struct Mouse {
  Driver driver;
  int dos_major = 7;         // the DOS version reported to the mouse layer
  unsigned long raised = 0;  // interrupts 33h so far
  unsigned long looks = 0;   // of them, asking for the buttons
};

Mouse mouse;
Driver& drv = mouse.driver;

// Function 0's reset: everything as at the start but whether a driver is there.
void reset_driver() {
  const bool installed = drv.installed;
  drv = Driver{};
  drv.installed = installed;
}

// Functions 7 and 8: the range of one axis from CX and DX (signed, either
// order), the position kept inside it.
void set_range(const REGS16& r, int& min, int& max, int& pos) {
  int lo = static_cast<int16_t>(r.cx), hi = static_cast<int16_t>(r.dx);
  if (lo > hi) std::swap(lo, hi);
  min = lo;
  max = hi;
  pos = std::clamp(pos, lo, hi);
}

// Button index (0 left, 1 right, 2 middle) to its bit.
constexpr uint16_t kBit[3] = {1, 2, 4};

}  // namespace

void int33(REGS16& r) {
  ++mouse.raised;
  switch (r.ax) {
    case 0: {  // reset and status
      drv.installed = backend() && backend()->has_mouse();
      reset_driver();
      if (drv.installed) {
        r.ax = 0xFFFF;
        r.bx = 3;
      } else {
        r.ax = 0;
        r.bx = 0;
      }
      return;
    }
    default:
      break;
  }
  if (!drv.installed) return;  // the vector leads nowhere: registers unchanged
  switch (r.ax) {
    case 1:
      if (drv.visibility < 0) ++drv.visibility;
      return;
    case 2:
      --drv.visibility;
      return;
    case 3:
      ++mouse.looks;
      r.bx = drv.buttons;
      r.cx = static_cast<uint16_t>(drv.x);
      r.dx = static_cast<uint16_t>(drv.y);
      return;
    case 4:
      drv.x = std::clamp<int>(static_cast<int16_t>(r.cx), drv.min_x, drv.max_x) & ~7;
      drv.y = std::clamp<int>(static_cast<int16_t>(r.dx), drv.min_y, drv.max_y) & ~7;
      return;
    case 5:
    case 6: {
      ++mouse.looks;
      const int b = r.bx < 3 ? r.bx : 0;
      ButtonLog& log = r.ax == 5 ? drv.presses[b] : drv.releases[b];
      r.ax = drv.buttons;
      r.bx = log.count;
      r.cx = log.x;
      r.dx = log.y;
      log.count = 0;
      return;
    }
    case 7:
      set_range(r, drv.min_x, drv.max_x, drv.x);
      return;
    case 8:
      set_range(r, drv.min_y, drv.max_y, drv.y);
      return;
    case 11:
      r.cx = static_cast<uint16_t>(drv.mickey_x);
      r.dx = static_cast<uint16_t>(drv.mickey_y);
      drv.mickey_x = drv.mickey_y = 0;
      return;
    case 16:  // hide inside a rectangle: the terminal draws its own pointer
      --drv.visibility;
      return;
    default:  // 9, 10, 12, 13, 14, 15, 19: accepted, nothing to do on a terminal
      return;
  }
}

void getvect33(uint16_t& es, uint16_t& bx) {
  const bool present = backend() && backend()->has_mouse();
  es = present ? 0xC800 : 0;
  bx = present ? 0x0010 : 0;
}

int dos_major_version() { return mouse.dos_major; }
void set_dos_major_version(int major) { mouse.dos_major = major; }
unsigned long interrupts_raised() { return mouse.raised; }
unsigned long button_looks() { return mouse.looks; }

void mouse_report(int buttons, int col, int row) {
  const bool inside = col >= 0 && col < kScreenCols && row >= 0 && row < kScreenRows;
  if (!inside) buttons &= drv.buttons;  // outside the screen: only releases count
  if (inside) {
    const int nx = std::clamp(col * 8, drv.min_x, drv.max_x);
    const int ny = std::clamp(row * 8, drv.min_y, drv.max_y);
    if (nx != drv.x || ny != drv.y) {
      drv.mickey_x = static_cast<int16_t>(drv.mickey_x + (nx - drv.x));
      drv.mickey_y = static_cast<int16_t>(drv.mickey_y + (ny - drv.y));
      drv.x = nx;
      drv.y = ny;
      drv.news = true;
    }
  }
  for (int b = 0; b < 3; ++b) {
    const bool was = drv.buttons & kBit[b], now = buttons & kBit[b];
    if (was == now) continue;
    ButtonLog& log = now ? drv.presses[b] : drv.releases[b];
    ++log.count;
    log.x = static_cast<uint16_t>(drv.x);
    log.y = static_cast<uint16_t>(drv.y);
    drv.news = true;
  }
  drv.buttons = static_cast<uint16_t>(buttons & 7);
}

bool mouse_news() {
  const bool n = drv.news;
  drv.news = false;
  return n;
}

void reset_mouse_driver() {
  drv = Driver{};
  mouse.dos_major = 7;
}

int mouse_visibility() { return drv.visibility; }

}  // namespace platform
