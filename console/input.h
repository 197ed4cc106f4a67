// The single input reader: every key and click becomes one 8-bit code.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/keyboard.h"
#include "platform/letters.h"

namespace yako {

// Extended keys come as their scan code + 100; every code below is a
// character.
constexpr int kScanCodeBase = 100;

// Codes the screens dispatch on.
enum : uint8_t {
  kCodeClick = 5,
  kCodeBackspace = 8,
  kCodeTab = 9,
  kCodeEnter = 13,
  kCodeEsc = 27,
  kCodeSpace = 32,
  kCodeF1 = 159,
  kCodeF2 = 160,  // also Ctrl-U
  kCodeF3 = 161,
  kCodeF5 = 163,
  kCodeF6 = 164,
  kCodeF10 = 168,
  kCodeHome = 171,
  kCodeUp = 172,
  kCodePgUp = 173,
  kCodeLeft = 175,
  kCodeRight = 177,
  kCodeEnd = 179,
  kCodeDown = 180,
  kCodePgDn = 181,
  kCodeIns = 182,
  kCodeDel = 183,
  kCodeRedo = 255,  // pushed back by a screen after a field edit
};

// The last click: button bits and the 0-based cell.
extern int16_t button;
extern int16_t curx;
extern int16_t cury;

uint8_t GetInput();

// While one lives, text pasted into the terminal (bracketed paste) is typed
// here, as into a text field, or with false dropped (platform/keyboard.h).
class PasteTyped {
 public:
  explicit PasteTyped(bool typed) : before_(platform::set_paste_typed(typed)) {}
  ~PasteTyped() { platform::set_paste_typed(before_); }
  PasteTyped(const PasteTyped&) = delete;
  PasteTyped& operator=(const PasteTyped&) = delete;

 private:
  bool before_;
};

// While one lives, a turn of the mouse wheel comes as Up or Down, for a list
// that scrolls; elsewhere it gives nothing.
class WheelScrolls {
 public:
  WheelScrolls() : before_(platform::set_wheel_scrolls(true)) {}
  ~WheelScrolls() { platform::set_wheel_scrolls(before_); }
  WheelScrolls(const WheelScrolls&) = delete;
  WheelScrolls& operator=(const WheelScrolls&) = delete;

 private:
  bool before_;
};

// The reader upper-cases typed letters with UpperAtoZ (platform/letters.h).

}  // namespace yako
