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
constexpr int kRowChooser = 0;
constexpr int kRowUseDefault = 1;
constexpr int kFirstLevelRow = 2;
constexpr int kFirstLetterRow = 4;
constexpr int kYesColor = 10;  // light green
constexpr int kNoColor = 12;   // light red
constexpr int kLastScreenLine = 22;  // an editor's next line beyond it leaves the screen
constexpr int kTextSize = 47;

int16_t accesslevels::* const kLevelFields[2] = {&accesslevels::minlevel, &accesslevels::maxlevel};
uint32_t accesslevels::* const kLetterFields[4] = {
    &accesslevels::required_attr, &accesslevels::exclude_attr,
    &accesslevels::required_pref, &accesslevels::exclude_pref};

// What DoSecurity holds for one visit of the screen.
struct SecurityState {
  int16_t roomno = 0;
  int8_t selected = 0;
  int8_t x = 0;
  int8_t change = 0;
  accesslevels oldaccess[kSecurityRecords];
  char oldstring[kTextSize];
  char origstring[kTextSize];
};

int WrapRow(int row) {
  if (row >= kSecurityRows) return 0;
  if (row < 0) return kSecurityRows - 1;
  return row;
}

bool LeavesScreen(const stringinput& e) { return e.nextline > kLastScreenLine; }
int SelectionOfNextLine(const stringinput& e) { return e.nextline - 3; }

void DrawValue(int row, int roomno, int selected) { DisplaySecurity(row, roomno, prompt5, selected); }

void RedrawAll(const SecurityState& s) { DisplayAllSecurity(s.roomno, s.selected); }

// Any int16 level as text for the editor: right-justified in three places,
// wider for a value that needs more (a damaged file).
void LevelText(char* dest, int16_t level) {
  char digits[8];
  const int needed = std::snprintf(digits, sizeof digits, "%d", level);
  RightJustInt(dest, level, 10, std::max(kLevelWidth, needed));
}

int16_t ClampedLevel(const char* typed) {
  const long value = std::strtol(typed, nullptr, 10);  // atol's reading, defined past long's range
  return static_cast<int16_t>(std::clamp<long>(value, kLowestLevel, kHighestLevel));
}

stringinput EditRow(const SecurityState& s) {
  const int column = ValueColumn(prompt5) + 1;
  return EditString(LineOfRow(s.selected), column, s.oldstring, s.origstring, kSecurityPrompt,
                    prompt5[s.selected].help);
}

void CopyEditedText(char* dest, const stringinput& e) {
  std::snprintf(dest, kTextSize, "%s", e.string ? e.string : "");
}

// Rows C and D. Returns false when the edit leaves the screen.
bool EditLevel(SecurityState& s) {
  accesslevels& record = access[s.roomno];
  int16_t accesslevels::* const field = kLevelFields[s.selected - kFirstLevelRow];
  LevelText(s.oldstring, record.*field);
  LevelText(s.origstring, s.oldaccess[s.roomno].*field);
  const size_t longest = std::max(std::strlen(s.oldstring), std::strlen(s.origstring));
  inputwidth = static_cast<int8_t>(std::max<size_t>(kLevelWidth, longest));

  const stringinput e = EditRow(s);
  record.*field = ClampedLevel(e.string ? e.string : "");
  // The range stays in order however the edit ended, leaving included.
  const bool exchanged = record.maxlevel < record.minlevel;
  if (exchanged) std::swap(record.minlevel, record.maxlevel);
  if (LeavesScreen(e)) return false;
  QueueRedo();

  const int nextSelection = SelectionOfNextLine(e);
  if (exchanged) {
    DisplaySecurityLine(s.roomno, 2, nextSelection);
    DisplaySecurityLine(s.roomno, 3, nextSelection);
  } else {
    DisplaySecurityLine(s.roomno, s.selected, nextSelection);
  }
  s.selected = static_cast<int8_t>(WrapRow(nextSelection));
  s.change = 0;
  return true;
}

// Rows E to H. Returns false when the edit leaves the screen.
bool EditLetters(SecurityState& s) {
  uint32_t accesslevels::* const field = kLetterFields[s.selected - kFirstLetterRow];
  decodeaccess(access[s.roomno].*field, s.oldstring);
  decodeaccess(s.oldaccess[s.roomno].*field, s.origstring);
  inputwidth = kLetterWidth;

  const stringinput e = EditRow(s);
  CopyEditedText(s.oldstring, e);
  access[s.roomno].*field = encodeaccess(s.oldstring);
  if (LeavesScreen(e)) return false;
  QueueRedo();

  s.x = s.selected;
  s.selected = static_cast<int8_t>(RedisplayAttr(s.roomno, e, s.selected));
  s.change = 0;
  return true;
}

// Backspace/Left (step -1) and Space/Right (step +1) on rows A and B.
void StepOrToggle(SecurityState& s, int step) {
  if (s.selected == kRowChooser) {
    s.roomno = static_cast<int16_t>(StepWrapped(s.roomno, step, kSecurityRecords));
    RedrawAll(s);
  } else if (s.selected == kRowUseDefault && s.roomno != 0) {
    access[s.roomno].usedefault = Toggled(access[s.roomno].usedefault);
    RedrawAll(s);
  }
  s.change = 0;
}

void MoveDown(SecurityState& s) {
  s.selected = static_cast<int8_t>(WrapRow(s.selected + 1));
  s.change = 0;
}

// Handles a code read on rows A or B. Returns false on leaving.
bool Dispatch(SecurityState& s, uint8_t ch) {
  switch (ch) {
    case kCodeBackspace:
    case kCodeLeft:
      StepOrToggle(s, -1);
      break;
    case kCodeSpace:
    case kCodeRight:
      StepOrToggle(s, +1);
      break;
    case kCodeEnter:
    case kCodeDown:
      MoveDown(s);
      break;
    case kCodeUp:
      s.selected = static_cast<int8_t>(WrapRow(s.selected - 1));
      s.change = 0;
      break;
    case kCodeEsc:
      return false;
    case kCodeF1:
      HelpMe(prompt5[s.selected].help);
      s.change = 0;
      break;
    case kCodeF2:
      if (s.x == kRowUseDefault) {
        access[s.roomno].usedefault = s.oldaccess[s.roomno].usedefault;
        RedrawAll(s);
      }
      break;
    case kCodeF3:
      CopyDefaultRecord(access, s.roomno);
      RedrawAll(s);
      break;
    case kCodeRedo:
      break;
    default: {
      const int row = RowOfLetter(ch, kSecurityRows);
      if (row >= 0) {
        s.selected = static_cast<int8_t>(row);
        s.change = 1;
      } else {
        MoveDown(s);
      }
      break;
    }
  }
  return true;
}

// What the selected row does in this pass. Returns false on leaving.
bool ActOnRow(SecurityState& s) {
  switch (s.selected) {
    case kRowChooser:
      if (s.change == 1) {
        s.roomno = static_cast<int16_t>(StepWrapped(s.roomno, 1, kSecurityRecords));
        RedrawAll(s);
        s.change = 0;
      }
      return true;
    case kRowUseDefault:
      if (s.change == 1 && s.roomno != 0) {
        access[s.roomno].usedefault = Toggled(access[s.roomno].usedefault);
        RedrawAll(s);
      }
      s.change = 0;
      return true;
    case 2:
    case 3:
      return EditLevel(s);
    default:
      return EditLetters(s);
  }
}

// A left click as a code: on the bottom line, the leave hint is Esc and the
// restore hint is F2, as the hint says; any other line is that line's letter.
uint8_t CodeOfClick() {
  switch (ClassifyBottomClick()) {
    case BottomClick::kLeave: return kCodeEsc;
    case BottomClick::kRestore: return kCodeF2;
    case BottomClick::kNotBottom: break;
  }
  return LetterOfClickedLine();
}

}  // namespace

int DisplaySecurity(int x, int roomno, const PromptRow* msg, int selected) {
  dos::gotoxy(ValueColumn(msg), LineOfRow(x));
  const accesslevels& record = access[roomno];
  char letters[25];
  switch (x) {
    case kRowChooser:
      dos::cprintf("%s", prompt6[roomno].label);
      break;
    case kRowUseDefault:
      if (roomno == 0) {
        dos::cputs(" n/a ");
      } else {
        if (x != selected) dos::textcolor(record.usedefault ? kYesColor : kNoColor);
        dos::cprintf(" %-*s", LongestWord(kYesNo), kYesNoWords[record.usedefault != 0]);
      }
      break;
    case 2:
    case 3:
      dos::cprintf(" %3d", record.*kLevelFields[x - kFirstLevelRow]);
      break;
    case 4: case 5: case 6: case 7:
      dos::cprintf(" %s", decodeaccess(record.*kLetterFields[x - kFirstLetterRow], letters));
      break;
    default:
      break;
  }
  dos::textbackground(0);
  dos::clreol();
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
  DisplaySecurityLine(roomno, x, SelectionOfNextLine(e));
  dos::clreol();
  show_cursor();
  return LeavesScreen(e) ? 0 : WrapRow(SelectionOfNextLine(e));
}

int DoSecurity() {
  SecurityState s;
  std::copy(access, access + kSecurityRecords, s.oldaccess);
  DisplayMenu(kSecurityMenu);
  RedrawAll(s);

  for (;;) {
    uint8_t ch = GetInput();
    if (ch == kCodeClick) ch = CodeOfClick();
    if (!Dispatch(s, ch)) return 0;

    if (s.selected > kRowUseDefault && RowsHidden(s.roomno, access[s.roomno].usedefault)) {
      s.selected = kRowUseDefault;
      s.change = 0;
    }
    if (s.selected >= 1 && s.selected < kSecurityRows) DisplaySecurityLine(s.roomno, s.x, s.selected);
    if (!ActOnRow(s)) return 0;
    if (s.x >= 0 && s.x < kSecurityRows) DisplaySecurityLine(s.roomno, s.x, s.selected);
    s.x = s.selected;
    DisplaySecurityLine(s.roomno, s.x, s.selected);
  }
}

}  // namespace yako
