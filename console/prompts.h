// Every text of the screens: the prompt tables (50-byte rows: help entry,
// field number, label; a row with help entry 0 ends a table), the record
// name tables in the same layout, the titles and the colour names.
#pragma once
#include <array>
#include <cstdint>

#include "store/settings.h"

namespace yako {

struct PromptRow {
  uint8_t help;
  uint8_t field;
  char label[48];
};
static_assert(sizeof(PromptRow) == 50);

extern const PromptRow prompt1[6];    // main menu items
extern const PromptRow prompt[6];     // file paths
extern const PromptRow prompt3[13];   // global switches
extern const PromptRow prompt12[14];  // public/private room preferences
extern const PromptRow pubcolor[9];   // room colours
extern const PromptRow prompt11[15];  // club room preferences
extern const PromptRow prompt5[9];    // security attributes
extern const PromptRow prompt8[13];   // public/private record names
extern const PromptRow prompt9[10];   // club record names
extern const PromptRow prompt6[24];   // security record names
extern const std::array<PromptRow, kRoomTypeCount + 1> roomtypestr;  // club room types, from the settings

extern const char promptheader[7][70];
extern const PromptRow* const promptlist[7];
extern const std::array<const char*, kColorCount + 1> colortext;  // colours 0-15, then "(Black)"
constexpr int kColors = kColorCount;     // the colours a colour cell steps through
inline constexpr const auto& prompt7 = kSysopMethodWords;  // sysop available methods

// Number of rows before the end row.
int PromptRows(const PromptRow* table);
// Length of a row's label.
int LabelLength(const PromptRow& row);
// The value column of a screen: the label length of its row 0, plus 4.
int ValueColumn(const PromptRow* table);

}  // namespace yako
