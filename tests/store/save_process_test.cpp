// Saving as the program does it, run as a batch file runs it: `yakocfg -U`
// on an old short file (two saves: the lengthening, then the read's fix-ups)
// killed, or finding the disk full, at each of its file steps in turn
// (tools/stepfail): afterwards YAKO.CFG and every backup are one of the
// complete versions, never a mix; a failure is reported with exit code 2 and
// leaves no temporary file; the next run after a kill finishes the update.
// A --set killed at each step while the backups move up. And --backups=N.
#include <sys/wait.h>

#include <algorithm>
#include <regex>
#include <set>

#include "tests/store/savefix.h"
#include "tests/support/freshstore.h"

namespace yako::test {
namespace {

class SaveProcessTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    MakeBoard(board);
  }

  // A fresh board whose YAKO.CFG is the old file.
  void FreshBoard() {
    fs::remove_all(board / "DATA");
    fs::create_directory(board / "DATA");
    WriteBytes(Cfg(), Old());
  }

  // `yakocfg -U` under stepfail with these options, in the board.
  ProgramRun Update(const std::string& stepping) {
    return RunYako(board, {"-U", "-D."}, scratch.path,
                   "ASAN_OPTIONS=detect_leaks=0 " + ShellQuoted(YAKO_BUILD_DIR "/tools/stepfail") + " " + stepping);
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
  // Files of a save's own names (YK0012AB.TMP ...) left in the board.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(board / "DATA"))
      if (e.path().filename().string().rfind("YK", 0) == 0) names.push_back(e.path().filename().string());
    return names;
  }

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

TEST_F(SaveProcessTest, KilledOrOutOfSpaceAtEachStepLeavesAWholeVersion) {
  FreshBoard();
  const ProgramRun full = Update("");
  ASSERT_EQ(full.code, 1) << full.err;
  final_bytes = ReadBytes(Cfg());
  const long steps = Steps(full.err);
  ASSERT_GT(steps, 10) << full.err;

  std::set<int> killed_versions;
  for (long n = 1; n <= steps; ++n) {
    const std::string when = "killed before step " + std::to_string(n);
    FreshBoard();
    const ProgramRun killed = Update("-k " + std::to_string(n));
    EXPECT_EQ(killed.code, 128 + SIGKILL) << when;
    ExpectOnlyWholeVersions(when);
    killed_versions.insert(VersionOf(ReadBytes(Cfg())));
    // The next run finishes the update, a temporary file left by the kill
    // notwithstanding; a previous version the kill left unnamed is taken
    // into the backups, so that no leftover stays.
    std::vector<Bytes> left_by_kill;
    for (const std::string& left : Leftovers())
      if (left.substr(8) == ".TBK") left_by_kill.push_back(ReadBytes(board / "DATA" / left));
    EXPECT_EQ(Update("").code, 1) << when;
    EXPECT_EQ(ReadBytes(Cfg()), final_bytes) << when;
    EXPECT_EQ(Leftovers(), std::vector<std::string>()) << when;
    for (const Bytes& version : left_by_kill) {
      bool backed_up = version == final_bytes;
      for (int k = 1; k <= 5; ++k) {
        const fs::path b = board / "DATA" / ("YAKO.BK" + std::to_string(k));
        backed_up = backed_up || (fs::exists(b) && ReadBytes(b) == version);
      }
      EXPECT_TRUE(backed_up) << when << ": a version the kill left is lost";
    }
  }
  EXPECT_EQ(killed_versions, (std::set<int>{0, 1, 2})) << "every version is seen at some step";

  for (long n = 1; n <= steps; ++n) {
    const std::string when = "no space at step " + std::to_string(n);
    FreshBoard();
    const ProgramRun failed = Update("-f " + std::to_string(n));
    ExpectOnlyWholeVersions(when);
    // A version no backup name could take stays under the name of its own
    // the save gave it, and the report says so; -U has no settings of a
    // person to keep aside.
    for (const std::string& left : Leftovers()) {
      EXPECT_EQ(left.substr(8), ".TBK") << when << ": " << left << " left";
      EXPECT_NE(failed.out.find("previous version kept as " + left + " ("), std::string::npos) << when << failed.out;
      EXPECT_NE(VersionOf(ReadBytes(board / "DATA" / left)), -1) << when << ": " << left << " is a mix";
    }
    const int version = VersionOf(ReadBytes(Cfg()));
    if (failed.code == 1) {
      EXPECT_EQ(version, 2) << when << ": success claimed, yet the update is not in the file";
    } else {
      EXPECT_EQ(failed.code, 2) << when;
      EXPECT_NE(version, 2) << when;
      // Nothing rotates unless its save succeeded: the old file unchanged
      // means no backup at all; lengthened, the old one as YAKO.BK1 alone.
      const fs::path bk1 = board / "DATA" / "YAKO.BK1";
      EXPECT_EQ(fs::exists(bk1), version == 1) << when;
      if (version == 1 && fs::exists(bk1)) {
        EXPECT_EQ(ReadBytes(bk1), Old()) << when;
      }
      EXPECT_FALSE(fs::exists(board / "DATA" / "YAKO.BK2")) << when;
      EXPECT_NE(failed.err.find("Error:: No space left on device\n"), std::string::npos) << when;
      EXPECT_NE(failed.out.find("YAKO.CFG not saved: "), std::string::npos) << when;
    }
  }
}

// A --set on a board with four versions already (YAKO.CFG and three
// backups) killed before each of its steps: the backup names never have a
// gap, no earlier version is lost, and the next --set finds the chain whole.
TEST_F(SaveProcessTest, KilledAtEachStepOfTheBackupsMovingUpLeavesNoGapAndLosesNoVersion) {
  const fs::path data = board / "DATA";
  const auto seed = [](int k) { return Bytes(100 + k, static_cast<uint8_t>(k)); };
  const auto fresh = [&] {
    fs::remove_all(data);
    fs::create_directory(data);
    ASSERT_EQ(RunYako(board, {"-U", "-D."}, scratch.path).code, 1);
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().filename().string().rfind("YAKO.BK", 0) == 0) fs::remove(e.path());
    for (int k = 1; k <= 3; ++k) WriteBytes(data / ("YAKO.BK" + std::to_string(k)), seed(k));
  };
  const auto set = [&](const std::string& stepping) {
    return RunYako(board, {"-D.", "--set", "paths.chat=C:\\KILLED"}, scratch.path,
                   "ASAN_OPTIONS=detect_leaks=0 " + ShellQuoted(YAKO_BUILD_DIR "/tools/stepfail") + " " + stepping);
  };
  const auto expect_whole_chain = [&](const std::string& when, const Bytes& old) {
    std::vector<Bytes> held;
    int last = 0;
    for (int k = 1; k <= 5; ++k) {
      const fs::path b = data / ("YAKO.BK" + std::to_string(k));
      if (!fs::exists(b)) continue;
      EXPECT_EQ(last, k - 1) << when << ": a gap before YAKO.BK" << k;
      last = k;
      held.push_back(ReadBytes(b));
    }
    for (int k = 1; k <= 3; ++k)
      EXPECT_NE(std::find(held.begin(), held.end(), seed(k)), held.end()) << when << ": version " << k << " lost";
    held.push_back(ReadBytes(data / "YAKO.CFG"));
    for (const std::string& left : Leftovers()) held.push_back(ReadBytes(data / left));
    EXPECT_NE(std::find(held.begin(), held.end(), old), held.end()) << when << ": the file as it was is lost";
  };
  fresh();
  const ProgramRun full = set("");
  ASSERT_EQ(full.code, 0) << full.err;
  const long steps = Steps(full.err);
  ASSERT_GT(steps, 5) << full.err;
  for (long n = 1; n <= steps; ++n) {
    const std::string when = "killed before step " + std::to_string(n);
    fresh();
    const Bytes old = ReadBytes(Cfg());
    EXPECT_EQ(set("-k " + std::to_string(n)).code, 128 + SIGKILL) << when;
    expect_whole_chain(when, old);
    EXPECT_EQ(set("").code, 0) << when;
    expect_whole_chain(when + ", then saved", old);
  }
}

// -U on a YAKO.CFG that may not be written, as cron runs it again and
// again: with nothing to write it ends with 1; with something to write
// (a short file) it says so as a file that cannot be opened for writing and
// ends with 2, each time, and no backup or file of its own appears.
TEST_F(SaveProcessTest, UpdateOfAFileThatMayNotBeWrittenMovesNothing) {
  struct Case {
    const char* name;
    bool short_file;
    int code;
  };
  const Case cases[] = {{"nothing to write", false, 1}, {"a short file to lengthen", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshBoard();
    if (!c.short_file) {
      ASSERT_EQ(Update("").code, 1);
    }
    const Bytes before = ReadBytes(Cfg());
    for (const auto& e : fs::directory_iterator(board / "DATA"))
      if (e.path().filename() != "YAKO.CFG") fs::remove(e.path());
    fs::permissions(Cfg(), fs::perms(0444));
    for (int run = 0; run < 6; ++run) {
      const ProgramRun r = RunYako(board, {"-U", "-D."}, scratch.path);
      EXPECT_EQ(r.code, c.code) << run << r.out << r.err;
      if (c.code == 2) {
        EXPECT_EQ(r.err.rfind("Error:: Permission denied\n", 0), 0u) << r.err;
        EXPECT_NE(r.out.find("Filespec = DATA\\YAKO.CFG\n\r"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("YAKO.CFG not saved: it is read-only; the file is left as it was"), std::string::npos) << r.out;
        const std::string named = std::string("DATA\\YAKO.CFG (") + fs::absolute(Cfg()).lexically_normal().string() + ")";
        EXPECT_NE(r.err.find("yakocfg: nothing was written to " + named + "\n"), std::string::npos) << r.err;
      } else {
        EXPECT_EQ(r.err, "");
      }
    }
    EXPECT_EQ(ReadBytes(Cfg()), before);
    std::vector<std::string> others;
    for (const auto& e : fs::directory_iterator(board / "DATA")) {
      const std::string n = e.path().filename().string();
      if (n != "YAKO.CFG" && n.rfind("YAKOCFG.", 0) != 0) {
        others.push_back(n);
      }
    }
    EXPECT_EQ(others, std::vector<std::string>()) << "a backup or a file of its own appeared";
    fs::permissions(Cfg(), fs::perms(0644));
  }
}

TEST_F(SaveProcessTest, BackupsOptionSetsHowManyAreKept) {
  struct Case {
    const char* option;
    int code;
    int backups;  // how many YAKO.BKn there are afterwards (-1: the file untouched)
  };
  const Case cases[] = {
      // One run keeps one backup at most: the version it found.
      {"--backups=0", 1, 0}, {"--backups=1", 1, 1}, {"--backups=5", 1, 1},
      {"--backups=x", 2, -1}, {"--backups=10", 2, -1}, {"--backups=", 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    FreshBoard();
    const ProgramRun r = RunYako(board, {"-U", "-D.", c.option}, scratch.path);
    EXPECT_EQ(r.code, c.code);
    int found = 0;
    for (int k = 1; k <= 6; ++k) found += fs::exists(board / "DATA" / ("YAKO.BK" + std::to_string(k)));
    if (c.backups < 0) {
      EXPECT_EQ(r.err, "yakocfg: --backups takes a number from 0 to 9\nTry yakocfg --help.\n");
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(ReadBytes(Cfg()), Old());
      EXPECT_EQ(found, 0);
    } else {
      EXPECT_EQ(found, c.backups);
    }
  }
}

}  // namespace
}  // namespace yako::test
