// The program against what the system puts in the way of its files: a FIFO
// (or another file that is no regular file) where CONFIG.SL2, YAKO.CFG or
// VOVEVID.ORE should be, and a file size limit (ulimit -f, a full quota) that
// a write of YAKO.CFG runs into. Each gives the program's usual report and
// exit code, at once.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/help.h"
#include "platform/files.h"
#include "app/entry.h"
#include "tests/store/storefix.h"

namespace yako::test {
namespace {

namespace fs = std::filesystem;

struct UpdateRun {
  int code;  // the exit code; -1 when a signal or the timeout ended the program
  std::string out, err;
};

// Runs yakocfg -U in `board` with no terminal, killed after a minute (only a
// program that waits for ever takes that long: its code is then -1), the
// shell's `limits` (ulimit commands) set first. SIGXFSZ is at its default,
// as a shell gives it, whatever this test run inherited.
UpdateRun RunUpdate(const fs::path& board, const fs::path& scratch,
                    const std::string& limits = "") {
  struct sigaction before {}, plain {};
  plain.sa_handler = SIG_DFL;
  sigaction(SIGXFSZ, &plain, &before);
  const ProgramRun run = RunYakoWith(board, {"-U", "-D."}, scratch,
                                     {.limits = limits, .wrapper = "exec timeout -s KILL 60", .input = std::nullopt});
  sigaction(SIGXFSZ, &before, nullptr);
  return {run.code, run.out, run.err};
}

class FileLimits : public ::testing::Test {
 protected:
  FileLimits() {
    MakeBoard(board);
  }
  void MakeFifo(const fs::path& p) {
    fs::remove(p);
    ASSERT_EQ(mkfifo(p.c_str(), 0644), 0) << p;
  }

  TempDir dir;
  TempDir scratch;
  fs::path board = dir / "board";
  EnvSetting slbbs{"SLBBS", std::nullopt};
};

TEST_F(FileLimits, FifoAsTheHostFileIsNotFound) {
  MakeFifo(board / "CONFIG.SL2");
  const UpdateRun r = RunUpdate(board, scratch.path);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "Error: cannot find CONFIG.SL2 file!\n\rFilespec = CONFIG.SL2  [Press ENTER]\n\r");
  EXPECT_TRUE(fs::is_fifo(board / "CONFIG.SL2"));
}

TEST_F(FileLimits, FifoAsTheConfigurationFailsWithTwo) {
  MakeFifo(board / "DATA" / "YAKO.CFG");
  const UpdateRun r = RunUpdate(board, scratch.path);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err.find("Error:: Invalid argument\n"), 0u) << r.err;
  EXPECT_NE(r.out.find("Filespec = DATA\\YAKO.CFG\n\r"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("updated"), std::string::npos);
  EXPECT_TRUE(fs::is_fifo(board / "DATA" / "YAKO.CFG"));
}

TEST_F(FileLimits, FifoAsTheHelpFileShowsNoHelp) {
  const std::string saved = YCHelpPath;
  MakeFifo(dir / "VOVEVID.ORE");
  YCHelpPath = dir.path.string() + "/";
  // In a child process that an alarm ends after a minute, should the help
  // wait for a writer of the FIFO.
  const pid_t child = fork();
  if (child == 0) {
    alarm(60);
    _exit(HelpMe(1) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "the help waited on the FIFO";
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "the help showed something of a FIFO";
  YCHelpPath = saved;
}

// A YAKO.CFG that must grow to 4096 bytes (there is none yet, or an older,
// shorter one) past a limit of 2 blocks (1 or 2 KiB, as the shell counts).
TEST_F(FileLimits, WriteBeyondTheFileSizeLimitIsReportedWithTwo) {
  for (const bool old_file : {false, true}) {
    SCOPED_TRACE(old_file ? "older file" : "no file yet");
    fs::remove(board / "DATA" / "YAKO.CFG");
    if (old_file) WriteBytes(board / "DATA" / "YAKO.CFG", Pattern(700));
    const UpdateRun r = RunUpdate(board, scratch.path, "ulimit -f 2 &&");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.err.find("Error:: File too large\n"), 0u) << r.err;
    EXPECT_NE(r.out.find("Filespec = DATA\\YAKO.CFG\n\r"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("updated"), std::string::npos);
  }
}

// A full-sized YAKO.CFG is read whatever the limit, but its writing back
// reaches past it (an empty first path slot is written back as ".\", so
// there is something to write).
TEST_F(FileLimits, WriteBackBeyondTheLimitIsReportedWithTwo) {
  ASSERT_EQ(RunUpdate(board, scratch.path).code, 1);
  Bytes full = ReadBytes(board / "DATA" / "YAKO.CFG");
  ASSERT_EQ(full.size(), 4096u);
  std::fill(full.begin(), full.begin() + 46, 0);
  WriteBytes(board / "DATA" / "YAKO.CFG", full);
  const UpdateRun r = RunUpdate(board, scratch.path, "ulimit -f 2 &&");
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_EQ(r.err.find("Error:: File too large\n"), 0u) << r.err;
  EXPECT_EQ(ReadBytes(board / "DATA" / "YAKO.CFG").size(), 4096u);
}

}  // namespace
}  // namespace yako::test
