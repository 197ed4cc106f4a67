// The help file the build puts beside the editor: read here with a reader of
// its own, and shown by the viewer, for every entry the screens can ask for.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "console/help.h"
#include "console/prompts.h"
#include "platform/console.h"
#include "app/entry.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

const char kBuiltHelp[] = YAKO_BUILD_DIR "/VOVEVID.ORE";

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct StoredEntry {
  bool present = false;  // the slot holds an offset inside the file
  bool ended = false;    // the text ends with its 0xFE line
  std::vector<std::string> lines;  // title first, line ends removed
};

StoredEntry ReadEntry(const std::string& file, int n) {
  StoredEntry e;
  const size_t slot = 4 * static_cast<size_t>(n);
  if (file.size() < slot + 4) return e;
  uint32_t off = 0;
  for (int i = 3; i >= 0; --i) off = off << 8 | static_cast<uint8_t>(file[slot + static_cast<size_t>(i)]);
  if (off == 0 || off >= file.size()) return e;
  e.present = true;
  size_t pos = off;
  while (pos < file.size()) {
    const size_t lf = file.find('\n', pos);
    if (lf == std::string::npos) break;
    std::string line = file.substr(pos, lf - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && static_cast<uint8_t>(line[0]) == 0xFE) {
      e.ended = true;
      break;
    }
    e.lines.push_back(line);
    pos = lf + 1;
  }
  return e;
}

// Every help entry number a screen passes to the viewer, from the screens'
// own prompt tables.
std::vector<const PromptRow*> HelpRows() {
  std::vector<const PromptRow*> rows;
  for (const PromptRow* table : {prompt1, prompt, prompt3, prompt12, pubcolor, prompt11, prompt5})
    for (int r = 0; r < PromptRows(table); ++r) rows.push_back(&table[r]);
  return rows;
}

// A row's label without its leading blank, dot leaders and trailing blanks.
std::string BareLabel(const PromptRow& row) {
  std::string s(row.label);
  const size_t first = s.find_first_not_of(' ');
  const size_t last = s.find_last_not_of(" .");
  return s.substr(first, last - first + 1);
}

TEST(BuiltHelpFile, HoldsAnEntryForEveryLineOfEveryScreen) {
  const std::string file = ReadAll(kBuiltHelp);
  ASSERT_GE(file.size(), 4u * 256) << kBuiltHelp;

  std::set<int> numbers;
  for (const PromptRow* row : HelpRows()) numbers.insert(row->help);
  std::set<int> expected = {1, 20, 40, 70, 90};
  for (auto [from, to] : {std::pair{2, 6}, {21, 32}, {41, 53}, {54, 61}, {71, 84}, {91, 98}})
    for (int n = from; n <= to; ++n) expected.insert(n);
  EXPECT_EQ(numbers, expected);

  for (int n : expected) {
    SCOPED_TRACE("entry " + std::to_string(n));
    const StoredEntry e = ReadEntry(file, n);
    ASSERT_TRUE(e.present);
    EXPECT_TRUE(e.ended) << "ends with its 0xFE line";
    ASSERT_FALSE(e.lines.empty());
    EXPECT_FALSE(e.lines[0].empty()) << "has a title";
    // Title, at most 18 lines and the prompt fit the 21-line window.
    EXPECT_LE(e.lines.size(), 19u);
    for (const std::string& line : e.lines) {
      EXPECT_LE(line.size(), 78u) << line;
      EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 32 && c < 127; }))
          << line;
    }
  }
  EXPECT_EQ(ReadEntry(file, 0).present, false) << "slot 0 holds no entry";
}

TEST(BuiltHelpFile, EachTitleNamesTheLineItExplains) {
  const std::string file = ReadAll(kBuiltHelp);
  for (const PromptRow* row : HelpRows()) {
    const StoredEntry e = ReadEntry(file, row->help);
    ASSERT_FALSE(e.lines.empty()) << "entry " << int(row->help);
    EXPECT_EQ(e.lines[0], BareLabel(*row)) << "entry " << int(row->help);
  }
}

class BuiltHelpShownTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    saved_ = YCHelpPath;
    YCHelpPath = YAKO_BUILD_DIR;
    std::replace(YCHelpPath.begin(), YCHelpPath.end(), '/', '\\');
    YCHelpPath += '\\';
  }
  void TearDown() override {
    YCHelpPath = saved_;
    ScreenTest::TearDown();
  }
  std::string saved_;
};

// Shown by the viewer, every entry is seen whole: the title still on the
// screen next to the prompt, nothing scrolled away.
TEST_F(BuiltHelpShownTest, EveryEntryIsSeenWholeWithThePrompt) {
  const std::string file = ReadAll(kBuiltHelp);
  for (const PromptRow* row : HelpRows()) {
    SCOPED_TRACE("entry " + std::to_string(row->help));
    const StoredEntry e = ReadEntry(file, row->help);
    ASSERT_FALSE(e.lines.empty());
    platform::reset_console();
    // A script that keeps the screen as it stands while the pop-up waits.
    struct Peek : platform::ScriptedBackend {
      std::vector<std::string> screen;
      void present() override {
        screen.clear();
        for (int line = 1; line <= 25; ++line) screen.push_back(Line(line));
      }
    } peek;
    peek.text("q");
    platform::set_backend(&peek);
    HelpMe(row->help);
    platform::set_backend(&input);
    ASSERT_EQ(peek.screen.size(), 25u);

    // Where the title stands tells how far the window scrolled: line 4
    // unscrolled, line 3 after one line (the blank first line) went out.
    const int title_line = e.lines.size() <= 18 ? 4 : 3;
    EXPECT_EQ(peek.screen[static_cast<size_t>(title_line - 1)].substr(0, e.lines[0].size()), e.lines[0]);
    const int prompt_line = title_line + static_cast<int>(e.lines.size()) + 1;
    EXPECT_EQ(peek.screen[static_cast<size_t>(prompt_line - 1)].substr(0, 28), "Press any key to continue...");
    for (size_t i = 1; i < e.lines.size(); ++i)
      EXPECT_EQ(peek.screen[static_cast<size_t>(title_line) + i - 1].substr(0, e.lines[i].size()), e.lines[i]);
  }
}

}  // namespace
}  // namespace yako::test
