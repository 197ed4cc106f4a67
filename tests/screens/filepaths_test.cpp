// The file paths screen driven by scripted keys and clicks: the paths it
// stores and what it shows.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/lineedit.h"
#include "console/mouse.h"
#include "platform/mousedrv.h"
#include "screens/screens.h"
#include "store/hostcfg.h"
#include "store/image.h"
#include "store/session.h"
#include "tests/store/storefix.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

using Paths = std::array<std::string, 5>;

const Paths kPaths = {"C:\\YAKO\\", "C:\\YAKO\\LANG\\", "C:\\YAKO\\ACTION\\", "C:\\YAKO\\HELP\\",
                      "C:\\YAKO\\CHAT\\"};

// The option lines as the screen shows them, rows A to E.
const char* const kOptionLines[5] = {
    "A.  YAKO.EXE & .OVL File Path ......", "B.  Y.A.K.O. Language File Path ....",
    "C.  Action Word File Path...........", "D.  Y.A.K.O. Help File Path ........",
    "E.  Y.A.K.O. Chat File Path ........",
};

constexpr int kBlankColumn = 37;  // the blank before every path
constexpr int kPathColumn = 38;

Paths With(Paths p, int slot, const std::string& path) {
  p[slot] = path;
  return p;
}

// A path of n characters: "C:\" and then letters.
std::string Long(int n, char last = 'Z') {
  std::string s = "C:\\";
  while (static_cast<int>(s.size()) < n - 1) s += static_cast<char>('A' + s.size() % 26);
  return s + last;
}

struct Case {
  const char* name;
  Paths before;
  Steps script;
  Paths after;
};

class FilePathsTest : public ScreenTest {
 protected:
  // Stores the paths as a file would hold them; a path of 46 characters
  // fills its slot without a terminating zero.
  void Store(const Paths& p) {
    std::memset(pathnames, 0, sizeof pathnames);
    for (int k = 0; k < 5; ++k)
      std::memcpy(pathnames[k], p[k].data(), std::min<size_t>(p[k].size(), kPathSlotSize));
    std::memset(pathnames[5], 0x55, sizeof pathnames[5]);  // a slot the screen never uses
  }
  Paths Stored() {
    Paths p;
    for (int k = 0; k < 5; ++k) p[k] = std::string(pathnames[k], strnlen(pathnames[k], kPathSlotSize));
    return p;
  }
  // What a row shows from the blank before its path, up to the last column.
  std::string Shown(int row) { return Text(kBlankColumn, row + 3, 80 - kBlankColumn + 1); }
  static std::string AsShown(const std::string& path) {
    std::string s = " " + path.substr(0, 80 - kPathColumn + 1);
    return s + std::string(80 - kBlankColumn + 1 - s.size(), ' ');
  }
  // One case from its stored paths: the paths afterwards and what every row shows.
  void Run(const Case& c) {
    Fresh();
    Store(c.before);
    Play(c.script);
    DoFilePaths();
    EXPECT_EQ(Stored(), c.after) << c.name;
    for (int row = 0; row < 5; ++row) {
      // What is stored is what is shown, every path on its own line.
      EXPECT_EQ(Shown(row), AsShown(Stored()[row])) << c.name << ", row " << row;
      EXPECT_EQ(Text(1, row + 3, 2), std::string(1, static_cast<char>('A' + row)) + ".") << c.name;
    }
    EXPECT_TRUE(BlankFrom(1, 8)) << c.name;
    EXPECT_EQ(pathnames[5][0], 0x55) << c.name;
  }
};

TEST_F(FilePathsTest, OpensWithEveryRowAndItsPath) {
  Store(With(kPaths, 2, "D:\\100%S%N%D\\"));
  DoFilePaths();
  EXPECT_EQ(Text(1, 1, 29), "Y.A.K.O. File Pathnames Setup");
  EXPECT_EQ(Text(62, 1, 17), "Press F1 for help");
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(Text(1, row + 3, 36), kOptionLines[row]) << row;
    EXPECT_EQ(Fg(1, row + 3), kLetter) << row;
    EXPECT_TRUE(ColorsAre(2, row + 3, 35, kNormal, 0)) << row;
  }
  // Row A was in the editor when the screen was left and is drawn plain again.
  for (int row = 0; row < 5; ++row) {
    const std::string path = row == 2 ? "D:\\100%S%N%D\\" : kPaths[row];
    EXPECT_EQ(Shown(row), AsShown(path)) << row;
    EXPECT_TRUE(ColorsAre(kPathColumn, row + 3, static_cast<int>(path.size()), kNormal, 0)) << row;
  }
  EXPECT_TRUE(BlankFrom(1, 8));
  EXPECT_EQ(Text(2, 24, 38), " Press ESC or Right Button when Done  ");
  EXPECT_EQ(Text(41, 24, 38), "  Press F2 or ^U to Restore Old Value ");
}

TEST_F(FilePathsTest, EditsAreStoredAsDirectoriesAndMoveAsTheEditorSays) {
  const std::string a45 = Long(45), b45 = Long(45, '\\'), d46 = Long(46);
  const std::vector<Case> cases = {
      {"emptying a field stores .\\", kPaths,
       {" ", "Enter"},
       With(kPaths, 0, ".\\")},
      {"emptying with Del stores .\\", kPaths,
       Steps(8, "Del"),
       With(kPaths, 0, ".\\")},
      {"a stored lower-case path is upper-cased and ended", With(kPaths, 0, "c:\\chat\\data"),
       {"Enter"},
       With(kPaths, 0, "C:\\CHAT\\DATA\\")},
      {"a typed path gets its backslash", kPaths,
       {"c:\\chat\\data", "Enter"},
       With(kPaths, 0, "C:\\CHAT\\DATA\\")},
      {"a path with its backslash keeps just the one", kPaths,
       {"C:\\CHAT\\", "Esc"},
       With(kPaths, 0, "C:\\CHAT\\")},
      {"a single dot becomes .\\", kPaths,
       {".", "Esc"},
       With(kPaths, 0, ".\\")},
      {"trailing blanks go before the backslash is added", kPaths,
       {"D:\\X  ", "Esc"},
       With(kPaths, 0, "D:\\X\\")},
      {"Esc keeps the text as edited", kPaths,
       {"NEW", "Esc"},
       With(kPaths, 0, "NEW\\")},
      {"Enter moves to the next path", kPaths,
       {"Enter", "B"},
       With(kPaths, 1, "B\\")},
      {"Down on E returns to A", kPaths,
       {"Down", "Down", "Down", "Down", "Down", "X"},
       With(kPaths, 0, "X\\")},
      {"Up on A goes to E", kPaths,
       {"Up", "Z"},
       With(kPaths, 4, "Z\\")},
      {"Up from C goes to B", kPaths,
       {"Down", "Down", "Up", "Y"},
       With(kPaths, 1, "Y\\")},
      {"a click on line 1 moves to A", kPaths,
       {"Down", "Down", "@51,1", "Q"},
       With(kPaths, 0, "Q\\")},
      {"a click on line 2 moves to A", kPaths,
       {"Down", "@6,2", "Q"},
       With(kPaths, 0, "Q\\")},
      {"a click on line 20 moves to E", kPaths,
       {"@51,20", "Q"},
       With(kPaths, 4, "Q\\")},
      {"a click on line 22, the last above the leaving ones, moves to E", kPaths,
       {"@51,22", "Q"},
       With(kPaths, 4, "Q\\")},
      {"a click on line 8 moves to E", kPaths,
       {"@1,8", "Q"},
       With(kPaths, 4, "Q\\")},
      {"a click on another path's line moves there", kPaths,
       {"@61,5", "Q"},
       With(kPaths, 2, "Q\\")},
      {"a click on a label moves to its path", kPaths,
       {"@4,6", "Q"},
       With(kPaths, 3, "Q\\")},
      {"a click on line 23 leaves", kPaths,
       {"R", "@11,23", "Q"},
       With(kPaths, 0, "R\\")},
      {"a click on the exit hint leaves", kPaths,
       {"R", "@39,24", "Q"},
       With(kPaths, 0, "R\\")},
      {"a right click leaves", kPaths,
       {"R", "R@51,11", "Q"},
       With(kPaths, 0, "R\\")},
      {"a percent sign is kept as it is", kPaths,
       {"%D%S%N", "Esc"},
       With(kPaths, 0, "%D%S%N\\")},
      {"restore brings back the value on entry after other fields changed", kPaths,
       {"NEW", "Enter", "BEE", "Up", "F2", "Esc"},
       With(kPaths, 1, "BEE\\")},
      {"Ctrl-U restores as F2 does", kPaths,
       {"NEW", "Down", "Up", "CtrlU", "Esc"},
       kPaths},
      {"the restore hint restores and the edit goes on", kPaths,
       {"NEW", "@61,24", "End", "X", "Esc"},
       With(kPaths, 0, "C:\\YAKO\\X\\")},
      {"the restore value is the raw stored one", With(kPaths, 3, "c:\\help"),
       {"Up", "Up", "W", "F2", "Esc"},
       With(kPaths, 3, "C:\\HELP\\")},
      // The field shows 40 characters, but a longer stored path passed
      // through unchanged stays whole; it gets its backslash within the slot.
      {"a 45-character path comes back within its slot", With(kPaths, 0, a45),
       {"Enter"},
       With(kPaths, 0, a45.substr(0, 44) + "\\")},
      {"a 45-character path ending in a backslash stays as it is", With(kPaths, 0, b45),
       {"Enter"},
       With(kPaths, 0, b45)},
      {"a slot without its zero is read within the slot", With(kPaths, 0, d46),
       {"Enter"},
       With(kPaths, 0, d46.substr(0, 44) + "\\")},
      {"a long path that is changed becomes what the field shows", With(kPaths, 0, a45),
       {"End", "Backspace", "Enter"},
       With(kPaths, 0, a45.substr(0, 39) + "\\")},
      {"a 40-character path gets its backslash", kPaths,
       {Long(40), "Esc"},
       With(kPaths, 0, Long(40) + "\\")},
      {"fields never visited stay as stored", With(kPaths, 4, "c:\\raw"),
       {"Esc"},
       With(kPaths, 4, "c:\\raw")},
  };
  for (const auto& c : cases) Run(c);
}

TEST_F(FilePathsTest, LeavingByClickOrEscReadsNothingMore) {
  struct Leave {
    const char* name;
    Steps script;
  };
  const std::vector<Leave> cases = {
      {"Esc", {"Esc"}},
      {"line 23", {"@11,23"}},
      {"exit hint, column 1", {"@1,24"}},
      {"exit hint, column 39", {"@39,24"}},
      {"right click", {"R@41,6"}},
  };
  for (const auto& c : cases) {
    Fresh();
    Store(kPaths);
    Play(c.script);
    Play({"Q"});
    DoFilePaths();
    EXPECT_EQ(input.remaining(), 1u) << c.name;
  }
}

TEST_F(FilePathsTest, AnEditedPathIsRedrawnPlainFromTheBlankBeforeIt) {
  Store(kPaths);
  Play({"E:\\A%S", "Enter"});
  DoFilePaths();
  EXPECT_EQ(Shown(0), AsShown("E:\\A%S\\"));
  EXPECT_TRUE(ColorsAre(kBlankColumn, 3, 8, kNormal, 0));
  EXPECT_TRUE(BlankFrom(kPathColumn + 7, 3));
}

TEST_F(FilePathsTest, ControlCharactersInAPathShowAsTheirGlyphs) {
  // Ctrl-G can be typed into a path; a damaged file can hold any byte. The
  // row shows every byte of the path where it stands, as the field did,
  // and no byte moves the cursor onto another row or over the label.
  Paths p = kPaths;
  p[2] = "C:\r\nX\bY\\";
  p[4] = "E:\n\\";
  Store(p);
  Play({"A", "\x07", "B", "Enter"});
  DoFilePaths();
  EXPECT_EQ(Stored()[0], "A\aB\\");
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(Shown(row), AsShown(Stored()[row])) << row;
    EXPECT_EQ(Text(1, row + 3, 36), kOptionLines[row]) << row;
  }
  EXPECT_TRUE(BlankFrom(1, 8));
}

TEST_F(FilePathsTest, LongPathsStopAtTheLastColumnAndNeverWrap) {
  Paths p = kPaths;
  p[0] = Long(45);
  p[3] = Long(46);  // never visited: shown as stored, up to column 80
  p[4] = Long(45);
  Store(p);
  DoFilePaths();  // A visited, D and E as drawn on opening
  EXPECT_EQ(Text(kPathColumn, 3, 43), (Long(45).substr(0, 44) + "\\").substr(0, 43));
  EXPECT_EQ(Text(1, 4, 36), "B.  Y.A.K.O. Language File Path ....");
  EXPECT_EQ(Text(kPathColumn, 6, 43), Long(46).substr(0, 43));
  EXPECT_EQ(Text(1, 7, 36), "E.  Y.A.K.O. Chat File Path ........");
  EXPECT_EQ(Text(kPathColumn, 7, 43), Long(45).substr(0, 43));
  EXPECT_TRUE(BlankFrom(1, 8));

  Fresh();
  Store(p);
  Play({"Up"});  // from A straight to E
  DoFilePaths();
  EXPECT_EQ(Stored()[0], Long(45).substr(0, 44) + "\\");
  EXPECT_EQ(Stored()[4], Long(45).substr(0, 44) + "\\");
  EXPECT_EQ(Text(kPathColumn, 3, 43), (Long(45).substr(0, 44) + "\\").substr(0, 43));
  EXPECT_EQ(Text(1, 4, 36), "B.  Y.A.K.O. Language File Path ....");
  EXPECT_EQ(Text(kPathColumn, 6, 43), Long(46).substr(0, 43));
  EXPECT_EQ(Text(1, 7, 36), "E.  Y.A.K.O. Chat File Path ........");
  EXPECT_EQ(Text(kPathColumn, 7, 43), (Long(45).substr(0, 44) + "\\").substr(0, 43));
  EXPECT_TRUE(BlankFrom(1, 8));
}

TEST_F(FilePathsTest, TheEditWidthIs40) {
  inputwidth = 12;
  Store(kPaths);
  Play({std::string(50, 'W'), "Esc"});
  DoFilePaths();
  EXPECT_EQ(inputwidth, 40);
  EXPECT_EQ(Stored()[0], std::string(40, 'W') + "\\");
}

TEST_F(FilePathsTest, LeavesTheMousePointerAsItFoundIt) {
  Store(kPaths);
  show_cursor();
  ASSERT_EQ(platform::mouse_visibility(), 0);
  Play({"X", "Enter", "Y", "@6,7", "Z", "Esc"});
  DoFilePaths();
  EXPECT_EQ(platform::mouse_visibility(), 0);
}

TEST_F(FilePathsTest, ReopeningTakesTheCurrentPathsAsTheRestoreValues) {
  Store(kPaths);
  Play({"FIRST", "Esc"});
  DoFilePaths();
  Play({"SECOND", "F2", "Esc"});
  DoFilePaths();
  EXPECT_EQ(Stored()[0], "FIRST\\");
}

TEST_F(FilePathsTest, TheNewPathIsWrittenToYakoCfgAtItsOffset) {
  // The data directory through a mapped drive, so that however long the
  // temporary directory's path is, the host's slot holds it.
  TempDir dir;
  EnvSetting drive("DOSDRIVE_D", dir.path.string());
  std::strcpy(config.datapath, "D:\\");
  config.maxnode = 4;

  // A file whose every byte is known: the five paths, each ended by a zero
  // with other bytes after it in its slot.
  Bytes before = Pattern(4096);
  for (int k = 0; k < 5; ++k) {
    std::memcpy(&before[46 * k], kPaths[k].c_str(), kPaths[k].size() + 1);
    before[46 * k + 45] = 0;
  }
  WriteBytes(dir / "YAKO.CFG", before);
  ASSERT_EQ(TransferData('R'), 'R');

  Play({"Down", "d:\\new", "Esc"});
  DoFilePaths();
  ASSERT_EQ(TransferData('W'), 'W');

  Bytes expected = before;
  std::memcpy(&expected[46], "D:\\NEW\\", 8);  // the path and its zero, at slot 1
  EXPECT_EQ(FirstDifference(ReadBytes(dir / "YAKO.CFG"), expected), "");
}

}  // namespace
}  // namespace yako::test
