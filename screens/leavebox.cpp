// The question F10 on the main menu asks before the editor is left without
// saving: a framed box in the highlight colours, below the menu's items,
// with what leaving would throw away listed under the question, scrolled
// when it does not fit.
#include "screens/leavebox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/frame.h"
#include "console/help.h"
#include "console/input.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "store/image.h"
#include "store/session.h"
#include "store/save.h"

namespace yako {

namespace {

constexpr char kQuestion[] = "Leave without saving your changes? (Y/N)";
constexpr int kQuestionWidth = static_cast<int>(sizeof kQuestion - 1);
constexpr int kTop = 12;
constexpr int kLastBottom = 23;                     // the box ends above line 24
constexpr int kMostListed = kLastBottom - kTop - 2; // list lines between question and frame
constexpr int kWidest = platform::kScreenCols - 2;  // a frame each side, a column off the edge
constexpr int kLeaveHelp = 101;                     // the help entry F1 shows in the box

// Where the box stands: as wide as its longest line and a blank and the
// frame each side (at most kWidest), centred, from line kTop down, with as
// many list lines as there are changes, at most kMostListed.
struct Box {
  int width, left, bottom, lines;
};

Box BoxFor(const std::vector<std::string>& changes) {
  int text = kQuestionWidth;
  for (const std::string& line : changes) text = std::max(text, static_cast<int>(line.size()));
  const int width = std::min(text + 4, kWidest);
  const int lines = std::min(static_cast<int>(changes.size()), kMostListed);
  return {width, (platform::kScreenCols - width) / 2 + 1, kTop + 2 + lines, lines};
}

// One line of the box: its two ends and, between them, `fill` with `text`
// after one blank, cut to fit.
void BoxLine(const Box& box, int line, char left, char fill, const std::string& text, char right) {
  std::string row(static_cast<size_t>(box.width), fill);
  row.front() = left;
  row.back() = right;
  row.replace(2, std::min(text.size(), row.size() - 4), text, 0, row.size() - 4);
  platform::gotoxy(box.left, line);
  WriteGlyphs(row.c_str(), box.width);
}

// Which changes the list shows, on the frame's bottom when not all fit:
// " 9-17 of 30 ".
std::string ShownText(const Box& box, int first, int total) {
  if (total <= box.lines) return "";
  return " " + std::to_string(first + 1) + "-" + std::to_string(first + box.lines) + " of " +
         std::to_string(total) + " ";
}

// The box with the changes from `first` on.
void DrawBox(const Box& box, const std::vector<std::string>& changes, int first) {
  HighlightColors();
  BoxLine(box, kTop, '\xC9', '\xCD', "", '\xBB');
  BoxLine(box, kTop + 1, '\xBA', ' ', kQuestion, '\xBA');
  for (int k = 0; k < box.lines; ++k)
    BoxLine(box, kTop + 2 + k, '\xBA', ' ', changes[static_cast<size_t>(first + k)], '\xBA');
  BoxLine(box, box.bottom, '\xC8', '\xCD', ShownText(box, first, static_cast<int>(changes.size())), '\xBC');
}

// The first change shown after a key that scrolls the list (by one line or
// a box's worth), or -1 for any other key.
int ScrolledTo(uint8_t code, const Box& box, int first, int total) {
  int by = 0;
  switch (code) {
    case kCodeUp: by = -1; break;
    case kCodeDown: by = 1; break;
    case kCodePgUp: by = -box.lines; break;
    case kCodePgDn: by = box.lines; break;
    default: return -1;
  }
  return std::clamp(first + by, 0, total - box.lines);
}

// The answer: F1 shows the help and the box again, the scrolling keys move
// the list where it does not fit; Y is yes, any other code no.
bool TakeAnswer(const Box& box, const std::vector<std::string>& changes) {
  const int total = static_cast<int>(changes.size());
  const WheelScrolls wheel;
  int first = 0;
  for (;;) {
    const uint8_t code = GetInput();
    if (code == kCodeF1) {
      HelpMe(kLeaveHelp);  // the help puts the box back
      continue;
    }
    const bool fits = total <= box.lines;
    if (fits && platform::key_from_wheel()) continue;  // a turn of the wheel answers nothing
    const int to = fits ? -1 : ScrolledTo(code, box, first, total);
    if (to < 0) return code == 'Y';
    first = to;
    DrawBox(box, changes, first);
  }
}

// Shows the box, takes one answer and puts back what the box covered.
bool AnswerIsYes(const std::vector<std::string>& changes) {
  const Box box = BoxFor(changes);
  platform::text_info before;
  platform::gettextinfo(&before);
  std::vector<uint8_t> covered(static_cast<size_t>(box.width * (box.bottom - kTop + 1) * 2));
  platform::gettext(box.left, kTop, box.left + box.width - 1, box.bottom, covered.data());
  const platform::Focus focus = platform::current_focus();
  DrawBox(box, changes, 0);
  // The terminal's cursor waits after the question, for screen readers.
  platform::set_focus(box.left + 2 + kQuestionWidth, kTop + 1);
  const bool yes = TakeAnswer(box, changes);
  platform::restore_focus(focus);
  platform::puttext(box.left, kTop, box.left + box.width - 1, box.bottom, covered.data());
  platform::textattr(before.attribute);
  platform::gotoxy(before.curx, before.cury);
  return yes;
}

}  // namespace

bool LeaveWithoutSaving() {
  const std::vector<std::string> changes = ImageChanges();
  return changes.empty() || AnswerIsYes(changes);
}

}  // namespace yako
