// The public/private room preferences screen. Row 0 chooses the record,
// row 1 is the use-default switch; while a room uses the default settings
// only these two rows are shown and can be selected. The last row opens the
// room colours screen for the record in hand.
#include "screens/pubprefs.h"

#include <cstring>

#include "console/cells.h"
#include "console/frame.h"
#include "console/help.h"
#include "console/input.h"
#include "console/lineedit.h"
#include "platform/console.h"
#include "screens/pattern.h"
#include "screens/screens.h"
#include "store/image.h"

namespace yako {
namespace {

constexpr int kRows = 13;     // rows of prompt12
constexpr int kRecords = 12;  // default record, rooms A to J, private rooms
constexpr int kNameRow = 3;   // the file-name row, edited on arrival
constexpr int kLastShownRow = 1;  // rows below this one hide with use-default

// Field numbers of prompt12.
enum : int {
  kFieldRecord = 0,
  kFieldUseDefault = 1,
  kFieldUseAction = 2,
  kFieldActionWords = 3,
  kFieldActionComments = 4,
  kFieldColours = 11,
  kFieldReviewMethod = 14,
};

// The yes/no member fields 5 to 10 show and toggle.
int8_t* FlagOfField(PublicPrefs& prefs, int field) {
  switch (field) {
    case 5: return &prefs.delete_empty;
    case 6: return &prefs.tearbar;
    case 7: return &prefs.express_exit;
    case 8: return &prefs.allow_replies;
    case 9: return &prefs.allow_whisper;
    case 10: return &prefs.allow_invite;
    default: return nullptr;
  }
}

void DrawValue(int row, int roomno, int selected) { DisplayPublicPrefs(row, roomno, prompt12, selected); }

// The row a next line of the line editor selects: lines without a row
// select the nearest one.
int RowOfNextLine(int nextline) {
  const int row = nextline - LineOfRow(0);
  if (row < 0) return 0;
  if (row >= kRows) return kRows - 1;
  return row;
}

// Edits the record's file name on the selected row. Returns the editor's
// result; the edited name is stored upper-cased whatever ended the edit.
stringinput EditActionWords(PublicPrefs& prefs, const PublicPrefs& old, int selected) {
  inputwidth = kFileNameWidth;
  prefs.actionwords[kFileNameWidth] = 0;
  char oldstring[47];
  std::strcpy(oldstring, prefs.actionwords);
  // The copy taken on entry may come from a damaged file without terminator.
  char origname[kFileNameWidth + 1];
  std::memcpy(origname, old.actionwords, kFileNameWidth);
  origname[kFileNameWidth] = 0;

  const stringinput e = EditString(LineOfRow(selected), LabelLength(prompt12[0]) + 5, oldstring, origname, 5,
                                   prompt12[kNameRow].help);
  StoreFileName(prefs.actionwords, e.string);
  return e;
}

// What a change (+1 forwards, -1 backwards, 0 on arrival at the file-name
// row) does on the selected row. Returns false when the screen ends.
bool ActOnRow(int& roomno, int& selected, int& x, int change, const PublicPrefs* oldprefs) {
  PublicPrefs& prefs = publicroomprefs[roomno];
  const int field = prompt12[selected].field;
  switch (field) {
    case kFieldRecord:
      roomno = StepWrapped(roomno, change, kRecords);
      DisplayAllPublicPrefs(roomno, selected);
      break;
    case kFieldUseDefault:
      if (roomno != 0) {
        prefs.usedefault = Toggled(prefs.usedefault);
        DisplayAllPublicPrefs(roomno, selected);
      }
      break;
    case kFieldUseAction:
      prefs.useaction = Toggled(prefs.useaction);
      DisplayAllPublicPrefs(roomno, selected);
      break;
    case kFieldActionWords:
      if (prefs.useaction) {
        const stringinput e = EditActionWords(prefs, oldprefs[roomno], selected);
        x = selected;
        if (e.nextline > 22) return false;
        selected = RowOfNextLine(e.nextline);
        QueueRedo();
      }
      break;
    case kFieldActionComments:
      if (prefs.useaction) prefs.actioncomments = Toggled(prefs.actioncomments);
      break;
    case kFieldColours:
      DoPubColors(roomno);
      DisplayMenu(4);
      DisplayAllPublicPrefs(roomno, selected);
      break;
    case kFieldReviewMethod:
      prefs.review_method = Toggled(prefs.review_method);
      break;
    default:
      if (int8_t* flag = FlagOfField(prefs, field)) *flag = Toggled(*flag);
      break;
  }
  return true;
}

}  // namespace

int DisplayPublicPrefs(int x, int roomno, const PromptRow* msg, int selected) {
  const PublicPrefs& prefs = publicroomprefs[roomno];
  const int8_t highlighted = x == selected ? 1 : 0;
  const int field = msg[x].field;
  dos::gotoxy(ValueColumn(msg), LineOfRow(x));
  if (field == kFieldRecord) {
    dos::cprintf("%s", prompt8[roomno].label);
  } else if (field == kFieldUseDefault) {
    if (roomno == 0)
      dos::cputs(" n/a ");
    else
      DisplayYesNo2(prefs.usedefault, highlighted);
  } else if (field == kFieldUseAction) {
    DisplayYesNo2(prefs.useaction, highlighted);
  } else if (field == kFieldActionWords) {
    if (prefs.useaction) {
      dos::putch(' ');
      WriteGlyphs(prefs.actionwords, kFileNameWidth, kFileNameWidth);
      dos::putch(' ');
    } else {
      dos::cputs(" n/a ");
    }
  } else if (field == kFieldActionComments) {
    if (prefs.useaction)
      DisplayYesNo2(prefs.actioncomments, highlighted);
    else
      dos::cputs(" n/a ");
  } else if (field == kFieldColours) {
    dos::gotoxy(4, LineOfRow(x));
    dos::cprintf("%s", msg[x].label);
  } else if (field == kFieldReviewMethod) {
    WordCell(kReviewMethods, prefs.review_method != 0);
  } else if (const int8_t* flag = FlagOfField(publicroomprefs[roomno], field)) {
    DisplayYesNo2(*flag, highlighted);
  }
  dos::textbackground(0);
  dos::clreol();
  return 0;
}

int DisplayPublicPrefsLine(int roomno, int line, int selected) {
  const bool hidden = RowsHidden(roomno, publicroomprefs[roomno].usedefault) && line > kLastShownRow;
  DrawRecordRow(prompt12, line, selected, hidden, DrawValue, roomno);
  return roomno;
}

int DisplayAllPublicPrefs(int roomno, int selected) {
  publicroomprefs[roomno].actionwords[kFileNameWidth] = 0;
  DrawAllRows(kRows, roomno, selected, DisplayPublicPrefsLine);
  return roomno;
}

int DoPublicPrefs() {
  PublicPrefs oldprefs[kRecords];
  for (int r = 0; r < kRecords; ++r) oldprefs[r] = publicroomprefs[r];
  int change = 0;
  int selected = 0;
  int roomno = 0;
  DisplayMenu(4);
  DisplayAllPublicPrefs(roomno, selected);
  int x = selected;

  for (;;) {
    uint8_t ch = GetInput();
    change = 0;
    if (ch == kCodeClick) {
      const BottomClick bottom = ClassifyBottomClick();
      if (bottom == BottomClick::kLeave) return 0;
      if (bottom == BottomClick::kRestore) {
        // The restore hint restores the record in hand, as F2 does.
        publicroomprefs[roomno] = oldprefs[roomno];
        DisplayMenu(4);
        DisplayAllPublicPrefs(roomno, selected);
        ch = kCodeRedo;
      } else {
        ch = LetterOfClickedLine();
      }
    }

    if (!SharedRowKey(ch, kRows, selected, change)) {
      switch (ch) {
        case kCodeEnter:
          // Enter opens the colours row instead of wrapping from it.
          if (prompt12[selected].field == kFieldColours)
            change = 1;
          else
            selected = StepWrapped(selected, 1, kRows);
          break;
        case kCodeEsc: return 0;
        case kCodeF1: HelpMe(prompt12[selected].help); break;
        case kCodeF2:
          publicroomprefs[roomno] = oldprefs[roomno];
          DisplayAllPublicPrefs(roomno, selected);
          break;
        case kCodeF3:
          CopyDefaultRecord(publicroomprefs, roomno);
          DisplayAllPublicPrefs(roomno, selected);
          break;
        default: break;  // kCodeRedo included: the pass only redraws
      }
    }

    if (selected > kLastShownRow && RowsHidden(roomno, publicroomprefs[roomno].usedefault)) {
      selected = kLastShownRow;
      change = 0;
    }

    if (selected >= 1 && selected < kRows) DisplayPublicPrefsLine(roomno, x, selected);
    if (change != 0 || selected == kNameRow) {
      if (!ActOnRow(roomno, selected, x, change, oldprefs)) return 0;
    }
    if (x >= 0 && x < kRows) DisplayPublicPrefsLine(roomno, x, selected);
    x = selected;
    DisplayPublicPrefsLine(roomno, x, selected);
  }
}

}  // namespace yako
