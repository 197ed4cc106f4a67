// The help file "VOVEVID.ORE", as the compiler writes it and the viewer reads
// it: an index of 256 slots, slot n at byte 4 * n holding the 32-bit
// little-endian offset of entry n's text (0: no help for n), then the texts.
// A text runs from its offset, one line per line feed, the title first, up to
// a line whose first byte is 0xFE.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"

namespace yako {

constexpr int kHelpSlots = 256;
constexpr size_t kHelpSlotSize = 4;
constexpr size_t kHelpIndexSize = kHelpSlots * kHelpSlotSize;  // where the texts start
constexpr uint8_t kHelpEndMark = 0xFE;

// The byte slot n starts at.
constexpr size_t HelpSlotAt(int n) { return kHelpSlotSize * static_cast<size_t>(n); }

inline uint32_t GetHelpSlot(const uint8_t* slot) { return GetLE32(slot); }
inline void PutHelpSlot(uint8_t* slot, uint32_t offset) { PutLE32(slot, offset); }

}  // namespace yako
