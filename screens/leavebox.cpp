// The question F10 on the main menu asks before the editor is left without
// saving: a framed box in the highlight colours, below the menu's items,
// with what leaving would throw away listed under the question.
#include "screens/leavebox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/frame.h"
#include "console/help.h"
#include "console/input.h"
#include "platform/console.h"
#include "store/image.h"
#include "store/session.h"
#include "store/save.h"

namespace yako {

bool leftwithoutsaving = false;

namespace {

constexpr char kQuestion[] = "Leave without saving your changes? (Y/N)";
constexpr int kQuestionWidth = static_cast<int>(sizeof kQuestion - 1);
constexpr int kTop = 12;
constexpr int kLastBottom = 23;                         // the box ends above line 24
constexpr int kMostListed = kLastBottom - kTop - 2;     // list lines between question and frame
constexpr int kWidest = platform::kScreenCols - 2;           // a frame each side, a column off the edge
constexpr int kLeaveHelp = 101;                         // the help entry F1 shows in the box

// The lines under the question: the changes as the --diff lines, as many as
// fit, the last of them "and N more" when not all do.
std::vector<std::string> ListedChanges(const std::vector<std::string>& changes) {
  if (static_cast<int>(changes.size()) <= kMostListed) return changes;
  std::vector<std::string> listed(changes.begin(), changes.begin() + (kMostListed - 1));
  listed.push_back("and " + std::to_string(changes.size() - listed.size()) + " more");
  return listed;
}

// Where the box stands: as wide as its longest line and a blank and the
// frame each side (at most kWidest), centred, from line kTop down.
struct Box {
  int width, left, bottom;
};

Box BoxFor(const std::vector<std::string>& listed) {
  int text = kQuestionWidth;
  for (const std::string& line : listed) text = std::max(text, static_cast<int>(line.size()));
  const int width = std::min(text + 4, kWidest);
  return {width, (platform::kScreenCols - width) / 2 + 1, kTop + 2 + static_cast<int>(listed.size())};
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

void DrawBox(const Box& box, const std::vector<std::string>& listed) {
  HighlightColors();
  BoxLine(box, kTop, '\xC9', '\xCD', "", '\xBB');
  BoxLine(box, kTop + 1, '\xBA', ' ', kQuestion, '\xBA');
  for (size_t k = 0; k < listed.size(); ++k)
    BoxLine(box, kTop + 2 + static_cast<int>(k), '\xBA', ' ', listed[k], '\xBA');
  BoxLine(box, box.bottom, '\xC8', '\xCD', "", '\xBC');
}

// Shows the box, takes one answer and puts back what the box covered.
bool AnswerIsYes(const std::vector<std::string>& changes) {
  const std::vector<std::string> listed = ListedChanges(changes);
  const Box box = BoxFor(listed);
  platform::text_info before;
  platform::gettextinfo(&before);
  std::vector<uint8_t> covered(static_cast<size_t>(box.width * (box.bottom - kTop + 1) * 2));
  platform::gettext(box.left, kTop, box.left + box.width - 1, box.bottom, covered.data());
  const platform::Focus focus = platform::current_focus();
  DrawBox(box, listed);
  // The terminal's cursor waits after the question, for screen readers.
  platform::set_focus(box.left + 2 + kQuestionWidth, kTop + 1);
  uint8_t code;
  while ((code = GetInput()) == kCodeF1) HelpMe(kLeaveHelp);  // the help puts the box back
  const bool yes = code == 'Y';
  platform::restore_focus(focus);
  platform::puttext(box.left, kTop, box.left + box.width - 1, box.bottom, covered.data());
  platform::textattr(before.attribute);
  platform::gotoxy(before.curx, before.cury);
  return yes;
}

}  // namespace

bool LeaveWithoutSaving() {
  const std::vector<std::string> changes = ImageChanges();
  if (!changes.empty() && !AnswerIsYes(changes)) return false;
  leftwithoutsaving = true;
  return true;
}

}  // namespace yako
