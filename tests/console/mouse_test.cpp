// The mouse driver layer, with and without a driver.
#include "console/mouse.h"

#include "platform/keyboard.h"
#include "platform/mousedrv.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

class MouseTest : public ScreenTest {};

TEST_F(MouseTest, WithADriverTheResetAnswersMinusOne) {
  EXPECT_EQ(mouse_init(), -1);
  EXPECT_EQ(mp.m1, -1);
  EXPECT_EQ(static_cast<uint8_t>(mouseon), 0xFF);
  EXPECT_EQ(tail, &mp);
}

TEST_F(MouseTest, WithoutADriverEverythingIsSkippedAndQueriesGiveZeros) {
  input.mouse = false;
  EXPECT_EQ(mouse_init(), 0);
  EXPECT_EQ(mouseon, 0);
  int16_t b = 9, x = 9, y = 9;
  get_status(&b, &x, &y);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  int16_t now = 9, count = 9;
  x = y = 9;
  b_press(0, &now, &count, &x, &y);
  EXPECT_EQ(now, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(x, 0);
  int16_t rx = 7, ry = 8, rn = 6, rc = 5;
  b_release(0, &rn, &rc, &rx, &ry);
  EXPECT_EQ(rn, 6);
  EXPECT_EQ(rc, 5);
  motion(&rx, &ry);
  EXPECT_EQ(rx, 7);
  EXPECT_EQ(ry, 8);
  mparams before = mp;
  mparams p{3, 4, 5, 6};
  mouse(&p);
  EXPECT_EQ(p.m1, 3);
  EXPECT_EQ(p.m4, 6);
  EXPECT_EQ(before.m1, mp.m1);
}

TEST_F(MouseTest, ShowRaisesTheCounterOnlyUpToVisibleAndHideLowersIt) {
  EXPECT_LT(platform::mouse_visibility(), 0);  // hidden after the reset
  show_cursor();
  show_cursor();
  show_cursor();
  EXPECT_EQ(platform::mouse_visibility(), 0);
  hide_cursor();
  EXPECT_LT(platform::mouse_visibility(), 0);
  show_cursor();
  EXPECT_EQ(platform::mouse_visibility(), 0);
}

TEST_F(MouseTest, StatusGivesButtonsAndPositionInDriverUnits) {
  platform::mouse_report(1, 10, 4);
  int16_t b = 0, x = 0, y = 0;
  get_status(&b, &x, &y);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(y, 32);
}

TEST_F(MouseTest, PressAndReleaseCountsAreKeptPerButton) {
  platform::mouse_report(1, 2, 3);
  platform::mouse_report(0, 2, 3);
  platform::mouse_report(1, 5, 6);
  platform::mouse_report(3, 5, 6);
  platform::mouse_report(0, 7, 8);
  int16_t now = 0, count = 0, x = 0, y = 0;
  b_press(0, &now, &count, &x, &y);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(x, 40);  // the last press of the left button
  EXPECT_EQ(y, 48);
  b_press(0, &now, &count, &x, &y);
  EXPECT_EQ(count, 0);  // counted since the last call
  b_press(1, &now, &count, &x, &y);
  EXPECT_EQ(count, 1);
  b_release(1, &now, &count, &x, &y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 56);
  EXPECT_EQ(now, 0);
}

TEST_F(MouseTest, PositionBoundsAndMotionCounters) {
  sethbounds(80, 160);
  setvbounds(16, 40);
  pos_mouse(0, 200);
  int16_t b = 0, x = 0, y = 0;
  get_status(&b, &x, &y);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(y, 40);
  motion(&x, &y);  // clear
  platform::mouse_report(0, 15, 3);
  motion(&x, &y);
  EXPECT_EQ(x, 120 - 80);
  EXPECT_EQ(y, 24 - 40);
}

// The start-up paths by DOS version: below 2 no mouse at all; on DOS 2 the
// interrupt vector is read first and a null one means no driver, with no
// interrupt raised; from DOS 3 on the reset is raised at once.
TEST_F(MouseTest, StartUpByDosVersion) {
  struct {
    int major;
    bool terminal_mouse;
    int16_t result;
    bool raised;
  } cases[] = {
      {1, true, 0, false},  {2, false, 0, false}, {2, true, -1, true},
      {3, false, 0, true},  {3, true, -1, true},  {7, true, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "DOS " << c.major << (c.terminal_mouse ? " mouse" : ""));
    platform::reset_mouse_driver();
    platform::set_dos_major_version(c.major);
    input.mouse = c.terminal_mouse;
    mp = mparams{7, 7, 7, 7};
    const unsigned long before = platform::interrupts_raised();
    EXPECT_EQ(mouse_init(), c.result);
    EXPECT_EQ(platform::interrupts_raised() != before, c.raised);
    EXPECT_EQ(mouseon, static_cast<int8_t>(c.result & 0xFF));
    EXPECT_EQ(tail, &mp);
    if (c.result == 0) {
      // No driver: nothing reaches the interrupt afterwards.
      const unsigned long after_init = platform::interrupts_raised();
      show_cursor();
      int16_t b = 1, x = 1, y = 1;
      get_status(&b, &x, &y);
      EXPECT_EQ(platform::interrupts_raised(), after_init);
      EXPECT_EQ(b + x + y, 0);
    }
  }
  platform::reset_mouse_driver();
}

}  // namespace
}  // namespace yako::test
