// Value cells. Every cell starts with a blank at the value column, which is
// the label length of the table's first row plus 4. A value outside the
// range its cell knows is shown as a number in the cell's width, so that no
// table is read outside its rows; the stored value is left as it is.
#include "console/cells.h"

#include <cstring>

#include "console/frame.h"
#include "platform/console.h"
#include "store/image.h"
#include "store/lines.h"

namespace yako {

namespace {

// Field numbers (switch numbers) of the global switches screen with a form
// of their own.
constexpr int SwitchNumber(std::string_view name) {
  return static_cast<int>(LineNamed(lines::kSwitchLines, name).offset);
}
constexpr int kFieldLite = SwitchNumber("yako_lite");
constexpr int kFieldLiteRoom = SwitchNumber("lite_room_letter");
constexpr int kFieldLiteClub = SwitchNumber("lite_club_room");
constexpr int kFieldIconNames = SwitchNumber("icon_names");
constexpr int kFieldSysopMethod = SwitchNumber("sysop_available");

constexpr int kBlackNameColor = 8;
constexpr int kBlackName = kColorCount;  // colortext entry "(Black)"

bool ShowsName(int field) {
  return field == kFieldLiteRoom || field == kFieldLiteClub || field == kFieldIconNames ||
         field == kFieldSysopMethod;
}

void CellColors(int x, int sel, int field, int8_t flag) {
  if (x == sel) {
    HighlightColors();
    return;
  }
  platform::textbackground(0);
  if (ShowsName(field))
    TextColor(Chart(kChartNormal));
  else
    TextColor(YesNoColor(flag));
}

void YesNoCell(int flag) { WordCell(kYesNo, flag != 0); }

int8_t SwitchOf(const PromptRow& row) {
  return row.field < sizeof switches ? switches[row.field] : 0;
}

// The room of YAKO Lite: " n/a " while YAKO Lite is off; otherwise the room's
// name from `rooms` for the values it names, and any other value
// as the number it would give (the club rooms are numbered from 1, so a club
// value of 8 shows 9).
void LiteCell(int8_t flag, const WordList& rooms, int numberFrom) {
  if (switches[kFieldLite] == 0)
    NotApplicableCell();
  else if (const char* name = WordOf(rooms, flag))
    platform::cprintf(" %s  ", name);
  else
    platform::cprintf(" %-4d", flag + numberFrom);
}

void SysopMethodCell(int8_t flag) {
  if (WordOf(kSysopMethods, flag))
    WordCell(kSysopMethods, flag);
  else
    platform::cprintf(" %-21d ", flag);
}

// The cell of a switch by its field number, at the cursor.
void SwitchCell(int field, int8_t flag) {
  switch (field) {
    case kFieldLiteRoom:
      LiteCell(flag, kLiteRooms, 0);
      break;
    case kFieldLiteClub:
      LiteCell(flag, kLiteClubRooms, 1);
      break;
    case kFieldIconNames:
      WordCell(kIconNames, flag != 0);
      break;
    case kFieldSysopMethod:
      SysopMethodCell(flag);
      break;
    default:
      YesNoCell(flag);
      break;
  }
}

}  // namespace

void WordCell(const WordList& words, int value) {
  platform::cprintf(" %-*s ", LongestWord(words), words.word[value]);
}

void NotApplicableCell() { platform::cputs(" n/a "); }

int DisplayYesNo(int line, int x, int8_t flag, int sel, const PromptRow* msg) {
  const int field = msg[x].field;
  if (field == kFieldLite) {
    // Rows 1 and 2 show a value or n/a by this switch: draw them again first.
    PlainColors();
    for (int row = 1; row <= 2 && row < PromptRows(msg); ++row)
      if (msg[row].field != kFieldLite) DisplayYesNo(LineOfRow(row), row, SwitchOf(msg[row]), sel, msg);
  }
  platform::gotoxy(ValueColumn(msg), line);
  CellColors(x, sel, field, flag);
  SwitchCell(field, flag);
  platform::textbackground(0);
  platform::clreol();
  if (x == sel) FocusOnHighlight(line);
  return 0;
}

int DisplayYesNoIfApplies(bool applies, int sw, int8_t selected) {
  if (!applies) {
    NotApplicableCell();
    return sw;
  }
  return DisplayYesNo2(sw, selected);
}

int DisplayYesNo2(int sw, int8_t selected) {
  if (selected == 0) TextColor(YesNoColor(sw));
  YesNoCell(sw);
  return sw;
}

int DisplayColors2(int8_t selected, int clr) {
  if (clr < 0 || clr >= kColors) {
    if (selected == 0) TextColor(Chart(kChartNormal));
    platform::cprintf(" %-10d ", clr);
    return 0;
  }
  int name = clr;
  if (selected == 0) {
    if (clr == 0) {
      TextColor(kBlackNameColor);
      name = kBlackName;
    } else {
      TextColor(clr);
    }
  }
  platform::cprintf(" %-10s ", colortext[name]);
  return 0;
}

// `dest` must hold the longer of `width` characters and the digits, plus the
// terminating zero: at least width + 1 bytes and 12 for any int in base 10
// ("-2147483648"), 33 in base 2. The number is right-aligned in `width`
// places; one that needs more comes back as its digits alone. A negative
// number has a minus sign in base 10 and is taken as unsigned in the other
// bases; a base outside 2 to 36 is taken as 10.
int RightJustInt(char* dest, int num, int base, int width) {
  if (base < 2 || base > 36) base = 10;
  const bool negative = num < 0 && base == 10;
  unsigned value = negative ? 0u - static_cast<unsigned>(num) : static_cast<unsigned>(num);
  char digits[40];  // in reverse order
  int n = 0;
  do {
    digits[n++] = "0123456789abcdefghijklmnopqrstuvwxyz"[value % static_cast<unsigned>(base)];
    value /= static_cast<unsigned>(base);
  } while (value != 0);
  if (negative) digits[n++] = '-';
  const int blanks = width > n ? width - n : 0;
  std::memset(dest, ' ', static_cast<size_t>(blanks));
  for (int i = 0; i < n; ++i) dest[blanks + i] = digits[n - 1 - i];
  dest[blanks + n] = 0;
  return 0;
}

}  // namespace yako
