// The question F10 on the main menu asks before the editor is left without
// saving: a framed box in the highlight colours, below the menu's items.
#include "screens/leavebox.h"

#include <cstring>

#include "console/frame.h"
#include "console/input.h"
#include "platform/console.h"
#include "store/image.h"
#include "store/save.h"

namespace yako {

bool leftwithoutsaving = false;

namespace {

constexpr char kQuestion[] = "Leave without saving your changes? (Y/N)";
constexpr int kWidth = static_cast<int>(sizeof kQuestion - 1) + 4;  // frame and a blank each side
constexpr int kLeft = (dos::kScreenCols - kWidth) / 2 + 1;
constexpr int kTop = 12;
constexpr int kBottom = kTop + 2;

// One line of the box: its two ends, and what lies between.
void BoxLine(int line, char left, const char* middle, char right) {
  char text[kWidth + 1];
  text[0] = left;
  std::memcpy(text + 1, middle, kWidth - 2);
  text[kWidth - 1] = right;
  text[kWidth] = 0;
  dos::gotoxy(kLeft, line);
  WriteGlyphs(text, kWidth);
}

void DrawBox() {
  char rule[kWidth - 1], middle[kWidth - 1];
  std::memset(rule, '\xCD', sizeof rule);
  std::memset(middle, ' ', sizeof middle);
  std::memcpy(middle + 1, kQuestion, sizeof kQuestion - 1);
  HighlightColors();
  BoxLine(kTop, '\xC9', rule, '\xBB');
  BoxLine(kTop + 1, '\xBA', middle, '\xBA');
  BoxLine(kBottom, '\xC8', rule, '\xBC');
}

// Shows the box, takes one answer and puts back what the box covered.
bool AnswerIsYes() {
  dos::text_info before;
  dos::gettextinfo(&before);
  static uint8_t covered[kWidth * 3 * 2];
  dos::gettext(kLeft, kTop, kLeft + kWidth - 1, kBottom, covered);
  const dos::Focus focus = dos::current_focus();
  DrawBox();
  // The terminal's cursor waits after the question, for screen readers.
  dos::set_focus(kLeft + kWidth - 2, kTop + 1);
  const bool yes = GetInput() == 'Y';
  dos::restore_focus(focus);
  dos::puttext(kLeft, kTop, kLeft + kWidth - 1, kBottom, covered);
  dos::textattr(before.attribute);
  dos::gotoxy(before.curx, before.cury);
  return yes;
}

}  // namespace

bool LeaveWithoutSaving() {
  if (ImageChanged() && !AnswerIsYes()) return false;
  leftwithoutsaving = true;
  return true;
}

}  // namespace yako
