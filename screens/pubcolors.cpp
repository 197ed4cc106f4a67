// The room colours screen. It has no restore of its own: the preferences
// screen that opens it restores the colours with the rest of the record.
#include "screens/pubcolors.h"

#include "console/cells.h"
#include "console/frame.h"
#include "console/help.h"
#include "console/input.h"
#include "console/mouse.h"
#include "platform/console.h"
#include "screens/pattern.h"
#include "screens/screens.h"
#include "store/image.h"
#include "store/lines.h"

namespace yako {
namespace {

constexpr int kRows = kColorLineCount;  // rows of pubcolor

// The row selected, kept from visit to visit for the whole run, whichever
// record is edited.
int rememberedRow = 0;

void DrawValue(int row, int roomno, int selected) { DisplayPubColors(row, roomno, &pubcolor[row], selected); }

int DrawRow(int roomno, int row, int selected) {
  DrawRecordRow(pubcolor, row, selected, false, DrawValue, roomno);
  return roomno;
}

// The colour cell alone.
int DrawCell(int roomno, int row, int selected) {
  DrawValue(row, roomno, selected);
  return roomno;
}

// Handles a code other than the shared row keys. Returns false on leaving.
bool OwnCode(RecordCursor& c, uint8_t ch) {
  switch (ch) {
    case kCodeEnter: c.selected = StepWrapped(c.selected, 1, kRows); break;
    case kCodeEsc: return false;
    case kCodeF1: HelpMe(pubcolor[c.selected].help); break;
    default: break;  // F2, Ctrl-U and F3 included
  }
  return true;
}

void StepColor(const RecordCursor& c) {
  int8_t& color = publicroomprefs[c.roomno].colors[pubcolor[c.selected].field];
  color = static_cast<int8_t>(StepWrapped(color, c.change, kColors));
}

}  // namespace

int DisplayPubColors(int x, int roomno, const PromptRow* msg, int selected) {
  const bool highlighted = x == selected;
  hide_cursor();
  platform::gotoxy(ValueColumn(msg), LineOfRow(x));
  if (highlighted)
    HighlightColors();
  else
    platform::textbackground(0);
  // A colour outside 0-15 (a damaged file) is shown by the cell as its number.
  DisplayColors2(highlighted ? 1 : 0, publicroomprefs[roomno].colors[pubcolor[x].field]);
  platform::textbackground(0);
  platform::clreol();
  if (highlighted) FocusOnHighlight(LineOfRow(x));
  show_cursor();
  return 0;
}

int DisplayAllPubColors(int roomno, int selected) {
  DrawAllRows(kRows, roomno, selected, DrawRow);
  return roomno;
}

void RememberPubColorRow(int row) { rememberedRow = row >= 0 && row < kRows ? row : 0; }

int DoPubColors(int roomno) {
  DisplayMenu(7);
  DisplayAllPubColors(roomno, rememberedRow);
  RecordCursor c;
  c.roomno = roomno;
  c.selected = c.x = rememberedRow;

  for (;;) {
    uint8_t ch = GetInput();
    c.change = 0;
    // The whole bottom line leaves: there is nothing to restore here.
    if (ch == kCodeClick) ch = CodeOfClick(kCodeEsc);
    if (!SharedRowKey(ch, kRows, c.selected, c.change) && !OwnCode(c, ch)) return 0;
    rememberedRow = c.selected;
    FinishPass(c, kRows, DrawCell, [&] {
      if (c.change != 0) StepColor(c);
      return true;
    });
  }
}

}  // namespace yako
