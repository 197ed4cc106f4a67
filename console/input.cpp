// The input reader: waits for a key or a mouse button, and turns either into
// one 8-bit code; a click leaves its cell in curx and cury.
#include "console/input.h"

#include "console/mouse.h"
#include "platform/keyboard.h"

namespace yako {

int16_t button = 0;
int16_t curx = 0;
int16_t cury = 0;

namespace {

bool ButtonDown(int16_t& bits, int16_t& x, int16_t& y) {
  get_status(&bits, &x, &y);
  return bits != 0;
}

// Waits until a key is waiting or a button is down. The platform wakes us on
// every key and mouse report, so the wait uses no processor time.
void WaitForKeyOrButton(int16_t& bits, int16_t& x, int16_t& y) {
  for (;;) {
    if (platform::kbhit()) return;
    if (mouseon && ButtonDown(bits, x, y)) return;
    platform::wait_input();
  }
}

// The waiting key's code, or 0 for a key that gives none.
uint8_t KeyCode() {
  const uint8_t c = UpperAtoZ(platform::getch());
  if (c == 21) return kCodeF2;  // Ctrl-U
  if (c != 0) return c;
  if (!platform::kbhit()) return 0;  // a lone 0: dropped
  const int scan = platform::getch();
  if (scan <= 83) return static_cast<uint8_t>(scan + kScanCodeBase);
  return 0;  // keys beyond the PC's first 84 give nothing
}

// A click: where the button went down counts; the code comes once it is up.
uint8_t ClickCode(int16_t bits, int16_t x, int16_t y) {
  button = bits;
  curx = static_cast<int16_t>(x / 8);
  cury = static_cast<int16_t>(y / 8);
  platform::delay(25);
  while (ButtonDown(bits, x, y)) {
    if (platform::input_gone()) break;
    platform::wait_mouse();  // keys typed meanwhile wait their turn
  }
  return button == 2 ? kCodeEsc : kCodeClick;
}

}  // namespace

uint8_t GetInput() {
  show_cursor();
  for (;;) {
    int16_t bits = 0, x = 0, y = 0;
    WaitForKeyOrButton(bits, x, y);
    if (!platform::kbhit()) return ClickCode(bits, x, y);
    if (const uint8_t code = KeyCode()) return code;  // a key wins over a held button
  }
}

}  // namespace yako
