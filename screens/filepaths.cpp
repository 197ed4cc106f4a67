// The file paths screen: the five directories of the chat program, edited
// one at a time with the line editor and kept as upper-case directory names
// that end with a backslash.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "console/frame.h"
#include "console/input.h"
#include "console/lineedit.h"
#include "console/mouse.h"
#include "console/prompts.h"
#include "platform/console.h"
#include "screens/pattern.h"
#include "screens/screens.h"
#include "store/image.h"
#include "store/values.h"

namespace yako {

namespace {

constexpr int kPaths = kPathLineCount;
constexpr int kPathSlotText = kPathSlotSize - 1;  // characters a slot holds besides its zero

// The paths as they were when the screen opened: what the restore keys bring back.
char oldpath[6][50];

// The blank before a path; the path itself starts one column on.
int PathColumn() { return ValueColumn(prompt); }

// Length of a stored path, never looking past its slot (a damaged file may
// leave a slot without its terminating zero).
int SlotLength(const char* slot) { return static_cast<int>(strnlen(slot, kPathSlotSize)); }

// Copies a stored path into a text of its own, terminated, at most
// kPathSlotText characters.
void CopySlot(char* dest, const char* slot) {
  const int length = SlotLength(slot) < kPathSlotText ? SlotLength(slot) : kPathSlotText;
  std::memcpy(dest, slot, length);
  dest[length] = 0;
}

// Writes a path from the cursor on, as it is, over a cleared rest of the
// line: every byte as its glyph in the current colours, as the line editor
// shows it, so that a control character (a typed Ctrl-G, or any byte of a
// damaged file) neither vanishes nor moves the cursor off the row. A path
// too long for the line is cut at column 80 rather than wrapped onto the
// next row.
void WritePath(const char* slot) {
  platform::clreol();
  WriteGlyphs(slot, SlotLength(slot));
}

// Draws row k: letter, label, then the stored path from the path column.
void DrawPathRow(int k) {
  DisplayOption(LineOfRow(k), &prompt[k], static_cast<int8_t>('A' + k));
  platform::gotoxy(PathColumn() + 1, LineOfRow(k));
  WritePath(pathnames[k]);
}

// The path the editor's next line selects: a click beyond the paths goes to
// the nearest one, a key past either end wraps to the other.
int PathOfNextLine(const stringinput& e) {
  const int row = RowOfLine(e.nextline);
  return e.lastchar == kCodeClick ? std::clamp(row, 0, kPaths - 1) : WrapToEnds(row, kPaths);
}

// Stores an edited text as row k's directory and draws the row plain.
void StoreRow(int k, const char* text) {
  StoreDirectory(pathnames[k], text);
  hide_cursor();
  PlainColors();
  platform::gotoxy(PathColumn(), LineOfRow(k));
  platform::putch(' ');
  WritePath(pathnames[k]);
  show_cursor();
}

}  // namespace

int DoFilePaths() { return DoFilePathsAt(ScreenStart{}); }

int DoFilePathsAt(const ScreenStart& start) {
  DisplayMenu(2);
  PlainColors();
  hide_cursor();
  for (int k = 0; k < kPaths; ++k) {
    DrawPathRow(k);
    CopySlot(oldpath[k], pathnames[k]);
  }
  show_cursor();

  int x = 0;
  inputwidth = kPathWidth;
  // The rows above the start are passed as Down passes them: each stored as
  // the editor stores what it was left with.
  for (; x < std::clamp(start.row, 0, kPaths - 1); ++x) {
    char current[kPathSlotSize];
    CopySlot(current, pathnames[x]);
    StoreRow(x, current);
  }
  for (;;) {
    char current[kPathSlotSize];
    CopySlot(current, pathnames[x]);
    const stringinput e = EditString(LineOfRow(x), PathColumn() + 1, current, oldpath[x], 0, prompt[x].help);
    StoreRow(x, e.string);
    if (LeavesScreen(e)) return 0;
    x = PathOfNextLine(e);
  }
}

}  // namespace yako
