// The screens' prompt tables (50-byte rows: help entry, field number,
// label; a row with help entry 0 ends a table), each row made from its line
// in the table of settings (store/lines.h: its letter, label and help
// entry), the record name tables in the same layout, the screens' titles and
// the colour names. The other texts of the screens (footers, notices,
// questions) stand in the screens that show them.
#pragma once
#include <array>
#include <cstdint>
#include <iterator>

#include "store/lines.h"
#include "store/settings.h"

namespace yako {

struct PromptRow {
  uint8_t help;
  uint8_t field;
  char label[48];
};
static_assert(sizeof(PromptRow) == 50);

// Each table has an end row after its rows.
extern const PromptRow (&prompt1)[std::size(kScreens) + 1];         // main menu items
extern const PromptRow (&prompt)[kPathLineCount + 1];               // file paths
extern const PromptRow (&prompt3)[kSwitchLineCount + 1];            // global switches; fields are switch numbers
extern const PromptRow (&prompt12)[kPublicLineCount + 3];           // public/private room preferences
extern const PromptRow (&pubcolor)[kColorLineCount + 1];            // room colours; fields are colour places
extern const PromptRow (&prompt11)[kClubLineCount + 2];             // club room preferences
extern const PromptRow (&prompt5)[kSecurityLineCount + 2];          // security attributes
extern const PromptRow (&prompt8)[kPublicRecordsShown + 1];         // public/private record names
extern const PromptRow (&prompt9)[kClubRecordsShown + 1];           // club record names
extern const PromptRow (&prompt6)[kSecurityRecordsShown + 1];       // security record names
extern const std::array<PromptRow, kRoomTypeCount + 1> roomtypestr;  // club room types, from the settings

extern const char promptheader[7][70];
extern const PromptRow* const promptlist[7];
extern const std::array<const char*, kColorCount + 1> colortext;  // colours 0-15, then "(Black)"
constexpr int kColors = kColorCount;     // the colours a colour cell steps through
inline constexpr const auto& prompt7 = kSysopMethodWords;  // sysop available methods

// Field numbers of prompt12, the public/private room preferences, by what
// each row shows.
namespace pubfield {
enum : uint8_t {
  kRecord = 0,
  kUseDefault = 1,
  kUseAction = 2,
  kActionWords = 3,
  kActionComments = 4,
  kDeleteEmpty = 5,
  kTearbar = 6,
  kExpressExit = 7,
  kAllowReplies = 8,
  kAllowWhisper = 9,
  kAllowInvite = 10,
  kColors = 11,
  kReviewMethod = 14,
};
}  // namespace pubfield

// The prompt tables of the screen a main menu item opens.
struct ScreenPrompts {
  char menu;
  const PromptRow* rows;
  const PromptRow* records;  // the record chooser's texts; null on a screen without records
};
// The tables of the screen of menu item 'A' to 'E'; null for any other letter.
const ScreenPrompts* PromptsOf(char menu);

// Number of rows before the end row.
int PromptRows(const PromptRow* table);
// Length of a row's label.
int LabelLength(const PromptRow& row);
// The value column of a screen: the label length of its row 0, plus 4.
int ValueColumn(const PromptRow* table);

}  // namespace yako
