// The security attributes screen. Row A chooses the record, row B switches
// its use of the Default Settings, rows C to H are its levels and letter
// sets. The screen reads keys itself on rows A and B; arriving on rows C to H
// opens the line editor at once, and an edit that ends with a move carries
// on into the editor of the next row.
#include "screens/security.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/cells.h"
#include "console/frame.h"
#include "console/help.h"
#include "console/input.h"
#include "console/mouse.h"
#include "platform/console.h"
#include "screens/attrsets.h"
#include "screens/pattern.h"
#include "screens/screens.h"
#include "store/image.h"

namespace yako {

namespace {

constexpr int kSecurityMenu = 6;
constexpr int8_t kSecurityPrompt = 5;
using lines::kSecurityLines;

constexpr int kRowChooser = 0;
constexpr int kRowUseDefault = RowNamed(kSecurityLines, "use_default");
constexpr int kFirstLevelRow = RowNamed(kSecurityLines, "min_level");
constexpr int kFirstLetterRow = RowNamed(kSecurityLines, "required_attr");
constexpr int kTextSize = 47;

// The members the level rows and the letter rows edit, in row order.
int16_t accesslevels::* const kLevelFields[2] = {&accesslevels::minlevel, &accesslevels::maxlevel};
uint32_t accesslevels::* const kLetterFields[4] = {
    &accesslevels::required_attr, &accesslevels::exclude_attr,
    &accesslevels::required_pref, &accesslevels::exclude_pref};
static_assert(RowNamed(kSecurityLines, "max_level") == kFirstLevelRow + 1);
static_assert(RowNamed(kSecurityLines, "exclude_attr") == kFirstLetterRow + 1 &&
              RowNamed(kSecurityLines, "required_pref") == kFirstLetterRow + 2 &&
              RowNamed(kSecurityLines, "exclude_pref") == kFirstLetterRow + 3);

// What DoSecurity holds for one visit of the screen.
struct SecurityState {
  RecordCursor c;
  accesslevels oldaccess[kSecurityRecords];
  char oldstring[kTextSize];
  char origstring[kTextSize];
};

// The row an editor's next line selects, wrapped into the rows at the ends.
int SelectionOfNextLine(const stringinput& e) { return WrapToEnds(RowOfLine(e.nextline), kSecurityRows); }

void DrawValue(int row, int roomno, int selected) { DisplaySecurity(row, roomno, prompt5, selected); }

void RedrawAll(const RecordCursor& c) { DisplayAllSecurity(c.roomno, c.selected); }

// Any int16 level as text for the editor: right-justified in three places,
// wider for a value that needs more (a damaged file).
void LevelText(char* dest, int16_t level) {
  char digits[8];
  const int needed = std::snprintf(digits, sizeof digits, "%d", level);
  RightJustInt(dest, level, 10, std::max(kLevelWidth, needed));
}

int16_t ClampedLevel(long level) {
  return static_cast<int16_t>(std::clamp<long>(level, kLowestLevel, kHighestLevel));
}

int16_t TypedLevel(const char* typed) {
  return ClampedLevel(std::strtol(typed, nullptr, 10));  // atol's reading, defined past long's range
}

// After an edit both levels lie within 0-255 and in order, however the edit
// ended (leaving included): the other level, damaged in the file, is clamped
// too before the order is restored. Returns whether the other level changed.
bool SettleLevels(accesslevels& record, int16_t accesslevels::* edited) {
  int16_t accesslevels::* const other =
      edited == &accesslevels::minlevel ? &accesslevels::maxlevel : &accesslevels::minlevel;
  const int16_t before = record.*other;
  record.*other = ClampedLevel(record.*other);
  if (record.maxlevel < record.minlevel) std::swap(record.minlevel, record.maxlevel);
  return record.*other != before;
}

stringinput EditRow(const SecurityState& s) {
  const int column = ValueColumn(prompt5) + 1;
  return EditString(LineOfRow(s.c.selected), column, s.oldstring, s.origstring, kSecurityPrompt,
                    prompt5[s.c.selected].help);
}

void CopyEditedText(char* dest, const stringinput& e) {
  std::snprintf(dest, kTextSize, "%s", e.string ? e.string : "");
}

// Rows C and D. Returns false when the edit leaves the screen.
bool EditLevel(SecurityState& s) {
  RecordCursor& c = s.c;
  accesslevels& record = access[c.roomno];
  int16_t accesslevels::* const field = kLevelFields[c.selected - kFirstLevelRow];
  LevelText(s.oldstring, record.*field);
  LevelText(s.origstring, s.oldaccess[c.roomno].*field);
  const size_t longest = std::max(std::strlen(s.oldstring), std::strlen(s.origstring));
  inputwidth = static_cast<int8_t>(std::max<size_t>(kLevelWidth, longest));

  const stringinput e = EditRow(s);
  record.*field = TypedLevel(e.string ? e.string : "");
  const bool bothChanged = SettleLevels(record, field);
  if (LeavesScreen(e)) return false;
  QueueRedo();

  const int nextSelection = RowOfLine(e.nextline);
  if (bothChanged) {
    DisplaySecurityLine(c.roomno, 2, nextSelection);
    DisplaySecurityLine(c.roomno, 3, nextSelection);
  } else {
    DisplaySecurityLine(c.roomno, c.selected, nextSelection);
  }
  c.selected = SelectionOfNextLine(e);
  c.change = 0;
  return true;
}

// Rows E to H. Returns false when the edit leaves the screen.
bool EditLetters(SecurityState& s) {
  RecordCursor& c = s.c;
  uint32_t accesslevels::* const field = kLetterFields[c.selected - kFirstLetterRow];
  decodeaccess(access[c.roomno].*field, s.oldstring);
  decodeaccess(s.oldaccess[c.roomno].*field, s.origstring);
  inputwidth = kLetterWidth;

  const stringinput e = EditRow(s);
  CopyEditedText(s.oldstring, e);
  access[c.roomno].*field = encodeaccess(s.oldstring);
  if (LeavesScreen(e)) return false;
  QueueRedo();

  c.x = c.selected;
  c.selected = RedisplayAttr(c.roomno, e, c.selected);
  c.change = 0;
  return true;
}

// Handles a code other than the shared row keys, read on rows A or B.
// Returns false on leaving.
bool OwnCode(SecurityState& s, uint8_t ch) {
  RecordCursor& c = s.c;
  switch (ch) {
    case kCodeEsc:
      return false;
    case kCodeF1:
      HelpMe(prompt5[c.selected].help);
      break;
    case kCodeF2:
      if (c.x == kRowUseDefault) {
        access[c.roomno].usedefault = s.oldaccess[c.roomno].usedefault;
        RedrawAll(c);
      }
      break;
    case kCodeF3:
      CopyDefaultRecord(access, c.roomno);
      RedrawAll(c);
      break;
    case kCodeF5:
      TakeRecordCopy(access, c.roomno);
      break;
    case kCodeF6:
      if (PasteRecordCopy(access, c.roomno)) RedrawAll(c);
      break;
    case kCodeRedo:
      break;
    default:  // Enter and every code without an action of its own
      c.selected = StepWrapped(c.selected, 1, kSecurityRows);
      break;
  }
  return true;
}

// What the selected row does in this pass: rows A and B step or toggle by
// the pass's change, rows C to H open their editor. Returns false on leaving.
bool ActOnRow(SecurityState& s) {
  RecordCursor& c = s.c;
  switch (c.selected) {
    case kRowChooser:
      if (c.change != 0) {
        c.roomno = StepWrapped(c.roomno, c.change, kSecurityRecords);
        RedrawAll(c);
      }
      break;
    case kRowUseDefault:
      if (c.change != 0 && c.roomno != 0) {
        access[c.roomno].usedefault = Toggled(access[c.roomno].usedefault);
        RedrawAll(c);
      }
      break;
    case 2:
    case 3:
      return EditLevel(s);
    default:
      return EditLetters(s);
  }
  c.change = 0;
  return true;
}

// The end of every pass: the selection kept to the rows shown, the rows
// drawn and the selected row's action. Returns false when the screen ends.
bool EndPass(SecurityState& s) {
  RecordCursor& c = s.c;
  KeepToShownRows(c, kRowUseDefault, RowsHidden(c.roomno, access[c.roomno].usedefault));
  return FinishPass(c, kSecurityRows, DisplaySecurityLine, [&] { return ActOnRow(s); });
}

// Arrives at a start row from row A as Down does: rows C to H open their
// editor; a row below C comes from the editor above it, which leaves the row
// highlighted before its own editor opens. Returns false when the screen ends.
bool ArriveAtStart(SecurityState& s, int row) {
  if (row <= 0 || row >= kSecurityRows) return true;
  s.c.selected = row;
  const bool fromEditor = row > kFirstLevelRow && !RowsHidden(s.c.roomno, access[s.c.roomno].usedefault);
  if (fromEditor) FinishPass(s.c, kSecurityRows, DisplaySecurityLine, [] { return true; });
  return EndPass(s);
}

}  // namespace

int DisplaySecurity(int x, int roomno, const PromptRow* msg, int selected) {
  platform::gotoxy(ValueColumn(msg), LineOfRow(x));
  const accesslevels& record = access[roomno];
  char letters[25];
  switch (x) {
    case kRowChooser:
      platform::cprintf("%s", prompt6[roomno].label);
      break;
    case kRowUseDefault:
      if (roomno == 0) {
        NotApplicableCell();
      } else {
        if (x != selected) platform::textcolor(YesNoColor(record.usedefault));
        platform::cprintf(" %-*s", LongestWord(kYesNo), kYesNoWords[record.usedefault != 0]);
      }
      break;
    case 2:
    case 3:
      platform::cprintf(" %3d", record.*kLevelFields[x - kFirstLevelRow]);
      break;
    case 4: case 5: case 6: case 7:
      platform::cprintf(" %s", decodeaccess(record.*kLetterFields[x - kFirstLetterRow], letters));
      break;
    default:
      break;
  }
  platform::textbackground(0);
  platform::clreol();
  return 0;
}

int DisplaySecurityLine(int roomno, int line, int selected) {
  const bool hidden = line > kRowUseDefault && RowsHidden(roomno, access[roomno].usedefault);
  DrawRecordRow(prompt5, line, selected, hidden, DrawValue, roomno);
  return roomno;
}

int DisplayAllSecurity(int roomno, int selected) {
  DrawAllRows(PromptRows(prompt5), roomno, selected, DisplaySecurityLine);
  return roomno;
}

int RedisplayAttr(int roomno, const stringinput& e, int x) {
  hide_cursor();
  DisplaySecurityLine(roomno, x, RowOfLine(e.nextline));
  platform::clreol();
  show_cursor();
  return LeavesScreen(e) ? 0 : SelectionOfNextLine(e);
}

int DoSecurity() { return DoSecurityAt(ScreenStart{}); }

int DoSecurityAt(const ScreenStart& start) {
  SecurityState s;
  std::copy(access, access + kSecurityRecords, s.oldaccess);
  s.c.roomno = std::clamp(start.record, 0, kSecurityRecords - 1);
  DisplayMenu(kSecurityMenu);
  RedrawAll(s.c);
  const HelpNamesRecord help('E');
  help.name(s.c.roomno);
  if (!ArriveAtStart(s, start.row)) return 0;

  for (;;) {
    RecordCursor& c = s.c;
    help.name(c.roomno);
    uint8_t ch = GetInput();
    c.change = 0;
    // The restore hint gives back the switch, as F2 does.
    if (ch == kCodeClick) ch = CodeOfClick(kCodeF2);
    if (!SharedRowKey(ch, kSecurityRows, c.selected, c.change) && !OwnCode(s, ch)) return 0;
    if (!EndPass(s)) return 0;
  }
}

}  // namespace yako
