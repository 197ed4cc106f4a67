// F10 on the main menu: it leaves without saving, and asks first in a box
// when the image has changes; only Y leaves, anything else puts the menu
// back as it was.
#include <algorithm>
#include <string>
#include <vector>

#include "console/help.h"
#include "platform/console.h"
#include "screens/leavebox.h"
#include "screens/screens.h"
#include "store/image.h"
#include "store/session.h"
#include "store/save.h"
#include "store/settings.h"
#include "store/values.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

constexpr char kQuestion[] = "Leave without saving your changes? (Y/N)";
constexpr char kF10[] = "\x1b[21~";

class LeaveBoxTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    leftwithoutsaving = false;
    LoadImage(std::vector<uint8_t>(4096, 0));
  }
};

TEST_F(LeaveBoxTest, WithoutChangesF10LeavesAtOnce) {
  input.keys(kF10).keys("b");
  DoProgram();
  EXPECT_EQ(input.remaining(), 1u);
  EXPECT_TRUE(leftwithoutsaving);
  EXPECT_TRUE(BlankFrom(1, 13));
}

TEST_F(LeaveBoxTest, WithChangesOnlyYLeaves) {
  struct Case {
    const char* name;
    std::vector<std::string> answer;  // bursts
    bool leaves;
  };
  const Case cases[] = {
      {"Y", {"Y"}, true},         {"y", {"y"}, true},   {"N", {"N"}, false},
      {"Esc", {"\x1b"}, false},   {"Enter", {"\r"}, false},
      {"F10 again", {kF10}, false}, {"a click", {"\x1b[<0;40;13M", "\x1b[<0;40;13m"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    switches[3] = 1;
    std::string box;
    input.on_present = [&box] {
      if (Line(13).find(kQuestion) != std::string::npos && box.empty()) box = Line(12) + Line(13) + Line(14);
    };
    input.keys(kF10);
    for (const std::string& k : c.answer) input.keys(k);
    input.keys("b");  // only a menu still running takes this
    DoProgram();
    ASSERT_FALSE(box.empty()) << "no box";
    EXPECT_EQ(leftwithoutsaving, c.leaves);
    EXPECT_EQ(input.remaining(), c.leaves ? 1u : 0u);
    if (!c.leaves) {
      EXPECT_TRUE(BlankFrom(1, 12) && BlankFrom(1, 13) && BlankFrom(1, 14)) << "the box stayed";
    }
  }
}

// A hang-up while the box is open: every wait returns Esc, so the box closes
// as for N and the menu leaves by its Esc, which saves.
TEST_F(LeaveBoxTest, AHangUpWhileAskingLeavesTheWayThatSaves) {
  switches[3] = 1;
  input.keys(kF10);
  DoProgram();
  EXPECT_FALSE(leftwithoutsaving);
  EXPECT_GT(input.waits_after_end, 0u);
}

TEST_F(LeaveBoxTest, TheBoxIsFramedInTheHighlightColours) {
  switches[3] = 1;
  bool checked = false;
  input.on_present = [&checked] {
    if (checked || Line(13).find(kQuestion) == std::string::npos) return;
    checked = true;
    EXPECT_EQ(Text(19, 13, 44), std::string("\xBA ") + kQuestion + " \xBA");
    EXPECT_EQ(Text(19, 12, 1), "\xC9");
    EXPECT_EQ(Text(20, 12, 42), std::string(42, '\xCD'));
    // The one change under the question, then the bottom of the frame.
    EXPECT_EQ(Text(19, 14, 1) + Text(62, 14, 1), "\xBA\xBA");
    EXPECT_EQ(Text(19, 15, 1), "\xC8");
    EXPECT_EQ(Text(62, 15, 1), "\xBC");
    for (int line = 12; line <= 15; ++line) EXPECT_TRUE(ColorsAre(19, line, 44, kHiFg, kHiBg)) << line;
    EXPECT_TRUE(BlankFrom(63, 13));
    EXPECT_TRUE(BlankFrom(1, 16));
  };
  input.keys(kF10).keys("n");
  DoProgram();
  EXPECT_TRUE(checked);
  // The items are still there, in their colours.
  EXPECT_EQ(Text(26, 7, 29), " B.  Global Pref. Switches   ");
  EXPECT_TRUE(ColorsAre(27, 7, 27, kNormal, 0));
}

// The box lists what Y throws away, as the --diff lines: all of them where
// they fit (9 lines, down to line 22, the frame on 23), else 8 and "and N
// more"; the box widens for a long line, up to 78 columns, and cuts what is
// longer still. N puts back everything it covered; F10 asks again.
TEST_F(LeaveBoxTest, TheBoxListsTheChangesAsManyAsFit) {
  struct Case {
    int switched;      // yes/no settings turned from No to Yes, in the table's order
    bool letters;      // a letter set of 23 changed to another: a line of 80 characters
    int shown;         // of the changes, listed under the question
    std::string more;  // the last line, when not all are listed
  };
  const std::vector<Case> cases = {
      {1, false, 1, ""},   {9, false, 9, ""},  {10, false, 8, "and 2 more"},
      {30, false, 8, "and 22 more"}, {0, true, 1, ""},
  };
  const Setting& letters = *FindSetting("security.room_c.exclude_pref");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.switched) + " switched" + (c.letters ? ", a long line" : ""));
    SetUp();
    std::vector<std::string> expected;
    std::vector<uint8_t> bytes = ImageNow();
    if (c.letters) {
      ASSERT_EQ(PutValue(letters, "ABCDEFGHIJKLMNOPQRSTUVW", bytes), "");
      LoadImage(bytes);
      ASSERT_EQ(PutValue(letters, "BCDEFGHIJKLMNOPQRSTUVWX", bytes), "");
      expected.push_back(std::string(letters.key) + ": ABCDEFGHIJKLMNOPQRSTUVW -> BCDEFGHIJKLMNOPQRSTUVWX");
    }
    int switched = 0;
    for (const Setting& s : Settings()) {
      if (s.kind != Kind::kYesNo || switched == c.switched) continue;
      ASSERT_EQ(PutValue(s, "Yes", bytes), "");
      expected.push_back(std::string(s.key) + ": No -> Yes");
      ++switched;
    }
    GetImage(bytes);
    expected.resize(static_cast<size_t>(c.shown));
    size_t longest = 40;  // the question
    for (std::string& line : expected) {
      line.resize(std::min<size_t>(line.size(), 74));  // cut to the widest box
      longest = std::max(longest, line.size());
    }
    if (!c.more.empty()) expected.push_back(c.more);

    std::vector<std::string> listed;
    int width = 0;
    bool bottom = false;
    input.on_present = [&] {
      if (width != 0 || Line(13).find(kQuestion) == std::string::npos) return;
      const int left = static_cast<int>(Line(12).find('\xC9')) + 1;
      width = static_cast<int>(Line(12).rfind('\xBB')) + 2 - left;
      EXPECT_EQ(Line(13).find(kQuestion), static_cast<size_t>(left + 1));
      int line = 14;
      for (; line < 24 && Text(left, line, 1) == "\xBA"; ++line) {
        std::string text = Text(left + 2, line, width - 4);
        text.erase(text.find_last_not_of(' ') + 1);
        listed.push_back(text);
        EXPECT_TRUE(ColorsAre(left, line, width, kHiFg, kHiBg)) << line;
      }
      bottom = Text(left, line, 1) == "\xC8" && line <= 23;
    };
    input.keys(kF10).keys("n");
    DoProgram();
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(width, static_cast<int>(longest) + 4);
    if (c.letters) {
      EXPECT_EQ(width, 78);
    }
    EXPECT_TRUE(bottom) << "the frame's bottom, at line 23 at the latest";
    for (int line = 12; line <= 23; ++line) EXPECT_TRUE(BlankFrom(1, line)) << "N left line " << line;
  }
}

// F1 in the box shows its help, then the box asks again: N still goes back.
TEST_F(LeaveBoxTest, F1ShowsTheBoxsHelpAndAsksAgain) {
  YCHelpPath = YAKO_BUILD_DIR "/";
  const std::string title = BuiltHelpTitle(101);
  ASSERT_FALSE(title.empty());
  switches[0] = 1;
  std::vector<std::string> line4, line13;
  input.on_present = [&] {
    line4.push_back(Line(4));
    line13.push_back(Line(13));
  };
  input.keys(kF10).keys("\x1bOP").keys(" ").keys("n").keys("b");
  DoProgram();
  const auto help = std::find(line4.begin(), line4.end(), title + std::string(80 - title.size(), ' '));
  ASSERT_NE(help, line4.end());
  const size_t shown = static_cast<size_t>(help - line4.begin());
  EXPECT_NE(line13[shown - 1].find(kQuestion), std::string::npos) << "the box before the help";
  EXPECT_NE(line13[shown + 1].find(kQuestion), std::string::npos) << "the box again after it";
  EXPECT_FALSE(leftwithoutsaving);
  EXPECT_EQ(input.remaining(), 0u) << "the menu took the b after N";
}

}  // namespace
}  // namespace yako::test
