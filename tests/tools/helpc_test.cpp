// The help compiler: its sources, the file it makes, and the built tool.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/store/storefix.h"
#include "tools/lib/helpfile.h"

namespace yako {
namespace {

namespace fs = std::filesystem;

// Tests the help compiler at three levels: parsing one source into a HelpEntry, building the file
// image from entries, and running the built helpc through the shell. The first two work in memory.
// The tool test then takes their result as the bytes helpc must write, so it shows that tool and
// library agree, while the layout itself is checked on the image alone. Slots of the index are
// read back as little-endian 32-bit offsets.
uint32_t SlotAt(const std::string& image, int n) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(image[4 * static_cast<size_t>(n) + static_cast<size_t>(i)]);
  return v;
}

std::string Lines(int count, const std::string& line) {
  std::string s;
  for (int i = 0; i < count; ++i) s += line + "\n";
  return s;
}

TEST(HelpSource, GoodSourceGivesNumberTitleAndLines) {
  // The same entry three ways: surplus blanks and blank lines at the end, CR LF line ends, and no
  // final line feed.
  for (const std::string& text : {std::string("entry: 21\nUse it?\nYes or no.\n\n  Default: No.   \n\n\n"),
                                  std::string("entry:21\r\nUse it?\r\nYes or no.\r\n\r\n  Default: No.\r\n"),
                                  std::string("entry: 21  \nUse it?  \nYes or no.\n\n  Default: No.")}) {
    SCOPED_TRACE(text);
    HelpEntry e;
    std::string error;
    ASSERT_TRUE(ParseHelpSource("a.txt", text, &e, &error)) << error;
    EXPECT_EQ(e.number, 21);
    EXPECT_EQ(e.title, "Use it?");
    // The blank line inside the text and the indent of the last line must survive; only what
    // trails is dropped.
    EXPECT_EQ(e.lines, (std::vector<std::string>{"Yes or no.", "", "  Default: No."}));
    EXPECT_EQ(e.source, "a.txt");
  }
}

TEST(HelpSource, LimitsThemselvesAreAccepted) {
  // Number, line width and line count all stand at their limits at once; the fault cases below go
  // one past each (256, 79, 18).
  const std::string full = "entry: 255\n" + std::string(78, 't') + "\n" + Lines(17, std::string(78, 'x'));
  HelpEntry e;
  std::string error;
  ASSERT_TRUE(ParseHelpSource("a.txt", full, &e, &error)) << error;
  EXPECT_EQ(e.number, 255);
  EXPECT_EQ(e.lines.size(), 17u);
  // Parses into the entry that still holds 17 lines, so the empty list below also shows that old
  // text is replaced, not added to.
  ASSERT_TRUE(ParseHelpSource("a.txt", "entry: 1\nOnly a title\n", &e, &error)) << error;
  EXPECT_EQ(e.number, 1);
  EXPECT_TRUE(e.lines.empty());
}

TEST(HelpSource, FaultsAreRejectedNamingFileAndLine) {
  // The 0xFE case splits its literal before "end" because a hex escape would otherwise take the
  // "e" as a further digit.
  const struct {
    const char* what;
    std::string text;
    std::string where;  // the start of the message
    std::string says;   // a part of the message
  } cases[] = {
      {"entry 0", "entry: 0\nT\n", "x.txt:1: ", "outside 1-255"},
      {"entry 256", "entry: 256\nT\n", "x.txt:1: ", "256 is outside 1-255"},
      {"a negative entry", "entry: -4\nT\n", "x.txt:1: ", "-4 is outside"},
      {"a huge entry", "entry: 99999999999999\nT\n", "x.txt:1: ", "outside"},
      {"no header", "Title\nentry: 3\n", "x.txt:1: ", "missing entry header"},
      {"an empty source", "", "x.txt:1: ", "missing entry header"},
      {"a header without a number", "entry: 1a\nT\n", "x.txt:1: ", "not hold a number"},
      {"a header with nothing after it", "entry:\nT\n", "x.txt:1: ", "not hold a number"},
      {"no title", "entry: 3\n", "x.txt:2: ", "missing title"},
      {"a blank title", "entry: 3\n   \nText\n", "x.txt:2: ", "missing title"},
      {"a long title", "entry: 3\n" + std::string(79, 't') + "\n", "x.txt:2: ", "79 characters"},
      {"a long text line", "entry: 3\nT\nfine\n" + std::string(79, 'x') + "\n", "x.txt:4: ",
       "more than 78"},
      {"18 text lines", "entry: 3\nT\n" + Lines(18, "x"), "x.txt:20: ", "more than 17 lines"},
      {"a text line starting with 0xFE", "entry: 3\nT\nok\n\xFE" "end\n", "x.txt:4: ", "0xFE"},
      {"a lone 0xFE line", "entry: 3\nT\n\xFE\nmore\n", "x.txt:3: ", "0xFE"},
      {"a tab", "entry: 3\nT\na\tb\n", "x.txt:3: ", "0x09"},
      {"a byte beyond ASCII", "entry: 3\nT\ncaf\xC3\xA9\n", "x.txt:3: ", "0xC3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HelpEntry e;
    std::string error;
    EXPECT_FALSE(ParseHelpSource("x.txt", c.text, &e, &error));
    EXPECT_EQ(error.substr(0, c.where.size()), c.where) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(HelpFileImage, IndexPointsAtEachEntryEndedByItsMarkerLine) {
  // Given in descending order on purpose: the image must hold entry 3 before entry 98.
  const std::vector<HelpEntry> entries = {
      {98, "Last", {"x", "", "y"}, "b.txt"},
      {3, "First", {}, "a.txt"},
  };
  std::string image, error;
  ASSERT_TRUE(BuildHelpFile(entries, &image, &error)) << error;

  const std::string first = "First\n\xFE\n";
  const std::string last = "Last\nx\n\ny\n\xFE\n";
  // Stops the test on a wrong size, since SlotAt reads without a bounds check. The index takes 256
  // * 4 = 1024 bytes, the texts 8 and 12, so 1044 in all, and entry 98 starts at 1032.
  ASSERT_EQ(image.size(), 1024 + first.size() + last.size());
  EXPECT_EQ(SlotAt(image, 3), 1024u);
  EXPECT_EQ(SlotAt(image, 98), 1024u + first.size());
  for (int n = 0; n < 256; ++n)
    if (n != 3 && n != 98) {
      EXPECT_EQ(SlotAt(image, n), 0u) << "slot " << n;
    }
  EXPECT_EQ(image.substr(1024), first + last);
}

TEST(HelpFileImage, DuplicateNumberIsRejectedNamingBothSources) {
  const std::vector<HelpEntry> entries = {
      {21, "One", {}, "help/021-a.txt"},
      {22, "Two", {}, "help/022.txt"},
      {21, "Again", {}, "help/021-b.txt"},
  };
  // Entry 22 stands between the two, so a check of neighbours in the list alone would not pass.
  std::string image, error;
  EXPECT_FALSE(BuildHelpFile(entries, &image, &error));
  EXPECT_EQ(error, "help/021-b.txt:1: entry 21 is already given by help/021-a.txt");
}

// The tool the build runs, run the same way.
class HelpcToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::path(::testing::TempDir()) / ("yako_helpc_" + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // With an error code a failed cleanup does not throw.
    fs::remove_all(dir_, ec);
  }
  std::string Put(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    // The temporary stream closes at the end of the statement, so the text is on disk before helpc
    // runs.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Runs helpc with these arguments; its messages land in err.txt.
  int Run(const std::vector<std::string>& args) {
    std::string cmd = test::ShellQuoted(YAKO_BUILD_DIR "/tools/helpc");
    for (const std::string& a : args) cmd.append(" ").append(test::ShellQuoted(a));
    cmd.append(" 2> ").append(test::ShellQuoted((dir_ / "err.txt").string()));
    // This is the status as std::system gives it, not a plain exit code; compare it only with 0.
    return std::system(cmd.c_str());
  }
  fs::path dir_;
};

TEST_F(HelpcToolTest, CompilesSourcesAndFailsOnAFaultWithoutLeavingAFile) {
  const std::string a = Put("a.txt", "entry: 40\nRooms\nThe rooms.\n");
  const std::string b = Put("b.txt", "entry: 2\nPath\nA path.\n");
  const fs::path out = dir_ / "VOVEVID.ORE";
  ASSERT_EQ(Run({"-o", out.string(), a, b}), 0) << Read(dir_ / "err.txt");

  std::vector<HelpEntry> entries(2);
  std::string error, image;
  ASSERT_TRUE(ParseHelpSource(a, Read(a), &entries[0], &error));
  ASSERT_TRUE(ParseHelpSource(b, Read(b), &entries[1], &error));
  ASSERT_TRUE(BuildHelpFile(entries, &image, &error));
  EXPECT_EQ(Read(out), image);

  const std::string bad = Put("bad.txt", "entry: 5\nTitle\nok\n" + std::string(80, 'x') + "\n");
  EXPECT_NE(Run({"-o", out.string(), a, bad}), 0);
  EXPECT_NE(Read(dir_ / "err.txt").find(bad + ":4: "), std::string::npos) << Read(dir_ / "err.txt");
  // The first run left a good file here, so its absence shows that the failed run removed it.
  EXPECT_FALSE(fs::exists(out)) << "a failed run leaves no help file behind";

  // Each source parses on its own; the fault, entry 40 given twice, shows only when the file is
  // built.
  EXPECT_NE(Run({"-o", out.string(), a, a}), 0);
  EXPECT_NE(Read(dir_ / "err.txt").find("already given"), std::string::npos);
  EXPECT_NE(Run({a}), 0) << "no output named";
}

}  // namespace
}  // namespace yako
