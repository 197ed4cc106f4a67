// The club room preferences screen. Row 0 chooses the record, row 1 is the
// room type, row 2 the use-default switch; while a club room uses the default
// settings only these three rows are shown and can be selected.
#include "screens/clubprefs.h"

#include <algorithm>

#include "console/cells.h"
#include "console/frame.h"
#include "console/help.h"
#include "console/input.h"
#include "platform/console.h"
#include "screens/pattern.h"
#include "screens/screens.h"
#include "store/image.h"
#include "store/lines.h"

namespace yako {
namespace {

using lines::kClubLines;

constexpr int kRows = kClubLineCount + 1;  // the chooser, then the table's lines
constexpr int kRecords = kClubRecordsShown;

// Row positions of prompt11, from the table's lines.
constexpr int kRowRecord = 0;
constexpr int kRowRoomType = RowNamed(kClubLines, "room_type");
constexpr int kRowUseDefault = RowNamed(kClubLines, "use_default");
constexpr int kRowExpressExit = RowNamed(kClubLines, "express_exit");
constexpr int kRowAllowReplies = RowNamed(kClubLines, "allow_replies");
constexpr int kRowAllowWhisper = RowNamed(kClubLines, "allow_whisper");
constexpr int kRowAllowInvite = RowNamed(kClubLines, "allow_invite");
constexpr int kRowFirstColor = RowNamed(kClubLines, "window_1_color");
constexpr int kRowLastColor = RowNamed(kClubLines, "time_remaining_color");
constexpr int kLastShownRow = kRowUseDefault;  // rows below this one hide with use-default
// The colour rows stand for the record's colours in order.
static_assert(LineOf(kClubLines, 'A' + kRowLastColor).offset - LineOf(kClubLines, 'A' + kRowFirstColor).offset ==
              static_cast<size_t>(kRowLastColor - kRowFirstColor));

// The yes/no member a row of positions 3 to 6 shows and toggles.
int8_t* FlagOfRow(ClubYAKOPrefs& prefs, int row) {
  switch (row) {
    case kRowExpressExit: return &prefs.express_exit;
    case kRowAllowReplies: return &prefs.allow_replies;
    case kRowAllowWhisper: return &prefs.allow_whisper;
    case kRowAllowInvite: return &prefs.allow_invite;
    default: return nullptr;
  }
}

// The room type cell. A type without a name (a damaged file) shows its
// number where the names show theirs, in the same width.
void DrawRoomType(int8_t roomtype) {
  if (roomtype >= 0 && roomtype < kRoomTypeCount)
    platform::cprintf(" %s ", roomtypestr[roomtype].label);
  else
    platform::cprintf("  %-*d ", LabelLength(roomtypestr[0]) - 1, roomtype);
}

void DrawValue(int row, int roomno, int selected) { DisplayYakoPrefs(row, roomno, prompt11, selected); }

// What a change (+1 forwards, -1 backwards) does on the selected row.
// Returns the record in hand, which row 0 steps.
int ActOnRow(int row, int roomno, int change) {
  ClubYAKOPrefs& prefs = yakoroomprefs[roomno];
  if (row == kRowRecord) {
    roomno = StepWrapped(roomno, change, kRecords);
    DisplayAllYakoPrefs(roomno, row);
  } else if (row == kRowRoomType) {
    if (roomno != 0) prefs.roomtype = static_cast<int8_t>(StepWrapped(prefs.roomtype, change, kRoomTypeCount));
  } else if (row == kRowUseDefault) {
    if (roomno != 0) {
      prefs.usedefault = Toggled(prefs.usedefault);
      DisplayAllYakoPrefs(roomno, row);
    }
  } else if (int8_t* flag = FlagOfRow(prefs, row)) {
    *flag = Toggled(*flag);
  } else if (row >= kRowFirstColor && row <= kRowLastColor) {
    int8_t& color = prefs.colors[row - kRowFirstColor];
    color = static_cast<int8_t>(StepWrapped(color, change, kColors));
  }
  return roomno;
}

// F3 puts the default record over the record in hand, F6 the copied one (when
// there is one); the room keeps its own type. Returns whether a record was put.
bool PutWholeRecord(uint8_t code, int roomno) {
  const int8_t roomtype = yakoroomprefs[roomno].roomtype;
  bool put = true;
  if (code == kCodeF3)
    CopyDefaultRecord(yakoroomprefs, roomno);
  else
    put = PasteRecordCopy(yakoroomprefs, roomno);
  yakoroomprefs[roomno].roomtype = roomtype;
  return put;
}

// Handles a code other than the shared row keys. Returns false on leaving.
bool OwnCode(RecordCursor& c, uint8_t ch, const ClubYAKOPrefs* oldprefs) {
  switch (ch) {
    case kCodeEnter: c.selected = StepWrapped(c.selected, 1, kRows); break;
    case kCodeEsc: return false;
    case kCodeF1: HelpMe(prompt11[c.selected].help); break;
    case kCodeF2:
      yakoroomprefs[c.roomno] = oldprefs[c.roomno];
      DisplayAllYakoPrefs(c.roomno, c.selected);
      break;
    case kCodeF3:
    case kCodeF6:
      if (PutWholeRecord(ch, c.roomno)) DisplayAllYakoPrefs(c.roomno, c.selected);
      break;
    case kCodeF5: TakeRecordCopy(yakoroomprefs, c.roomno); break;
    default: break;
  }
  return true;
}

// While the room uses the default settings only rows 0 to 2 exist: a move
// past row 2 wraps to row 0, anything further down lands on row 2.
void KeepToShownClubRows(RecordCursor& c) {
  if (!RowsHidden(c.roomno, yakoroomprefs[c.roomno].usedefault)) return;
  if (c.selected > kLastShownRow + 1) {
    c.selected = kLastShownRow;
    c.change = 0;
  }
  if (c.selected > kLastShownRow) {
    c.selected = kRowRecord;
    c.change = 0;
  }
}

// The drawing and the selected row's step at the end of every pass.
void EndPass(RecordCursor& c) {
  FinishPass(c, kRows, DisplayYakoPrefsLine, [&] {
    if (c.change != 0) c.roomno = ActOnRow(c.selected, c.roomno, c.change);
    return true;
  });
}

// Arrives at a start row from row A as Down does: while the room uses the
// default settings, no further than the use-default row.
void ArriveAtStart(RecordCursor& c, int row) {
  if (row <= 0 || row >= kRows) return;
  const bool hidden = RowsHidden(c.roomno, yakoroomprefs[c.roomno].usedefault);
  c.selected = hidden ? std::min(row, static_cast<int>(kLastShownRow)) : row;
  EndPass(c);
}

}  // namespace

int DisplayYakoPrefs(int x, int roomno, const PromptRow* msg, int selected) {
  const ClubYAKOPrefs& prefs = yakoroomprefs[roomno];
  const int8_t highlighted = x == selected ? 1 : 0;
  platform::gotoxy(ValueColumn(msg), LineOfRow(x));
  if (x == kRowRecord) {
    platform::cprintf("%s", prompt9[roomno].label);
  } else if (x == kRowRoomType) {
    if (roomno == 0)
      NotApplicableCell();
    else
      DrawRoomType(prefs.roomtype);
  } else if (x == kRowUseDefault) {
    DisplayYesNoIfApplies(roomno != 0, prefs.usedefault, highlighted);
  } else if (const int8_t* flag = FlagOfRow(yakoroomprefs[roomno], x)) {
    DisplayYesNo2(*flag, highlighted);
  } else if (x >= kRowFirstColor && x <= kRowLastColor) {
    DisplayColors2(highlighted, prefs.colors[x - kRowFirstColor]);
  }
  platform::textbackground(0);
  platform::clreol();
  return 0;
}

int DisplayYakoPrefsLine(int roomno, int line, int selected) {
  const bool hidden = RowsHidden(roomno, yakoroomprefs[roomno].usedefault) && line > kLastShownRow;
  DrawRecordRow(prompt11, line, selected, hidden, DrawValue, roomno);
  return roomno;
}

int DisplayAllYakoPrefs(int roomno, int selected) {
  DrawAllRows(kRows, roomno, selected, DisplayYakoPrefsLine);
  return roomno;
}

int DoClubYAKOPrefs() { return DoClubYAKOPrefsAt(ScreenStart{}); }

int DoClubYAKOPrefsAt(const ScreenStart& start) {
  ClubYAKOPrefs oldprefs[kRecords] = {};
  for (int r = 0; r < kRecords; ++r) oldprefs[r] = yakoroomprefs[r];
  RecordCursor c;
  c.roomno = std::clamp(start.record, 0, kRecords - 1);
  DisplayMenu(5);
  DisplayAllYakoPrefs(c.roomno, c.selected);
  ArriveAtStart(c, start.row);

  const HelpNamesRecord help('D');
  for (;;) {
    help.name(c.roomno);
    uint8_t ch = GetInput();
    c.change = 0;
    // The whole bottom line leaves this screen, the restore hint included.
    if (ch == kCodeClick) ch = CodeOfClick(kCodeEsc);
    if (!SharedRowKey(ch, kRows, c.selected, c.change) && !OwnCode(c, ch, oldprefs)) return 0;
    KeepToShownClubRows(c);
    EndPass(c);
  }
}

}  // namespace yako
