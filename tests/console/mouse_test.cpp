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
  EXPECT_LT(dos::mouse_visibility(), 0);  // hidden after the reset
  show_cursor();
  show_cursor();
  show_cursor();
  EXPECT_EQ(dos::mouse_visibility(), 0);
  hide_cursor();
  EXPECT_LT(dos::mouse_visibility(), 0);
  show_cursor();
  EXPECT_EQ(dos::mouse_visibility(), 0);
}

TEST_F(MouseTest, StatusGivesButtonsAndPositionInDriverUnits) {
  dos::mouse_report(1, 10, 4);
  int16_t b = 0, x = 0, y = 0;
  get_status(&b, &x, &y);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(y, 32);
}

TEST_F(MouseTest, PressAndReleaseCountsAreKeptPerButton) {
  dos::mouse_report(1, 2, 3);
  dos::mouse_report(0, 2, 3);
  dos::mouse_report(1, 5, 6);
  dos::mouse_report(3, 5, 6);
  dos::mouse_report(0, 7, 8);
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
  dos::mouse_report(0, 15, 3);
  motion(&x, &y);
  EXPECT_EQ(x, 120 - 80);
  EXPECT_EQ(y, 24 - 40);
}

TEST_F(MouseTest, OnDosTwoWithoutAVectorNoInterruptIsRaised) {
  // The DOS 2 path asks for the vector first; with no mouse reported by the
  // terminal the vector is null and the driver is never reset.
  input.mouse = false;
  uint16_t es = 1, bx = 1;
  dos::getvect33(es, bx);
  EXPECT_EQ(es, 0);
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(mouse_init(), 0);
  EXPECT_EQ(mouseon, 0);
}

}  // namespace
}  // namespace yako::test
