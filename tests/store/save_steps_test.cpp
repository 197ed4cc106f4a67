// A save interrupted at any step: `yakocfg -U` on an old short file (two
// saves: the lengthening, then the read's fix-ups) is killed, or finds the
// disk full, at each of its file steps in turn (tools/stepfail). Afterwards
// YAKO.CFG and every backup are one of the complete versions, never a mix;
// a failure is reported with exit code 2 and leaves no temporary file; and
// the next run after a kill finishes the update.
#include <sys/wait.h>

#include <regex>
#include <set>

#include "tests/store/savefix.h"

namespace yako::test {
namespace {

struct Outcome {
  int code;
  std::string err;
};

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class SaveStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(board / "DATA");
    HostFile h;
    h.datapath = "DATA\\";
    WriteBytes(board / "CONFIG.SL2", HostBytes(h));
  }

  // A fresh board whose YAKO.CFG is the old file.
  void FreshBoard() {
    fs::remove_all(board / "DATA");
    fs::create_directory(board / "DATA");
    WriteBytes(Cfg(), Old());
  }

  // `yakocfg -U` under stepfail with these options, in the board.
  Outcome Update(const std::string& stepping) {
    const std::string cmd = "cd " + Quoted(board.string()) + " && ASAN_OPTIONS=detect_leaks=0 " +
                            Quoted(YAKO_BUILD_DIR "/tools/stepfail") + " " + stepping + " " +
                            Quoted(YAKO_BUILD_DIR "/yakocfg") + " -U -D. </dev/null >" +
                            Quoted((scratch / "out").string()) + " 2>" + Quoted((scratch / "err").string());
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(scratch / "err")};
  }

  static long Steps(const std::string& err) {
    std::smatch m;
    return std::regex_search(err, m, std::regex("stepfail: (\\d+) steps")) ? std::stol(m[1]) : -1;
  }

  static Bytes Old() {
    Bytes f = Pattern(700);
    std::fill(f.begin(), f.begin() + 230, 0);  // empty paths: the read's fix-ups write them
    return f;
  }
  fs::path Cfg() const { return board / "DATA" / "YAKO.CFG"; }

  // The versions a file may be: the old one, lengthened, and with the fix-ups.
  std::vector<Bytes> Versions() const {
    const Bytes lengthened = Lengthened(Old());
    return {Old(), lengthened, final_bytes};
  }
  // Which version the bytes are (-1: none of them, a mix).
  int VersionOf(const Bytes& b) const {
    const std::vector<Bytes> v = Versions();
    for (size_t i = 0; i < v.size(); ++i)
      if (b == v[i]) return static_cast<int>(i);
    return -1;
  }
  void ExpectOnlyWholeVersions(const std::string& when) {
    EXPECT_NE(VersionOf(ReadBytes(Cfg())), -1) << when << ": YAKO.CFG is a mix";
    for (int k = 1; k <= 5; ++k) {
      const fs::path b = board / "DATA" / ("YAKO.BK" + std::to_string(k));
      if (fs::exists(b)) {
        EXPECT_NE(VersionOf(ReadBytes(b)), -1) << when << ": YAKO.BK" << k << " is a mix";
      }
    }
  }

  TempDir dir;
  TempDir scratch;
  fs::path board = dir / "board";
  Bytes final_bytes;
};

TEST_F(SaveStepsTest, KilledOrOutOfSpaceAtEachStepLeavesAWholeVersion) {
  FreshBoard();
  const Outcome full = Update("");
  ASSERT_EQ(full.code, 1) << full.err;
  final_bytes = ReadBytes(Cfg());
  const long steps = Steps(full.err);
  ASSERT_GT(steps, 10) << full.err;

  std::set<int> killed_versions;
  for (long n = 1; n <= steps; ++n) {
    const std::string when = "killed before step " + std::to_string(n);
    FreshBoard();
    const Outcome killed = Update("--kill " + std::to_string(n));
    EXPECT_EQ(killed.code, 128 + SIGKILL) << when;
    ExpectOnlyWholeVersions(when);
    killed_versions.insert(VersionOf(ReadBytes(Cfg())));
    // The next run finishes the update, a temporary file left by the kill notwithstanding.
    EXPECT_EQ(Update("").code, 1) << when;
    EXPECT_EQ(ReadBytes(Cfg()), final_bytes) << when;
    EXPECT_FALSE(fs::exists(board / "DATA" / "YAKOCFG.TMP")) << when;
  }
  EXPECT_EQ(killed_versions, (std::set<int>{0, 1, 2})) << "every version is seen at some step";

  for (long n = 1; n <= steps; ++n) {
    const std::string when = "no space at step " + std::to_string(n);
    FreshBoard();
    const Outcome failed = Update("--fail " + std::to_string(n));
    ExpectOnlyWholeVersions(when);
    EXPECT_FALSE(fs::exists(board / "DATA" / "YAKOCFG.TMP")) << when;
    const int version = VersionOf(ReadBytes(Cfg()));
    if (failed.code == 1) {
      EXPECT_EQ(version, 2) << when << ": success claimed, yet the update is not in the file";
    } else {
      EXPECT_EQ(failed.code, 2) << when;
      EXPECT_NE(version, 2) << when;
      EXPECT_NE(failed.err.find("Error:: No space left on device\n"), std::string::npos) << when;
      EXPECT_NE(ReadText(scratch / "out").find("YAKO.CFG not saved: "), std::string::npos) << when;
    }
  }
}

}  // namespace
}  // namespace yako::test
