// F10 on the main menu: it leaves without saving, and asks first in a box
// when the image has changes; only Y leaves, anything else puts the menu
// back as it was.
#include <string>
#include <vector>

#include "platform/console.h"
#include "screens/leavebox.h"
#include "screens/screens.h"
#include "store/image.h"
#include "store/save.h"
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
    EXPECT_EQ(Text(62, 14, 1), "\xBC");
    for (int line = 12; line <= 14; ++line) EXPECT_TRUE(ColorsAre(19, line, 44, kHiFg, kHiBg)) << line;
    EXPECT_TRUE(BlankFrom(63, 13));
  };
  input.keys(kF10).keys("n");
  DoProgram();
  EXPECT_TRUE(checked);
  // The items are still there, in their colours.
  EXPECT_EQ(Text(26, 7, 29), " B.  Global Pref. Switches   ");
  EXPECT_TRUE(ColorsAre(27, 7, 27, kNormal, 0));
}

}  // namespace
}  // namespace yako::test
