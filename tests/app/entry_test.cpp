// The program as the host's batch files run it: options, exit codes,
// messages and the file -U leaves behind.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "app/entry.h"
#include "store/diff.h"
#include "store/hostcfg.h"
#include "store/image.h"
#include "store/settings.h"
#include "tests/store/storefix.h"
#include "tests/support/freshstore.h"

namespace yako::test {
namespace {

namespace fs = std::filesystem;

const char kUpdated[] = "Y.A.K.O. configuration updated\n\r";

// What -U leaves in a file that held these bytes (nullopt: no file), for a
// host whose highest node is `maxnode`: the lengthened file with the read's
// fix-ups written back.
Bytes AfterUpdate(const std::optional<Bytes>& old, int maxnode) {
  Bytes f = Lengthened(old);
  for (int k = 0; k < 5; ++k)
    if (f[46 * k] == 0) {
      f[46 * k] = '.';
      f[46 * k + 1] = '\\';
      f[46 * k + 2] = 0;
    }
  if (f[512] == 0 && f[513] == 0) {
    f[512] = static_cast<uint8_t>(maxnode);
    f[513] = static_cast<uint8_t>(maxnode >> 8);
  }
  return f;
}

// An older 700-byte file as the chat program left it: paths, switches and
// colours set, its node count 0, and its unused bytes not zero.
Bytes OldFile() {
  Bytes f = Pattern(700);
  const char* paths[5] = {"C:\\CHAT\\", "", "C:\\CHAT\\LOG\\", "D:\\", "C:\\CHAT\\TXT\\"};
  for (int k = 0; k < 5; ++k) {
    std::fill(f.begin() + 46 * k, f.begin() + 46 * (k + 1), 0);
    std::memcpy(&f[46 * k], paths[k], std::strlen(paths[k]));
  }
  f[512] = f[513] = 0;
  for (int i = 0; i < 20; ++i) f[523 + i] = static_cast<uint8_t>(i % 3);
  for (int i = 0; i < 14; ++i) f[575 + i] = static_cast<uint8_t>(i + 1);
  return f;
}

class EntryTest : public StoreTest {
 protected:
  // A board in dir/board whose data path is `datapath`.
  fs::path MakeBoard(const std::string& datapath, int maxnode = 6) {
    const fs::path board = dir / "board";
    fs::create_directories(board / "DATA");
    HostFile h;
    h.datapath = datapath;
    h.maxnode = maxnode;
    WriteBytes(board / "CONFIG.SL2", HostBytes(h));
    return board;
  }

  TempDir dir;
  TempDir scratch;
  EnvSetting drive{"DOSDRIVE_C", dir.path.string()};
  EnvSetting slbbs{"SLBBS", std::nullopt};
};

// What -U prints after its line when it lengthened a file: the lengthening
// and what it added, in the --diff form (at most 20 lines, then the count).
// The original is YAKO.BK2 by then: the fix-ups written after it moved it up.
std::string LengtheningLines(const Bytes& old) {
  const std::vector<std::string> added = DiffLines(old, Lengthened(old));
  std::string out = "YAKO.CFG lengthened from " + std::to_string(old.size()) +
                    " to 4096 bytes, previous version kept as YAKO.BK1\n";
  for (size_t i = 0; i < added.size() && i < 20; ++i) out += added[i] + "\n";
  if (added.size() > 20) out += "and " + std::to_string(added.size() - 20) + " more\n";
  return out;
}

TEST_F(EntryTest, UpdateBringsAnOldFileToTheCurrentLayout) {
  const fs::path board = MakeBoard("DATA\\", 6);
  WriteBytes(board / "DATA" / "YAKO.CFG", OldFile());
  const ProgramRun r = RunYako(board, {"-U", "-D."}, scratch.path);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kUpdated + LengtheningLines(OldFile()));
  EXPECT_EQ(r.err, "");
  const Bytes want = AfterUpdate(OldFile(), 6);
  EXPECT_EQ(FirstDifference(ReadBytes(board / "DATA" / "YAKO.CFG"), want), "");
  // One run keeps one backup: the version it found.
  EXPECT_EQ(FirstDifference(ReadBytes(board / "DATA" / "YAKO.BK1"), OldFile()), "");
  EXPECT_FALSE(fs::exists(board / "DATA" / "YAKO.BK2"));

  // A second update changes nothing.
  const ProgramRun again = RunYako(board, {"-U", "-D."}, scratch.path);
  EXPECT_EQ(again.code, 1);
  EXPECT_EQ(again.out, kUpdated);
  EXPECT_EQ(FirstDifference(ReadBytes(board / "DATA" / "YAKO.CFG"), want), "");
}

TEST_F(EntryTest, UpdateCreatesAMissingFile) {
  const fs::path board = MakeBoard("DATA\\", 0x0123);
  const ProgramRun r = RunYako(board, {"-U"}, scratch.path);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kUpdated);
  EXPECT_EQ(FirstDifference(ReadBytes(board / "DATA" / "YAKO.CFG"),
                            AfterUpdate(std::nullopt, 0x0123)),
            "");
  EXPECT_FALSE(fs::exists(board / "DATA" / "YAKO.BK1")) << "a file the run made gets no backup";
}

TEST_F(EntryTest, WithoutHostConfigurationEndsWithZero) {
  struct Case {
    std::optional<std::string> slbbs;
    const char* filespec;
  };
  const Case cases[] = {{std::nullopt, "CONFIG.SL2"}, {"C:\\SL", "C:\\SL\\CONFIG.SL2"}};
  fs::create_directory(dir / "empty");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filespec);
    EnvSetting v("SLBBS", c.slbbs);
    const ProgramRun r = RunYako(dir / "empty", {"-U", "-DC:\\NOWHERE"}, scratch.path);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, std::string("Error: cannot find CONFIG.SL2 file!\n\rFilespec = ") +
                         c.filespec + "  [Press ENTER]\n\r");
    EXPECT_TRUE(fs::is_empty(dir / "empty"));
  }
}

TEST_F(EntryTest, UpdateThatCannotReadOrWriteFailsWithTwo) {
  struct Case {
    const char* datapath;
    const char* system_text;
  };
  const Case cases[] = {{"NODIR\\", "No such file or directory"},
                        {"AFILE\\", "Not a directory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.datapath);
    const fs::path board = MakeBoard(c.datapath);
    WriteBytes(board / "AFILE", Bytes(5, 'x'));
    const ProgramRun r = RunYako(board, {"-U", "-D."}, scratch.path);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out.find("updated"), std::string::npos);
    EXPECT_NE(r.out.find(std::string("Filespec = ") + c.datapath + "YAKO.CFG\n\r"),
              std::string::npos);
    EXPECT_EQ(r.err.find(std::string("Error:: ") + c.system_text + "\n"), 0u) << r.err;
    EXPECT_NE(r.err.find("not saved"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(board / "NODIR"));
    EXPECT_EQ(ReadText(board / "AFILE"), "xxxxx");
    fs::remove_all(board);
  }
}

TEST_F(EntryTest, OptionsInAnyCaseAndTheLastDirectoryWins) {
  struct Case {
    std::vector<std::string> args;
    int code;
    bool updated;  // the update message and a new YAKO.CFG
  };
  const Case cases[] = {
      {{"-dnowhere", "-dC:\\BOARD", "-u"}, 1, true},
      {{"-DC:\\BOARD", "-Dnowhere", "-U"}, 0, false},
      {{"-DC:\\board", "-Update"}, 1, true},
      {{"extra", "-X", "-DC:\\BOARD", "U", "-uNTIL"}, 1, true},
      {{"-D", "-DC:\\BOARD", "-D", "-U"}, 0, false},  // -D alone: the current directory
      {{"/U", "-DC:\\BOARD"}, 2, false},              // not -U: wants a terminal
      {{"/DC:\\BOARD", "-U"}, 0, false},
  };
  const fs::path board = MakeBoard("C:\\BOARD\\DATA\\");
  fs::create_directory(dir / "elsewhere");
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    fs::remove(board / "DATA" / "YAKO.CFG");
    const ProgramRun r = RunYako(dir / "elsewhere", c.args, scratch.path);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out == kUpdated, c.updated) << r.out;
    EXPECT_EQ(fs::exists(board / "DATA" / "YAKO.CFG"), c.updated);
  }
}

TEST_F(EntryTest, WithoutATerminalTheEditorTouchesNoFile) {
  const fs::path board = MakeBoard("DATA\\");
  const ProgramRun r = RunYako(board, {"-D."}, scratch.path);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(fs::is_empty(board / "DATA"));
}

TEST_F(EntryTest, DemoBoardIsUsableAndNeverOverwritten) {
  const fs::path demo = dir / "demo";
  const std::string mkdemo = ShellQuoted(YAKO_BUILD_DIR "/tools/mkdemo") + " " +
                             ShellQuoted(demo.string()) + " >/dev/null";
  ASSERT_EQ(std::system(mkdemo.c_str()), 0);
  EXPECT_TRUE(fs::is_directory(demo / "DATA"));

  std::memset(&config, 0, sizeof config);
  testing::internal::CaptureStdout();
  ASSERT_EQ(getconfigdata("C:\\DEMO"), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_GT(std::strlen(config.systemname), 0u);
  EXPECT_EQ(config.node, 1);
  EXPECT_EQ(config.maxnode, 4);
  EXPECT_STREQ(config.datapath, "DATA\\");
  // The entries the screens use differ from each other, and the ones drawn
  // on black are not black.
  const int used[] = {1, 2, 3, 6, 8, 10, 11};
  for (int a : used)
    for (int b : used)
      if (a < b) {
        EXPECT_NE(config.Colorchart[a], config.Colorchart[b]) << a << " and " << b;
      }
  for (int e : {1, 2, 6, 8, 10, 11}) EXPECT_NE(config.Colorchart[e], 0) << "entry " << e;
  EXPECT_LT(config.Colorchart[3], 8) << "highlight background";
  EXPECT_GE(config.Colorchart[2], 8) << "highlight foreground";

  const ProgramRun r = RunYako(demo, {"-U", "-D."}, scratch.path);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(fs::file_size(demo / "DATA" / "YAKO.CFG"), 4096u);

  WriteBytes(demo / "CONFIG.SL2", Bytes{9, 9, 9});
  ASSERT_EQ(std::system(mkdemo.c_str()), 0);
  EXPECT_EQ(ReadBytes(demo / "CONFIG.SL2"), (Bytes{9, 9, 9}));
}

TEST(HelpDirectory, FromTheProgramPath) {
  struct Case {
    const char* program;
    const char* dir;
  };
  const Case cases[] = {
      {"C:\\BBS\\TOOLS\\NAME.EXE", "C:\\BBS\\TOOLS\\"},
      {"C:NAME.EXE", "C:"},
      {"NAME.EXE", ""},
      {"", ""},
      {"\\usr\\local\\bin\\yakocfg", "\\usr\\local\\bin\\"},
      {"C:\\X:Y\\NAME", "C:\\X:Y\\"},  // the last backslash counts first
      {"A:B:NAME", "A:"},               // else the first colon
      {"C:/BBS/NAME.EXE", "C:"},       // only the backslash separates
  };
  for (const Case& c : cases) EXPECT_EQ(helpdirof(c.program), c.dir) << c.program;
}

TEST_F(EntryTest, HelpDirectoryIsWhereTheProgramIs) {
  const fs::path board = MakeBoard("C:\\BOARD\\DATA\\");
  std::string prog = "yako_tests", opt_d = "-DC:\\BOARD", opt_u = "-U";
  char* argv[] = {prog.data(), opt_d.data(), opt_u.data(), nullptr};
  ResetImage();
  testing::internal::CaptureStdout();
  const int code = yako_main(3, argv);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, kUpdated);
  const CommandLine line = ReadCommandLine(3, argv);
  EXPECT_TRUE(line.update);
  EXPECT_EQ(line.hostdir, "C:\\BOARD");

  std::string want = fs::canonical(YAKO_BUILD_DIR).string() + "/";
  std::replace(want.begin(), want.end(), '/', '\\');
  EXPECT_EQ(YCHelpPath, want);
}

}  // namespace
}  // namespace yako::test
