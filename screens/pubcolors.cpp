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

namespace yako {
namespace {

constexpr int kRows = 8;  // rows of pubcolor

void DrawCell(int row, int roomno, int selected) { DisplayPubColors(row, roomno, &pubcolor[row], selected); }

int DrawRow(int roomno, int row, int selected) {
  DrawRecordRow(pubcolor, row, selected, false, DrawCell, roomno);
  return roomno;
}

}  // namespace

int DisplayPubColors(int x, int roomno, const PromptRow* msg, int selected) {
  const bool highlighted = x == selected;
  hide_cursor();
  dos::gotoxy(LabelLength(*msg) + 4, LineOfRow(x));
  if (highlighted)
    HighlightColors();
  else
    dos::textbackground(0);
  // A colour outside 0-15 (a damaged file) is shown by the cell as its number.
  DisplayColors2(highlighted ? 1 : 0, publicroomprefs[roomno].colors[pubcolor[x].field]);
  dos::textbackground(0);
  dos::clreol();
  show_cursor();
  return 0;
}

int DisplayAllPubColors(int roomno, int selected) {
  DrawAllRows(kRows, roomno, selected, DrawRow);
  return roomno;
}

int DoPubColors(int roomno) {
  // Kept from visit to visit for the whole run, whichever record is edited.
  static int selected = 0;

  DisplayMenu(7);
  DisplayAllPubColors(roomno, selected);
  int x = selected;

  for (;;) {
    uint8_t ch = GetInput();
    int change = 0;
    if (ch == kCodeClick) {
      // The whole bottom line leaves: there is nothing to restore here.
      if (ClassifyBottomClick() != BottomClick::kNotBottom) return 0;
      ch = LetterOfClickedLine();
    }

    if (!SharedRowKey(ch, kRows, selected, change)) {
      switch (ch) {
        case kCodeEnter: selected = StepWrapped(selected, 1, kRows); break;
        case kCodeEsc: return 0;
        case kCodeF1: HelpMe(pubcolor[selected].help); break;
        default: break;  // F2, Ctrl-U and F3 included
      }
    }

    if (change != 0) {
      const int lineno = pubcolor[selected].field;
      int8_t& colour = publicroomprefs[roomno].colors[lineno];
      colour = static_cast<int8_t>(StepWrapped(colour, change, kColours));
      DisplayPubColors(x, roomno, &pubcolor[x], selected);
    }
    if (x >= 0 && x < kRows) DisplayPubColors(x, roomno, &pubcolor[x], selected);
    x = selected;
    DisplayPubColors(x, roomno, &pubcolor[x], selected);
  }
}

}  // namespace yako
