// The editing-screen pattern's rules on their own: stepping, toggling and
// what a click on a line stands for.
#include "screens/pattern.h"

#include "console/input.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

// The result is the remainder of value + change by count, always brought into 0 to count - 1. For
// -3 by 1 of 7, the sum -2 becomes 5, where the plain % of C++ would stay at -2.
TEST(StepWrapped, StepsWithinTheRangeBothWaysAndPullsStrayValuesIn) {
  struct Case { int value, change, count, expected; };
  const Case cases[] = {
      {0, 1, 2, 1}, {1, 1, 2, 0}, {0, -1, 2, 1}, {9, 1, 10, 0}, {0, -1, 10, 9},
      {15, 1, 16, 0}, {0, -1, 16, 15}, {5, 1, 2, 0}, {5, -1, 2, 0}, {-3, 1, 7, 5},
      {-128, -1, 16, 15}, {127, 1, 16, 0}, {6, 1, 7, 0}, {0, -1, 7, 6},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepWrapped(c.value, c.change, c.count), c.expected)
        << c.value << " by " << c.change << " of " << c.count;
}

TEST(Toggled, AnyNonZeroIsYesAndTogglesToZero) {
  EXPECT_EQ(Toggled(0), 1);
  EXPECT_EQ(Toggled(1), 0);
  EXPECT_EQ(Toggled(-7), 0);
  EXPECT_EQ(Toggled(5), 0);
}

TEST(ClickedLines, BottomLineHalvesAndLetters) {
  cury = 23;
  curx = 38;
  EXPECT_EQ(ClassifyBottomClick(), BottomClick::kLeave);
  curx = 39;
  EXPECT_EQ(ClassifyBottomClick(), BottomClick::kRestore);
  cury = 2;
  EXPECT_EQ(ClassifyBottomClick(), BottomClick::kNotBottom);
  EXPECT_EQ(LetterOfClickedLine(), 'A');
  cury = 24;
  EXPECT_EQ(LetterOfClickedLine(), 87);
  EXPECT_EQ(RowOfLetter('A', 5), 0);
  EXPECT_EQ(RowOfLetter('E', 5), 4);
  EXPECT_EQ(RowOfLetter('F', 5), -1);
  EXPECT_EQ(RowOfLetter('@', 5), -1);
  // The globals outlive the test, so they are put back to 0.
  curx = cury = 0;
}

}  // namespace
}  // namespace yako::test
