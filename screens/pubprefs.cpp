// The public/private room preferences screen. Row 0 chooses the record,
// row 1 is the use-default switch; while a room uses the default settings
// only these two rows are shown and can be selected. The last row opens the
// room colours screen for the record in hand.
#include "screens/pubprefs.h"

#include <algorithm>
#include <cstring>

#include "console/cells.h"
#include "console/frame.h"
#include "console/help.h"
#include "console/input.h"
#include "console/lineedit.h"
#include "platform/console.h"
#include "screens/pattern.h"
#include "screens/pubcolors.h"
#include "screens/screens.h"
#include "store/image.h"
#include "store/lines.h"
#include "store/values.h"

namespace yako {
namespace {

using lines::kPublicLines;

constexpr int kRows = kPublicLineCount + 2;  // the chooser, the table's lines, the colours row
constexpr int kRecords = kPublicRecordsShown;
constexpr int kNameRow = RowNamed(kPublicLines, "action_word_file");  // edited on arrival
constexpr int kLastShownRow = RowNamed(kPublicLines, "use_default");  // rows below this one hide with use-default

// Field numbers of prompt12.
constexpr int kFieldRecord = pubfield::kRecord;
constexpr int kFieldUseDefault = pubfield::kUseDefault;
constexpr int kFieldUseAction = pubfield::kUseAction;
constexpr int kFieldActionWords = pubfield::kActionWords;
constexpr int kFieldActionComments = pubfield::kActionComments;
constexpr int kFieldColors = pubfield::kColors;
constexpr int kFieldReviewMethod = pubfield::kReviewMethod;

// The yes/no member the fields from delete-empty to allow-invite show and toggle.
int8_t* FlagOfField(PublicPrefs& prefs, int field) {
  switch (field) {
    case pubfield::kDeleteEmpty: return &prefs.delete_empty;
    case pubfield::kTearbar: return &prefs.tearbar;
    case pubfield::kExpressExit: return &prefs.express_exit;
    case pubfield::kAllowReplies: return &prefs.allow_replies;
    case pubfield::kAllowWhisper: return &prefs.allow_whisper;
    case pubfield::kAllowInvite: return &prefs.allow_invite;
    default: return nullptr;
  }
}

void DrawValue(int row, int roomno, int selected) { DisplayPublicPrefs(row, roomno, prompt12, selected); }

// The row a next line of the line editor selects: lines without a row
// select the nearest one.
int RowOfNextLine(int nextline) { return std::clamp(RowOfLine(nextline), 0, kRows - 1); }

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

// The file-name row: the editor, when action words are on. Returns false
// when the edit leaves the screen.
bool EditFileName(RecordCursor& c, const PublicPrefs* oldprefs) {
  PublicPrefs& prefs = publicroomprefs[c.roomno];
  if (!prefs.useaction) return true;
  const stringinput e = EditActionWords(prefs, oldprefs[c.roomno], c.selected);
  c.x = c.selected;
  if (LeavesScreen(e)) return false;
  c.selected = RowOfNextLine(e.nextline);
  QueueRedo();
  return true;
}

// The yes/no byte a row toggles in place: the comments (only while action
// words are on), the review method and the flags of FlagOfField; null for other rows.
int8_t* ToggledByRow(PublicPrefs& prefs, int field) {
  if (field == kFieldActionComments) return prefs.useaction ? &prefs.actioncomments : nullptr;
  if (field == kFieldReviewMethod) return &prefs.review_method;
  return FlagOfField(prefs, field);
}

// What a change (+1 forwards, -1 backwards, 0 on arrival at the file-name
// row) does on the selected row. Returns false when the screen ends.
bool ActOnRow(RecordCursor& c, const PublicPrefs* oldprefs) {
  PublicPrefs& prefs = publicroomprefs[c.roomno];
  const int field = prompt12[c.selected].field;
  switch (field) {
    case kFieldRecord:
      c.roomno = StepWrapped(c.roomno, c.change, kRecords);
      break;
    case kFieldUseDefault:
      if (c.roomno == 0) return true;
      prefs.usedefault = Toggled(prefs.usedefault);
      break;
    case kFieldUseAction:
      prefs.useaction = Toggled(prefs.useaction);
      break;
    case kFieldActionWords:
      return EditFileName(c, oldprefs);
    case kFieldColors:
      DoPubColors(c.roomno);
      DisplayMenu(4);
      break;
    default:
      if (int8_t* flag = ToggledByRow(prefs, field)) *flag = Toggled(*flag);
      return true;
  }
  DisplayAllPublicPrefs(c.roomno, c.selected);
  return true;
}

// The restore keys: the record in hand as it was on entry.
void RestoreRecord(const RecordCursor& c, const PublicPrefs* oldprefs) {
  publicroomprefs[c.roomno] = oldprefs[c.roomno];
  DisplayAllPublicPrefs(c.roomno, c.selected);
}

// Handles a code other than the shared row keys. Returns false on leaving.
bool OwnCode(RecordCursor& c, uint8_t ch, const PublicPrefs* oldprefs) {
  switch (ch) {
    case kCodeEnter:
      // Enter opens the colours row instead of wrapping from it.
      if (prompt12[c.selected].field == kFieldColors)
        c.change = 1;
      else
        c.selected = StepWrapped(c.selected, 1, kRows);
      break;
    case kCodeEsc: return false;
    case kCodeF1: HelpMe(prompt12[c.selected].help); break;
    case kCodeF2: RestoreRecord(c, oldprefs); break;
    case kCodeRestoreHint:
      // The restore hint restores the record in hand, as F2 does, over a
      // fresh frame.
      DisplayMenu(4);
      RestoreRecord(c, oldprefs);
      break;
    case kCodeF3:
      CopyDefaultRecord(publicroomprefs, c.roomno);
      DisplayAllPublicPrefs(c.roomno, c.selected);
      break;
    case kCodeF5: TakeRecordCopy(publicroomprefs, c.roomno); break;
    case kCodeF6:
      if (PasteRecordCopy(publicroomprefs, c.roomno)) DisplayAllPublicPrefs(c.roomno, c.selected);
      break;
    default: break;  // kCodeRedo included: the pass only redraws
  }
  return true;
}

// The file name in its 12 places between blanks, while action words are on.
void FileNameCell(const PublicPrefs& prefs) {
  if (!prefs.useaction) {
    NotApplicableCell();
    return;
  }
  platform::putch(' ');
  WriteGlyphs(prefs.actionwords, kFileNameWidth, kFileNameWidth);
  platform::putch(' ');
}

// The value cell of a row by its field number, at the cursor.
void DrawFieldCell(PublicPrefs& prefs, int field, int roomno, int8_t highlighted) {
  switch (field) {
    case kFieldRecord:
      platform::cprintf("%s", prompt8[roomno].label);
      break;
    case kFieldUseDefault:
      DisplayYesNoIfApplies(roomno != 0, prefs.usedefault, highlighted);
      break;
    case kFieldUseAction:
      DisplayYesNo2(prefs.useaction, highlighted);
      break;
    case kFieldActionWords:
      FileNameCell(prefs);
      break;
    case kFieldActionComments:
      DisplayYesNoIfApplies(prefs.useaction != 0, prefs.actioncomments, highlighted);
      break;
    case kFieldReviewMethod:
      WordCell(kReviewMethods, prefs.review_method != 0);
      break;
    default:
      if (const int8_t* flag = FlagOfField(prefs, field)) DisplayYesNo2(*flag, highlighted);
      break;
  }
}

// The end of every pass: the selection kept to the rows shown, the rows
// drawn and the selected row's action. Returns false when the screen ends.
bool EndPass(RecordCursor& c, const PublicPrefs* oldprefs) {
  KeepToShownRows(c, kLastShownRow, RowsHidden(c.roomno, publicroomprefs[c.roomno].usedefault));
  const bool acts = c.change != 0 || c.selected == kNameRow;
  return FinishPass(c, kRows, DisplayPublicPrefsLine, [&] { return !acts || ActOnRow(c, oldprefs); });
}

// Arrives at the start row from row A as Down does, and on the room colours
// row with a colour row to open, as Enter does there. Returns false when the
// screen ends.
bool ArriveAtStart(RecordCursor& c, const ScreenStart& start, const PublicPrefs* oldprefs) {
  if (start.row <= 0 || start.row >= kRows) return true;
  c.selected = start.row;
  const bool opensColors = prompt12[start.row].field == kFieldColors && start.subrow >= 0;
  if (opensColors) RememberPubColorRow(start.subrow);
  c.change = opensColors ? 1 : 0;
  return EndPass(c, oldprefs);
}

}  // namespace

int DisplayPublicPrefs(int x, int roomno, const PromptRow* msg, int selected) {
  if (msg[x].field == kFieldColors) {
    platform::gotoxy(kLabelColumn, LineOfRow(x));
    platform::cprintf("%s", msg[x].label);
  } else {
    platform::gotoxy(ValueColumn(msg), LineOfRow(x));
    DrawFieldCell(publicroomprefs[roomno], msg[x].field, roomno, x == selected ? 1 : 0);
  }
  platform::textbackground(0);
  platform::clreol();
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

int DoPublicPrefs() { return DoPublicPrefsAt(ScreenStart{}); }

int DoPublicPrefsAt(const ScreenStart& start) {
  PublicPrefs oldprefs[kRecords];
  for (int r = 0; r < kRecords; ++r) oldprefs[r] = publicroomprefs[r];
  RecordCursor c;
  c.roomno = std::clamp(start.record, 0, kRecords - 1);
  DisplayMenu(4);
  DisplayAllPublicPrefs(c.roomno, c.selected);
  const HelpNamesRecord help('C');
  help.name(c.roomno);
  if (!ArriveAtStart(c, start, oldprefs)) return 0;

  for (;;) {
    help.name(c.roomno);
    uint8_t ch = GetInput();
    c.change = 0;
    if (ch == kCodeClick) ch = CodeOfClick(kCodeRestoreHint);
    if (!SharedRowKey(ch, kRows, c.selected, c.change) && !OwnCode(c, ch, oldprefs)) return 0;
    if (!EndPass(c, oldprefs)) return 0;
  }
}

}  // namespace yako
