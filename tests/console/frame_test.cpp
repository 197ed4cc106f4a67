// The frame drawn alone: the main menu, an editing screen's title and bottom
// line, and an option line.
#include "console/frame.h"

#include "platform/console.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

class FrameTest : public ScreenTest {};

TEST_F(FrameTest, MainMenuTitleVersionAndItemsStandWhereTheyBelong) {
  DrawMenu(1, 0);
  EXPECT_EQ(Text(22, 1, 37), "Y.A.K.O. Parlorama Configuration Menu");
  EXPECT_TRUE(ColorsAre(22, 1, 37, kMenuTitle, 0));
  EXPECT_EQ(Text(21, 1, 1), " ");
  EXPECT_EQ(Text(29, 2, 22), "Version 2.1a, May 1995");
  EXPECT_TRUE(ColorsAre(29, 2, 22, kMenuVersion, 0));
  EXPECT_EQ(Text(25, 24, 33), "Press ESC or Right Button to Exit");
  EXPECT_TRUE(ColorsAre(25, 24, 33, kMenuVersion, 0));
  // Item A highlighted: a 29-cell bar from column 26.
  EXPECT_EQ(Text(26, 6, 29), " A.  File Pathnames Setup    ");
  EXPECT_TRUE(ColorsAre(26, 6, 29, kHiFg, kHiBg));
  EXPECT_EQ(Bg(25, 6), 0);
  EXPECT_EQ(Bg(55, 6), 0);
  EXPECT_EQ(Text(26, 10, 29), " E.  Security Attributes     ");
  EXPECT_TRUE(ColorsAre(26, 10, 29, kNormal, 0));
  EXPECT_EQ(Line(25), std::string(80, ' '));
}

TEST_F(FrameTest, EditingScreenFrameHasTitleHelpHintAndBothBottomHalves) {
  DisplayMenu(3);
  EXPECT_EQ(Text(1, 1, 33), "Y.A.K.O. Global Preferences Setup");
  EXPECT_TRUE(ColorsAre(1, 1, 33, kTitle, 0));
  EXPECT_EQ(Text(62, 1, 17), "Press F1 for help");
  EXPECT_TRUE(ColorsAre(62, 1, 17, kTitle, 0));
  EXPECT_EQ(Line(2), std::string(80, ' '));
  EXPECT_EQ(Text(2, 24, 38), " Press ESC or Right Button when Done  ");
  EXPECT_TRUE(ColorsAre(2, 24, 38, kHiFg, kHiBg));
  EXPECT_EQ(Bg(40, 24), 0);
  EXPECT_EQ(Bg(1, 24), 0);
  EXPECT_EQ(Text(41, 24, 38), "  Press F2 or ^U to Restore Old Value ");
  EXPECT_TRUE(ColorsAre(41, 24, 38, kHiFg, kHiBg));
  EXPECT_EQ(Bg(79, 24), 0);
  EXPECT_EQ(Line(25), std::string(80, ' '));
}

TEST_F(FrameTest, HintLineClicksFollowTheHalvesAsDrawn) {
  // The leave hint is drawn on columns 2-39 and the restore hint on 41-78;
  // column 1 belongs to the leave half, column 40 on to the restore half.
  DisplayMenu(3);
  struct { int col; BottomClick click; } cases[] = {
      {1, BottomClick::kLeave},    {2, BottomClick::kLeave},    {39, BottomClick::kLeave},
      {40, BottomClick::kRestore}, {41, BottomClick::kRestore}, {78, BottomClick::kRestore},
      {80, BottomClick::kRestore},
  };
  for (const auto& c : cases) EXPECT_EQ(HintClickAt(c.col), c.click) << c.col;
  EXPECT_EQ(Bg(39, 24), kHiBg);
  EXPECT_EQ(Bg(40, 24), 0);
  EXPECT_EQ(Bg(41, 24), kHiBg);
}

TEST_F(FrameTest, OptionLineHasLetterInItsColourThenTheLabel) {
  DisplayOption(3, &prompt3[0], 'A');
  EXPECT_EQ(Text(1, 3, 38), "A.  Use YAKO Lite? ...................");
  EXPECT_EQ(Fg(1, 3), kLetter);
  EXPECT_TRUE(ColorsAre(2, 3, 37, kNormal, 0));
  EXPECT_TRUE(BlankFrom(39, 3));
}

}  // namespace
}  // namespace yako::test
