// F1 on a record screen names the keys of the record in hand, where the
// help text of the line says "<record>"; elsewhere the text stays as it is.
#include <string>
#include <vector>

#include "console/help.h"
#include "screens/screens.h"
#include "store/image.h"
#include "store/session.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

class RecordHelpTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    YCHelpPath = YAKO_BUILD_DIR "/";
    LoadImage(std::vector<uint8_t>(4096, 0));
  }
};

// Every line the help pop-up showed, over the run.
std::string HelpLinesShown(platform::ScriptedBackend& input, const Steps& steps) {
  std::string shown;
  input.on_present = [&shown] {
    for (int line = 4; line <= 22; ++line) shown += Line(line) + "\n";
  };
  Play(input, steps);
  DoProgram();
  return shown;
}

TEST_F(RecordHelpTest, TheHelpOfARecordsLineNamesItsOwnKey) {
  struct Case {
    const char* name;
    Steps steps;
    std::string key;
  };
  const std::vector<Case> cases = {
      {"club room 3, use default", {"d", " ", " ", " ", "Down", "Down", "F1", "x", "Esc"}, "club.room_3.use_default"},
      {"club Default Settings, use default", {"d", "Down", "Down", "F1", "x", "Esc"}, "club.default.use_default"},
      {"public room C, use default", {"c", " ", " ", " ", "Down", "F1", "x", "Esc"}, "public.room_c.use_default"},
      {"security, Page Sysop", {"e", "Backspace", "Down", "F1", "x", "Esc"}, "security.page_sysop.use_default"},
      {"in a text field: room A's action word file", {"c", " ", "c", "d", "F1", "x", "Esc", "Esc"},
       "public.room_a.action_word_file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::string shown = HelpLinesShown(input, c.steps);
    EXPECT_NE(shown.find("Key in yakocfg's text form: " + c.key), std::string::npos) << shown;
    EXPECT_EQ(shown.find("<record>"), std::string::npos);
  }
}

// Back on the menu, and in the search, nothing names a record any more.
TEST_F(RecordHelpTest, OffTheRecordScreensTheHelpIsAsWritten) {
  SetHelpRecord("");
  const std::string shown = HelpLinesShown(input, {"d", " ", " ", "Esc", "F1", "x", "Esc"});
  EXPECT_EQ(SetHelpRecord(""), "") << "the record screen left its record behind";
  EXPECT_EQ(shown.find("room_2"), std::string::npos);
}

}  // namespace
}  // namespace yako::test
