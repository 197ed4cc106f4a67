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
    LoadImage(std::vector<uint8_t>(4096, 0));
  }
};

TEST_F(LeaveBoxTest, WithoutChangesF10LeavesAtOnce) {
  input.keys(kF10).keys("b");
  EXPECT_EQ(DoProgram(), kMenuLeftUnsaved);
  EXPECT_EQ(input.remaining(), 1u);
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
    const int left = DoProgram();
    ASSERT_FALSE(box.empty()) << "no box";
    EXPECT_EQ(left, c.leaves ? kMenuLeftUnsaved : kMenuLeftToSave);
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
  EXPECT_EQ(DoProgram(), kMenuLeftToSave);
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
// they fit (9 lines, down to line 22, the frame on 23), else the first 9,
// the frame's bottom saying so ("1-9 of 30"); the box widens for a long
// line, up to 78 columns, and cuts what is longer still. N puts back
// everything it covered; F10 asks again.
TEST_F(LeaveBoxTest, TheBoxListsTheChangesAsManyAsFit) {
  struct Case {
    int switched;      // yes/no settings turned from No to Yes, in the table's order
    bool letters;      // a letter set of 23 changed to another: a line of 80 characters
    int shown;         // of the changes, listed under the question
    std::string more;  // on the frame's bottom, when not all are listed
  };
  const std::vector<Case> cases = {
      {1, false, 1, ""},   {9, false, 9, ""},  {10, false, 9, " 1-9 of 10 "},
      {30, false, 9, " 1-9 of 30 "}, {0, true, 1, ""},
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
    std::vector<std::string> listed;
    int width = 0;
    bool bottom = false;
    std::string more;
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
      more = Text(left + 2, line, width - 4);
      more.erase(0, more.find_first_not_of('\xCD'));
      more.erase(more.find_last_not_of('\xCD') + 1);
    };
    input.keys(kF10).keys("n");
    DoProgram();
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(width, static_cast<int>(longest) + 4);
    if (c.letters) {
      EXPECT_EQ(width, 78);
    }
    EXPECT_TRUE(bottom) << "the frame's bottom, at line 23 at the latest";
    EXPECT_EQ(more, c.more);
    for (int line = 12; line <= 23; ++line) EXPECT_TRUE(BlankFrom(1, line)) << "N left line " << line;
  }
}

// With more changes than fit, Up, Down, PgUp, PgDn and the wheel scroll the
// list, kept within it, and the frame's bottom says which lines are shown;
// Y then still leaves. With all of them shown the same keys answer no.
TEST_F(LeaveBoxTest, TheScrollingKeysMoveAListThatDoesNotFit) {
  struct Case {
    const char* name;
    int changes;
    std::vector<std::string> keys;
    int first;  // the first change shown after them (-1: the box has closed)
  };
  const std::string up = "\x1b[A", down = "\x1b[B", pgup = "\x1b[5~", pgdn = "\x1b[6~";
  const std::string wheel_down = "\x1b[<65;40;15M", wheel_up = "\x1b[<64;40;15M";
  const std::vector<Case> cases = {
      {"Down twice", 30, {down, down}, 2},
      {"PgDn to the end", 30, {pgdn, pgdn, pgdn, pgdn}, 21},
      {"PgDn, then Up", 30, {pgdn, up}, 8},
      {"Up at the top", 30, {up}, 0},
      {"the wheel", 30, {wheel_down, wheel_down, wheel_down, wheel_up}, 2},
      {"Down where all fit", 5, {down}, -1},
      {"the wheel where all fit: nothing, then Y", 5, {wheel_down, wheel_up}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::vector<uint8_t> bytes = ImageNow();
    std::vector<std::string> changes;
    for (const Setting& s : Settings()) {
      if (s.kind != Kind::kYesNo || static_cast<int>(changes.size()) == c.changes) continue;
      ASSERT_EQ(PutValue(s, "Yes", bytes), "");
      changes.push_back(std::string(s.key) + ": No -> Yes");
    }
    GetImage(bytes);
    std::string first_line, bottom;
    input.on_present = [&] {
      first_line = Line(14);
      bottom = Line(23);
    };
    input.keys(kF10);
    for (const std::string& k : c.keys) input.keys(k);
    input.keys("y");
    const int left = DoProgram();
    if (c.first < 0) {
      EXPECT_EQ(left, kMenuLeftToSave);
      continue;
    }
    EXPECT_EQ(left, kMenuLeftUnsaved) << "Y after scrolling";
    EXPECT_NE(first_line.find(changes[static_cast<size_t>(c.first)]), std::string::npos) << first_line;
    if (c.changes <= 9) continue;
    const std::string shown = " " + std::to_string(c.first + 1) + "-" + std::to_string(c.first + 9) + " of 30 ";
    EXPECT_NE(bottom.find("\xCD" + shown + "\xCD"), std::string::npos) << bottom;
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
  const int left = DoProgram();
  const auto help = std::find(line4.begin(), line4.end(), title + std::string(80 - title.size(), ' '));
  ASSERT_NE(help, line4.end());
  const size_t shown = static_cast<size_t>(help - line4.begin());
  EXPECT_NE(line13[shown - 1].find(kQuestion), std::string::npos) << "the box before the help";
  EXPECT_NE(line13[shown + 1].find(kQuestion), std::string::npos) << "the box again after it";
  EXPECT_EQ(left, kMenuLeftToSave);
  EXPECT_EQ(input.remaining(), 0u) << "the menu took the b after N";
}

}  // namespace
}  // namespace yako::test
