// The mouse driver's motion counters (interrupt 33h, function 11): the
// distance moved since the last call, in driver units, cleared by each call
// and by the reset.
#include "platform/mousedrv.h"

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/scripted.h"

namespace platform {
namespace {

struct Motion {
  int x, y;
  bool operator==(const Motion&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Motion& m) { return out << m.x << "," << m.y; }

class MotionCounters : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_mouse_driver();
    set_backend(&script);
    Call(0);
  }
  void TearDown() override {
    set_backend(nullptr);
    reset_mouse_driver();
  }
  REGS16 Call(uint16_t function, uint16_t cx = 0, uint16_t dx = 0) {
    REGS16 r;
    r.ax = function;
    r.cx = cx;
    r.dx = dx;
    int33(r);
    return r;
  }
  Motion Counters() {
    const REGS16 r = Call(11);
    return {static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx)};
  }
  ScriptedBackend script;
};

TEST_F(MotionCounters, EachCallGivesTheDistanceSinceTheLastAndClearsIt) {
  mouse_report(0, 10, 5);
  EXPECT_EQ(Counters(), (Motion{80, 40}));
  EXPECT_EQ(Counters(), (Motion{0, 0}));
  mouse_report(0, 12, 6);
  mouse_report(1, 2, 1);  // the distances add up, backwards too
  EXPECT_EQ(Counters(), (Motion{-64, -32}));
  EXPECT_EQ(Counters(), (Motion{0, 0}));
}

TEST_F(MotionCounters, ClicksOnTheSameCellAndReportsOffTheScreenMoveNothing) {
  mouse_report(0, 3, 3);
  Counters();
  mouse_report(1, 3, 3);
  mouse_report(0, 3, 3);
  mouse_report(0, 200, 3);
  mouse_report(0, -1, -1);
  EXPECT_EQ(Counters(), (Motion{0, 0}));
}

TEST_F(MotionCounters, TheResetClearsThemAndSettingThePositionCountsNothing) {
  mouse_report(0, 30, 20);
  Call(0);
  EXPECT_EQ(Counters(), (Motion{0, 0}));
  Call(4, 400, 96);  // the pointer put elsewhere by the program
  EXPECT_EQ(Counters(), (Motion{0, 0}));
  mouse_report(0, 51, 13);
  EXPECT_EQ(Counters(), (Motion{8, 8}));
}

TEST_F(MotionCounters, MovesInsideTheRangeCountOnlyWhatThePointerMoved) {
  Call(7, 16, 80);  // columns 2 to 10: the pointer taken to 16 uncounted
  Call(8, 0, 40);   // lines 0 to 5
  mouse_report(0, 20, 20);  // held at the range's corner: 80, 40
  EXPECT_EQ(Counters(), (Motion{64, 40}));
  mouse_report(0, 30, 24);  // nowhere further
  EXPECT_EQ(Counters(), (Motion{0, 0}));
}

}  // namespace
}  // namespace platform
