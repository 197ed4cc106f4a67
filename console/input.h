// The single input reader: every key and click becomes one 8-bit code.
#pragma once
#include <cstddef>
#include <cstdint>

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

// The reader upper-cases typed letters with UpperAtoZ (platform/letters.h).

}  // namespace yako
