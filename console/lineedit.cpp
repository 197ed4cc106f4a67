// The line editor. The field is painted in the highlight colours: a leading
// blank at column xbase - 1, the text from column xbase, and blanks up to and
// including column xbase + width, where the cursor stands when the text is
// full. The text is edited in a working copy that the result points to.
#include "console/lineedit.h"

#include <algorithm>
#include <cstring>

#include "console/frame.h"
#include "console/help.h"
#include "console/input.h"
#include "console/mouse.h"
#include "platform/console.h"

namespace yako {

int8_t inputwidth = 40;

namespace {

constexpr int kLastColumn = platform::kScreenCols;

// The working text; the result of the last edit points here.
char newstr[kMaxInputWidth + 1];

// State of the edit in hand.
struct Edit {
  int y;
  int xbase;
  int width;  // characters the field holds
  int x;      // cursor index, 0 to the text length
  bool insert;
  bool input;  // editing has begun
  // The value the working text still stands for whole, while nothing has
  // changed it: a value longer than the field is shown cut, but an edit
  // that changes nothing gives it back entire.
  const char* intact;
};

// The characters the field holds: inputwidth kept to 1..45, and no more than
// fit left of column 80, so that the cell after the text (xbase + width)
// still lies on the line.
int FieldWidth(int xbase) {
  return std::min(std::clamp<int>(inputwidth, 1, kMaxInputWidth), std::max(kLastColumn - xbase, 0));
}

int TextLength() { return static_cast<int>(std::strlen(newstr)); }

// Copies at most `width` characters of `src` into the working text.
void LoadText(const char* src, int width) {
  newstr[0] = 0;
  if (src == nullptr) return;
  const size_t n = strnlen(src, static_cast<size_t>(width));
  std::memcpy(newstr, src, n);
  newstr[n] = 0;
}

// Writes one character cell at (col, line) of the window in the current
// colours, as its glyph whatever the byte (a typed Tab or Ctrl-G shows as
// a character, never moves the cursor). Cells off the window are skipped.
void PutGlyph(int col, int line, uint8_t ch) {
  platform::text_info ti;
  platform::gettextinfo(&ti);
  const int scol = ti.winleft + col - 1;
  const int srow = ti.wintop + line - 1;
  if (col < 1 || scol > ti.winright || line < 1 || srow > ti.winbottom) return;
  const uint8_t cell[2] = {ch, ti.attribute};
  platform::puttext(scol, srow, scol, srow, cell);
}

void RemoveAt(int i) {
  const int len = TextLength();
  if (i < 0 || i >= len) return;
  std::memmove(newstr + i, newstr + i + 1, static_cast<size_t>(len - i));
}

void Repaint(const Edit& e, int from) { ShowString(e.xbase, e.y, newstr, from); }

void Restore(Edit& e, const char* origstr) {
  LoadText(origstr, e.width);
  e.intact = origstr;
  e.x = 0;
  Repaint(e, 0);
}

void Type(Edit& e, uint8_t c) {
  if (e.x >= e.width) return;
  e.intact = nullptr;
  if (!e.input && e.x == 0) {
    newstr[0] = 0;
    e.input = true;
    Repaint(e, 0);
  }
  int len = TextLength();
  if (e.insert && len < e.width) {
    std::memmove(newstr + e.x + 1, newstr + e.x, static_cast<size_t>(len - e.x + 1));
    ++len;
    newstr[e.width] = 0;
    Repaint(e, e.x);
  }
  newstr[e.x] = static_cast<char>(c);
  if (e.x == len) newstr[e.x + 1] = 0;
  hide_cursor();
  PutGlyph(e.xbase + e.x, e.y, c);
  show_cursor();
  ++e.x;
}

// A left click. Returns true when it ends the edit, with the line to go to.
bool Click(Edit& e, const char* origstr, int& nextline) {
  switch (ClassifyBottomClick()) {
    case BottomClick::kLeave:
      nextline = kLeaveScreen;
      return true;
    case BottomClick::kRestore:
      Restore(e, origstr);
      return false;
    case BottomClick::kNotBottom:
      break;
  }
  const int line = ClickedLine();
  if (line < kHintLine && line != e.y) {
    nextline = line;
    return true;
  }
  if (line == e.y) e.x = std::clamp(ClickedColumn() - e.xbase, 0, TextLength());
  return false;  // line 25: nothing
}


// Takes out the character at i and shows the rest of the text again.
void DeleteAt(Edit& e, int i) {
  e.intact = nullptr;
  RemoveAt(i);
  Repaint(e, i);
}

// Left, Right, Home, End and Ins: the cursor and the typing mode. Returns
// false for any other code.
bool CursorCode(Edit& e, uint8_t code) {
  switch (code) {
    case kCodeLeft:
      e.input = true;
      if (e.x > 0) --e.x;
      return true;
    case kCodeRight:
      e.input = true;
      if (e.x < TextLength()) ++e.x;
      return true;
    case kCodeHome:
      e.x = 0;
      return true;
    case kCodeEnd:
      e.x = TextLength();
      return true;
    case kCodeIns:
      e.input = true;
      e.insert = !e.insert;
      return true;
    default:
      return false;
  }
}

// A code that does not end the edit: moves, deletions, restore, help, typing.
void EditCode(Edit& e, uint8_t code, const char* origstr, uint8_t helpidx) {
  if (CursorCode(e, code)) return;
  switch (code) {
    case kCodeBackspace:
      e.input = true;
      if (e.x > 0) DeleteAt(e, --e.x);
      break;
    case kCodeDel:
      if (e.x < TextLength()) DeleteAt(e, e.x);
      break;
    case kCodeF2:
      Restore(e, origstr);
      break;
    case kCodeF1:
      platform::textbackground(0);
      HelpMe(helpidx);
      HighlightColors();
      break;
    default:
      // A 0 would end the text where it stands; the reader never gives one.
      if (code < kScanCodeBase && code != 0) Type(e, code);
      break;
  }
}

// Returns true when the code ends the edit, with the line to go to.
bool TakeCode(Edit& e, uint8_t code, const char* origstr, uint8_t helpidx, int& nextline) {
  switch (code) {
    case kCodeEnter:
    case kCodeDown:
      nextline = e.y + 1;
      return true;
    case kCodeUp:
      nextline = e.y - 1;
      return true;
    case kCodeEsc:
      nextline = kLeaveScreen;
      return true;
    case kCodeClick:
      return Click(e, origstr, nextline);
    default:
      EditCode(e, code, origstr, helpidx);
      return false;
  }
}

// Sets up the edit of oldstr on line y and paints the field.
Edit StartEdit(int y, int xbase, const char* oldstr) {
  Edit e;
  e.y = y;
  e.xbase = std::clamp(xbase, 2, kLastColumn);  // the leading blank stays on the line
  e.width = FieldWidth(e.xbase);
  e.x = 0;
  e.insert = true;
  e.input = false;
  e.intact = oldstr;
  LoadText(oldstr, e.width);

  platform::focus_follows_cursor();  // the terminal's cursor at the editing position
  HighlightColors();
  hide_cursor();
  PutGlyph(e.xbase - 1, y, ' ');
  show_cursor();
  Repaint(e, 0);
  return e;
}

}  // namespace

int ShowString(int x, int y, const char* msg, int xloc) {
  hide_cursor();
  const int width = FieldWidth(x);
  const int len = msg == nullptr ? 0 : static_cast<int>(strnlen(msg, static_cast<size_t>(width)));
  xloc = std::clamp(xloc, 0, width);
  int col = x + xloc;
  for (int i = xloc; i < len; ++i) PutGlyph(col++, y, static_cast<uint8_t>(msg[i]));
  const int last = x + width;  // the blank after a full text
  if (last < kLastColumn) {
    for (; col <= last; ++col) PutGlyph(col, y, ' ');
  } else {
    platform::gotoxy(col, y);
    platform::clreol();
  }
  platform::gotoxy(x + xloc, y);
  show_cursor();
  return 0;
}

char* TrimSpace(char* string) {
  if (string == nullptr) return string;
  size_t n = std::strlen(string);
  while (n > 0 && string[n - 1] == ' ') --n;
  string[n] = 0;
  return string;
}

stringinput EditString(int y, int xbase, const char* oldstr, const char* origstr,
                       int8_t /*promptnum*/, uint8_t helpidx) {
  Edit e = StartEdit(y, xbase, oldstr);
  const PasteTyped pasted(true);  // a paste is typed here, a line end in it as Enter
  stringinput result{kLeaveScreen, newstr, kCodeEsc};
  for (;;) {
    const uint8_t code = GetInput();
    result.lastchar = static_cast<int8_t>(code);
    int nextline = 0;
    if (TakeCode(e, code, origstr, helpidx, nextline)) {
      result.nextline = static_cast<int16_t>(nextline);
      break;
    }
    platform::gotoxy(e.xbase + e.x, y);
  }
  if (e.intact != nullptr) LoadText(e.intact, kMaxInputWidth);
  TrimSpace(newstr);
  return result;
}

}  // namespace yako
