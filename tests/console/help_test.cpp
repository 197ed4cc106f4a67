// The help viewer on small help files written by the tests, byte by byte.
#include "console/help.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "console/input.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "screens/screens.h"
#include "app/entry.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

namespace fs = std::filesystem;

constexpr int kTitleColor = 13;
constexpr int kTextColor = 10;
constexpr int kPromptColor = 14;
const std::string kPrompt = "Press any key to continue...";

using Screen = std::array<platform::Cell, platform::kScreenCols * platform::kScreenRows>;

Screen Capture() {
  Screen s;
  for (int row = 0; row < platform::kScreenRows; ++row)
    for (int col = 0; col < platform::kScreenCols; ++col)
      s[static_cast<size_t>(row * platform::kScreenCols + col)] = platform::screen_cell(col, row);
  return s;
}

const platform::Cell& At(const Screen& s, int col, int line) {
  return s[static_cast<size_t>((line - 1) * platform::kScreenCols + col - 1)];
}

std::string ShotText(const Screen& s, int col, int line, int len) {
  std::string t;
  for (int i = 0; i < len; ++i) t += static_cast<char>(At(s, col + i, line).ch);
  return t;
}

bool ShotColors(const Screen& s, int col, int line, int len, int fg, int bg) {
  for (int i = 0; i < len; ++i) {
    const uint8_t a = At(s, col + i, line).attr;
    if ((a & 0x0F) != fg || (a >> 4) != bg) return false;
  }
  return true;
}

bool ShotBlank(const Screen& s, int line) {
  for (int col = 1; col <= platform::kScreenCols; ++col)
    if (At(s, col, line).ch != ' ' || (At(s, col, line).attr >> 4) != 0) return false;
  return true;
}

bool SameLines(const Screen& a, const Screen& b, int first, int last) {
  for (int line = first; line <= last; ++line)
    for (int col = 1; col <= platform::kScreenCols; ++col)
      if (At(a, col, line).ch != At(b, col, line).ch || At(a, col, line).attr != At(b, col, line).attr)
        return false;
  return true;
}

// The scripted input, keeping a picture of the screen each time the program
// waits, so a test sees the pop-up while it is open.
class SnappingBackend : public platform::ScriptedBackend {
 public:
  std::vector<Screen> shots;
  void present() override {
    ScriptedBackend::present();
    shots.push_back(Capture());
  }
};

// The 32-bit little-endian form of v.
std::string U32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
  return s;
}

// A help file of `slots` index slots; each text lands after the index and
// its slot is given its offset. Extra slots may be set to any value.
struct FixtureEntry {
  int slot;
  std::string text;
};
std::string HelpFileBytes(int slots, const std::vector<FixtureEntry>& entries,
                          const std::vector<std::pair<int, uint32_t>>& raw_slots = {}) {
  std::string index(static_cast<size_t>(4 * slots), '\0');
  std::string body;
  for (const FixtureEntry& e : entries) {
    index.replace(static_cast<size_t>(4 * e.slot), 4, U32(static_cast<uint32_t>(4 * slots + body.size())));
    body += e.text;
  }
  for (const auto& [slot, value] : raw_slots) index.replace(static_cast<size_t>(4 * slot), 4, U32(value));
  return index + body;
}

// The file with slot n pointing at its very end.
std::string AtEnd(std::string file, int n) {
  file.replace(static_cast<size_t>(4 * n), 4, U32(static_cast<uint32_t>(file.size())));
  return file;
}

const std::string kThreeLines = "Title of it\nFirst line\nSecond line\n\xFE\n";

class HelpTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    platform::set_backend(&snap);
    saved_help_path_ = YCHelpPath;
    std::random_device rd;
    dir_ = fs::path(::testing::TempDir()) / ("yako_help_" + std::to_string(rd()));
    fs::create_directories(dir_);
    YCHelpPath = HostDir(dir_);
  }
  void TearDown() override {
    YCHelpPath = saved_help_path_;
    std::error_code ec;
    fs::remove_all(dir_, ec);
    ScreenTest::TearDown();
  }

  // A native directory in host form, ending with a backslash.
  static std::string HostDir(const fs::path& p) {
    std::string s = fs::absolute(p).string();
    std::replace(s.begin(), s.end(), '/', '\\');
    if (s.back() != '\\') s += '\\';
    return s;
  }

  void WriteHelpFile(const std::string& bytes) {
    std::ofstream(dir_ / "VOVEVID.ORE", std::ios::binary) << bytes;
  }

  // Opens the pop-up on entry n, closing it with a plain key, and returns
  // the screen as it stood while the pop-up was open.
  Screen ShowEntry(uint8_t n) {
    snap.text("q");
    HelpMe(n);
    EXPECT_EQ(snap.shots.size(), 1u) << "the pop-up waits for one key";
    return snap.shots.empty() ? Capture() : snap.shots.back();
  }

  // Writes a busy screen: every cell its own character and colours, and a
  // highlighted field on line 5 with the cursor in it.
  static void PaintBusyScreen() {
    platform::window(1, 1, 80, 25);
    for (int line = 1; line <= 25; ++line)
      for (int col = 1; col <= 80; ++col) {
        platform::gotoxy(col, line);
        platform::textattr((col * 7 + line * 3) & 0x7F);
        if (line == 25 && col == 80) break;  // writing there would scroll
        platform::putch('!' + (col + line) % 90);
      }
    platform::window(1, 1, 80, 24);
    platform::textcolor(kHiFg);
    platform::textbackground(kHiBg);
    platform::gotoxy(38, 5);
    platform::cputs(" C:\\CHAT\\DATA\\                            ");
    platform::gotoxy(45, 5);
  }

  SnappingBackend snap;
  fs::path dir_;

 private:
  std::string saved_help_path_;
};

// An entry longer than the pop-up shows its end first, as the window scrolls
// it up; the wheel scrolls it back to its title and down to its end again
// (the same picture as at first), no further either way, and closes
// nothing; a key then closes it. On an entry that fits the wheel does
// nothing.
TEST_F(HelpTest, TheWheelScrollsAnEntryLongerThanThePopUp) {
  std::string text = "Long title\n";
  for (int k = 1; k <= 30; ++k) text += "Line " + std::to_string(k) + "\n";
  text += std::string(80, 'w') + "\n" + std::string(100, 'x') + "\n\xFE\n";
  WriteHelpFile(HelpFileBytes(100, {{7, text}, {8, kThreeLines}}));
  const std::string up = "\x1b[<64;40;10M", down = "\x1b[<65;40;10M";
  snap.keys(up);
  for (int k = 0; k < 60; ++k) snap.keys(up);  // far past the title
  for (int k = 0; k < 80; ++k) snap.keys(down);  // far past the end
  snap.text("q");
  HelpMe(7);
  ASSERT_EQ(snap.shots.size(), 1u + 1u + 60u + 80u);
  const Screen& first = snap.shots[0];
  // The end, as the window scrolled: the x's (cut at 99) over two lines, the prompt last.
  EXPECT_EQ(ShotText(first, 1, 23, 28), kPrompt);
  EXPECT_EQ(ShotText(first, 1, 20, 80), std::string(80, 'x'));
  EXPECT_EQ(ShotText(first, 1, 21, 20), std::string(19, 'x') + " ");
  // One turn up: all one line lower.
  EXPECT_EQ(ShotText(snap.shots[1], 1, 21, 80), std::string(80, 'x'));
  EXPECT_TRUE(SameLines(snap.shots[1], first, 4, 20) == false);
  // At the top: the title on line 4 in its colour, as on an entry that fits.
  const Screen& top = snap.shots[61];
  EXPECT_EQ(ShotText(top, 1, 4, 10), "Long title");
  EXPECT_TRUE(ShotColors(top, 1, 4, 10, kTitleColor, 0));
  EXPECT_EQ(ShotText(top, 1, 5, 6), "Line 1");
  EXPECT_TRUE(ShotColors(top, 1, 5, 6, kTextColor, 0));
  EXPECT_TRUE(ShotBlank(top, 3));
  EXPECT_TRUE(SameLines(top, snap.shots[60], 3, 23)) << "scrolled past the title";
  // Down to the end again: the first picture, cell for cell.
  EXPECT_TRUE(SameLines(snap.shots.back(), first, 3, 23));
  EXPECT_TRUE(ShotColors(snap.shots.back(), 1, 23, 28, kPromptColor, 0));

  snap.shots.clear();
  snap.keys(up).keys(down);
  snap.text("q");
  HelpMe(8);
  ASSERT_EQ(snap.shots.size(), 3u) << "the wheel closed the pop-up";
  EXPECT_TRUE(SameLines(snap.shots[2], snap.shots[0], 3, 23));
  EXPECT_EQ(ShotText(snap.shots[0], 1, 4, 11), "Title of it");
}

TEST_F(HelpTest, TitleAndTwoLinesStandOnLinesFourToSixWithThePromptOnEight) {
  WriteHelpFile(HelpFileBytes(100, {{7, kThreeLines}}));
  const Screen s = ShowEntry(7);

  EXPECT_TRUE(ShotBlank(s, 3));
  EXPECT_EQ(ShotText(s, 1, 4, 12), "Title of it ");
  EXPECT_TRUE(ShotColors(s, 1, 4, 11, kTitleColor, 0));
  EXPECT_EQ(ShotText(s, 1, 5, 11), "First line ");
  EXPECT_TRUE(ShotColors(s, 1, 5, 10, kTextColor, 0));
  EXPECT_EQ(ShotText(s, 1, 6, 12), "Second line ");
  EXPECT_TRUE(ShotColors(s, 1, 6, 11, kTextColor, 0));
  EXPECT_TRUE(ShotBlank(s, 7));
  EXPECT_EQ(ShotText(s, 1, 8, 29), kPrompt + " ");
  EXPECT_TRUE(ShotColors(s, 1, 8, 28, kPromptColor, 0));
  for (int line = 9; line <= 23; ++line) EXPECT_TRUE(ShotBlank(s, line)) << "line " << line;
}

TEST_F(HelpTest, LinesEndingInCarriageReturnAndLineFeedShowTheSame) {
  WriteHelpFile(HelpFileBytes(100, {{7, kThreeLines}}));
  const Screen lf = ShowEntry(7);
  snap.shots.clear();
  platform::textattr(0x07);  // the blanks of the pop-up take the caller's colour
  WriteHelpFile(HelpFileBytes(100, {{7, "Title of it  \r\nFirst line\t\r\nSecond line \r\n\xFE\r\n"}}));
  const Screen crlf = ShowEntry(7);
  EXPECT_TRUE(SameLines(lf, crlf, 1, 25));
}

// Every way the pop-up opens with nothing in it but the prompt, on line 5.
TEST_F(HelpTest, PopUpWithOnlyThePrompt) {
  const struct {
    const char* what;
    std::string file;
    uint8_t entry;
  } cases[] = {
      {"entry that is only its end line", HelpFileBytes(100, {{9, "\xFE\nnot shown\n"}}), 9},
      {"index slot beyond the end of the file", HelpFileBytes(4, {{1, kThreeLines}}), 60},
      {"index slot cut by the end of the file", HelpFileBytes(4, {{1, kThreeLines}}).substr(0, 42), 10},
      {"offset beyond the end of the file", HelpFileBytes(100, {{7, kThreeLines}}, {{3, 100000}}), 3},
      {"offset at the very end of the file", AtEnd(HelpFileBytes(100, {{7, kThreeLines}}), 4), 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::reset_console();
    snap.shots.clear();
    WriteHelpFile(c.file);
    const Screen s = ShowEntry(c.entry);
    for (int line : {3, 4, 6, 7, 23}) EXPECT_TRUE(ShotBlank(s, line)) << "line " << line;
    EXPECT_EQ(ShotText(s, 1, 5, 29), kPrompt + " ");
    EXPECT_TRUE(ShotColors(s, 1, 5, 28, kPromptColor, 0));
  }
}

TEST_F(HelpTest, LastEntryWithoutEndLineLosesItsLastLine) {
  for (const std::string tail : {"Title\nOne\nTwo\n", "Title\nOne\nTwo"}) {
    SCOPED_TRACE(tail);
    platform::reset_console();
    snap.shots.clear();
    WriteHelpFile(HelpFileBytes(100, {{7, kThreeLines}, {8, tail}}));
    const Screen s = ShowEntry(8);
    EXPECT_EQ(ShotText(s, 1, 4, 6), "Title ");
    EXPECT_EQ(ShotText(s, 1, 5, 4), "One ");
    EXPECT_TRUE(ShotBlank(s, 6));
    EXPECT_EQ(ShotText(s, 1, 7, 28), kPrompt);
  }
}

TEST_F(HelpTest, LineLongerThanTheBufferIsCutAtNinetyNineAndTheRestSkipped) {
  const std::string longline(99, 'a');
  WriteHelpFile(HelpFileBytes(100, {{7, "T\n" + longline + std::string(400, 'z') + "\nNext\n\xFE\n"}}));
  const Screen s = ShowEntry(7);
  // 99 characters wrap: 80 on line 5, 19 on line 6; then the next line.
  EXPECT_EQ(ShotText(s, 1, 5, 80), std::string(80, 'a'));
  EXPECT_EQ(ShotText(s, 1, 6, 20), std::string(19, 'a') + " ");
  EXPECT_EQ(ShotText(s, 1, 7, 5), "Next ");
  EXPECT_EQ(ShotText(s, 1, 9, 28), kPrompt);
}

// The viewer reads an entry ahead in blocks of 4096 bytes from its offset: a
// line, its end or the end of the file on a block's edge shows as anywhere
// else. The expected lines start on line 4; a blank line and the prompt follow.
TEST_F(HelpTest, LinesOnTheEdgeOfAReadAheadBlockShowAsAnyOther) {
  constexpr size_t kBlock = 4096;
  const std::string a80(80, 'a'), a19(19, 'a');
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"the rest of a long line skipped into the next block",
       "T\n" + std::string(5000, 'a') + "\nNext\n\xFE\n", {"T", a80, a19, "Next"}},
      {"a line feed as the block's last byte", "T\n" + std::string(kBlock - 3, 'a') + "\nNext\n\xFE\n",
       {"T", a80, a19, "Next"}},
      {"the file ending with the block", "T\nOne\n" + std::string(kBlock - 7, 'a') + "\n", {"T", "One"}},
      {"the file one byte past the block", "T\nOne\n" + std::string(kBlock - 7, 'a') + "\nX",
       {"T", "One", a80, a19}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::reset_console();
    snap.shots.clear();
    WriteHelpFile(HelpFileBytes(100, {{7, c.text}}));
    const Screen s = ShowEntry(7);
    int line = 4;
    for (const std::string& want : c.lines) {
      EXPECT_EQ(ShotText(s, 1, line, 80), want + std::string(80 - want.size(), ' ')) << "line " << line;
      ++line;
    }
    EXPECT_TRUE(ShotBlank(s, line));
    EXPECT_EQ(ShotText(s, 1, line + 1, 28), kPrompt);
  }
}

TEST_F(HelpTest, NoFileOrAnEmptySlotLeavesScreenAndInputAlone) {
  for (const bool with_file : {false, true}) {
    SCOPED_TRACE(with_file ? "slot holding 0" : "no file");
    if (with_file) WriteHelpFile(HelpFileBytes(100, {{7, kThreeLines}}));
    PaintBusyScreen();
    const Screen before = Capture();
    platform::text_info win_before;
    platform::gettextinfo(&win_before);
    snap.text("q");

    EXPECT_EQ(HelpMe(with_file ? 8 : 7), 0);

    EXPECT_TRUE(SameLines(before, Capture(), 1, 25));
    EXPECT_EQ(snap.remaining(), 1u) << "no key was read";
    EXPECT_TRUE(snap.shots.empty());
    platform::text_info win_after;
    platform::gettextinfo(&win_after);
    EXPECT_EQ(win_after.wintop, win_before.wintop);
    EXPECT_EQ(win_after.winbottom, win_before.winbottom);
    EXPECT_EQ(win_after.curx, win_before.curx);
    EXPECT_EQ(win_after.cury, win_before.cury);
    platform::reset_keyboard();
    snap = SnappingBackend();
  }
}

TEST_F(HelpTest, ScreenUnderThePopUpComesBackCellForCell) {
  WriteHelpFile(HelpFileBytes(100, {{7, kThreeLines}}));
  PaintBusyScreen();
  platform::window(3, 2, 70, 22);
  const Screen before = Capture();

  const Screen open = ShowEntry(7);

  // Lines 1, 2 and 24 (and 25) are never touched, even while it is open.
  EXPECT_TRUE(SameLines(before, open, 1, 2));
  EXPECT_TRUE(SameLines(before, open, 24, 25));
  EXPECT_FALSE(SameLines(before, open, 3, 23));
  // Afterwards everything is back, the highlighted field included.
  EXPECT_TRUE(SameLines(before, Capture(), 1, 25));
  platform::text_info after;
  platform::gettextinfo(&after);
  EXPECT_EQ(after.winleft, 3);
  EXPECT_EQ(after.wintop, 2);
  EXPECT_EQ(after.winright, 70);
  EXPECT_EQ(after.winbottom, 22);
  EXPECT_EQ(after.curx, 1);
  EXPECT_EQ(after.cury, 1);
  EXPECT_EQ(after.attribute, kPromptColor);  // yellow on black
}

TEST_F(HelpTest, ExtendedKeyClosingItLeavesNothingForTheNextInput) {
  WriteHelpFile(HelpFileBytes(100, {{7, kThreeLines}}));
  for (const char* key : {"Up", "Down", "Right", "Del", "F1", "F2", "F10", "PgDn", "Esc", "Enter"}) {
    SCOPED_TRACE(key);
    snap.shots.clear();
    snap.key(key).text("x");
    HelpMe(7);
    EXPECT_EQ(snap.shots.size(), 1u);
    EXPECT_EQ(snap.remaining(), 1u);
    EXPECT_EQ(GetInput(), 'X');
  }
}

TEST_F(HelpTest, MouseClickDoesNotCloseIt) {
  WriteHelpFile(HelpFileBytes(100, {{7, kThreeLines}}));
  snap.click(10, 10).click(5, 23).text("q");
  HelpMe(7);
  EXPECT_EQ(snap.remaining(), 0u) << "the key after the clicks closed it";
  EXPECT_EQ(At(snap.shots.back(), 1, 4).ch, 'T') << "still open after the clicks";
  // Neither a click nor the key is left over: the script is done.
  EXPECT_EQ(GetInput(), kCodeEsc);
}

TEST_F(HelpTest, FileIsClosedAfterEveryCall) {
  WriteHelpFile(HelpFileBytes(100, {{7, kThreeLines}}));
  const int before = platform::open_file(YCHelpPath + "VOVEVID.ORE", platform::kOpenReadOnly);
  platform::close_file(before);
  for (uint8_t n : {7, 8, 200}) {
    snap.text("q");
    HelpMe(n);
  }
  const int after = platform::open_file(YCHelpPath + "VOVEVID.ORE", platform::kOpenReadOnly);
  platform::close_file(after);
  EXPECT_EQ(after, before) << "no handle was left open";
}

TEST_F(HelpTest, ImportLineOfTextReadsLineByLine) {
  const struct {
    const char* what;
    std::string bytes;
    int uppercase;
    std::vector<std::string> lines;  // read one after the other
  } cases[] = {
      {"line feeds", "one\ntwo\n", 0, {"one", "two", ""}},
      {"carriage return and line feed", "one\r\ntwo\r\n", 0, {"one", "two"}},
      {"trailing white space of every kind", "a b \t\r\v\f\n  lead\n", 0, {"a b", "  lead"}},
      {"no line end before the end of the file", "last", 0, {"last", ""}},
      {"upper-casing letters only", "Mixed case 1-a\n", 1, {"MIXED CASE 1-A"}},
      {"as it stands without upper-casing", "Mixed\n", 0, {"Mixed"}},
      {"a line of 99 kept whole", std::string(99, 'b') + "\nc\n", 0, {std::string(99, 'b'), "c"}},
      {"a longer line cut at 99", std::string(98, 'b') + "xyz\nc\n", 0,
       {std::string(98, 'b') + "x", "c"}},
      {"blanks past the cut trimmed", std::string(90, 'b') + std::string(50, ' ') + "x\nc\n", 0,
       {std::string(90, 'b'), "c"}},
      {"end marker", "\xFE\n", 0, {"\xFE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHelpFile(c.bytes);
    const int h = platform::open_file(YCHelpPath + "VOVEVID.ORE", platform::kOpenReadOnly);
    ASSERT_GE(h, 0);
    for (const std::string& want : c.lines) EXPECT_EQ(std::string(ImportLineOfText(h, c.uppercase)), want);
    platform::close_file(h);
  }
}

// The help file the build makes, shown from the main menu.
class MainMenuHelpTest : public HelpTest {};

// The title of entry n, read straight from the built file.
std::string BuiltTitle(int n) {
  std::ifstream in(YAKO_BUILD_DIR "/VOVEVID.ORE", std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < static_cast<size_t>(4 * n + 4)) return std::string();
  uint32_t off = 0;
  for (int i = 3; i >= 0; --i) off = off << 8 | static_cast<uint8_t>(file[static_cast<size_t>(4 * n + i)]);
  if (off == 0 || off >= file.size()) return std::string();
  return file.substr(off, file.find('\n', off) - off);
}

TEST_F(MainMenuHelpTest, F1OnEachItemShowsItsEntryFromTheBuiltFile) {
  YCHelpPath = HostDir(YAKO_BUILD_DIR);
  const int entries[] = {1, 20, 40, 70, 90};
  for (int item = 0; item < 5; ++item) {
    SCOPED_TRACE(item);
    const std::string title = BuiltTitle(entries[item]);
    ASSERT_FALSE(title.empty());
    platform::reset_console();
    platform::reset_keyboard();
    snap = SnappingBackend();
    for (int i = 0; i < item; ++i) snap.key("Down");
    snap.key("F1").key("Right").key("Esc");

    DoProgram();

    const auto open = std::find_if(snap.shots.begin(), snap.shots.end(), [](const Screen& s) {
      for (int line = 3; line <= 23; ++line)
        if (ShotText(s, 1, line, 28) == kPrompt) return true;
      return false;
    });
    ASSERT_NE(open, snap.shots.end()) << "the pop-up was shown";
    ASSERT_NE(open, snap.shots.begin()) << "the menu waited before F1";
    ASSERT_NE(open + 1, snap.shots.end()) << "the menu waited again after it";
    EXPECT_EQ(ShotText(*open, 1, 4, static_cast<int>(title.size())), title);
    EXPECT_TRUE(ShotColors(*open, 1, 4, static_cast<int>(title.size()), kTitleColor, 0));
    // The title lines of the menu stay while the pop-up is open.
    EXPECT_EQ(ShotText(*open, 22, 1, 37), "Y.A.K.O. Parlorama Configuration Menu");
    // Closed by Right: the menu comes back as it was, highlight unmoved.
    const Screen& back = *(open + 1);
    EXPECT_TRUE(SameLines(*(open - 1), back, 1, 25));
    EXPECT_EQ(snap.remaining(), 0u);
  }
}

}  // namespace
}  // namespace yako::test
