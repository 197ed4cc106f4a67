// Saving in a data directory that another user may write, as a sysop saves
// as root in the board's own directory: one table of what that user may
// have planted beside YAKO.CFG, each saved through by root, checked on the
// bytes, owners and modes of every file that user may not write, and on
// every file that user may read. The user is made for the test (useradd)
// and removed after it; without root the tests are skipped.
//
// And writers at the same moment: two loops of --set on different keys and
// an editor's save between them lose nothing and tell the truth.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

#include "store/values.h"
#include "tests/store/savefix.h"

namespace yako::test {
namespace {

// One of its own for each test process, so that processes running at once
// never remove each other's.
const std::string& UserName() {
  static const std::string name = "yakoco" + std::to_string(getpid());
  return name;
}

// A command of the user database, tried again while another process holds
// its lock (test processes running at once make and remove users of their own).
std::string Retried(const std::string& command) {
  return "for i in $(seq 600); do " + command + " >/dev/null 2>&1 && exit 0; sleep 0.1; done; exit 1";
}

// The unprivileged user who owns the board's directory.
struct CoUser {
  uid_t uid = 0;
  gid_t gid = 0;
  bool made = false;
  std::string why_not;
};

CoUser& TheCoUser() {
  static CoUser u;
  return u;
}

class CoUserTest : public SaveTest {
 protected:
  static void SetUpTestSuite() {
    CoUser& u = TheCoUser();
    if (geteuid() != 0) {
      u.why_not = "the tests do not run as root, so they cannot save as root in another user's directory";
      return;
    }
    if (!getpwnam(UserName().c_str())) {
      const std::string cmd = Retried("useradd -M -s /usr/sbin/nologin " + UserName());
      if (std::system(cmd.c_str()) != 0) {
        u.why_not = "useradd cannot make a test user";
        return;
      }
      u.made = true;
    }
    const passwd* pw = getpwnam(UserName().c_str());
    if (!pw) {
      u.why_not = "the test user cannot be looked up";
      return;
    }
    u.uid = pw->pw_uid;
    u.gid = pw->pw_gid;
  }
  static void TearDownTestSuite() {
    CoUser& u = TheCoUser();
    if (u.made && std::system(Retried("userdel " + UserName()).c_str()) != 0)
      ADD_FAILURE() << "the test user could not be removed";
    u.made = false;
  }
  void SetUp() override {
    SaveTest::SetUp();
    if (!TheCoUser().why_not.empty()) GTEST_SKIP() << TheCoUser().why_not;
  }
};

constexpr char kSecret[] = "ROOT SECRET, never to be copied where the co-user reads it";

// A file of root's outside the board, that the co-user may not write.
struct Victim {
  fs::path path;
  Bytes bytes;
  mode_t mode;
  gid_t gid;
};

Victim MakeVictim(const fs::path& p, size_t size, mode_t mode, gid_t gid = 0) {
  Bytes b(size, 'v');
  std::copy(kSecret, kSecret + std::strlen(kSecret), b.begin());
  WriteBytes(p, b);
  if (chown(p.c_str(), 0, gid) != 0 || chmod(p.c_str(), mode) != 0) ADD_FAILURE() << p;
  return {p, b, mode, gid};
}

void ExpectUntouched(const Victim& v) {
  struct stat st{};
  ASSERT_EQ(stat(v.path.c_str(), &st), 0) << v.path;
  EXPECT_EQ(ReadBytes(v.path), v.bytes) << v.path << ": its bytes changed";
  EXPECT_EQ(st.st_uid, 0u) << v.path << ": re-owned";
  EXPECT_EQ(st.st_gid, v.gid) << v.path << ": given another group";
  EXPECT_EQ(st.st_mode & 07777, v.mode) << v.path << ": re-moded";
}

// Whether the co-user may read a file, by its mode.
bool CoUserReads(const struct stat& st) {
  const CoUser& u = TheCoUser();
  if (st.st_uid == u.uid) return st.st_mode & S_IRUSR;
  if (st.st_gid == u.gid) return st.st_mode & S_IRGRP;
  return st.st_mode & S_IROTH;
}

// No file in the board that the co-user reads holds the secret (but the
// victim itself, which the co-user's group may read and write).
void ExpectSecretNowhereReadable(const fs::path& board, const Victim& victim) {
  struct stat v{};
  stat(victim.path.c_str(), &v);
  for (const auto& e : fs::directory_iterator(board)) {
    struct stat st{};
    if (lstat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !CoUserReads(st)) continue;
    if (st.st_ino == v.st_ino && st.st_dev == v.st_dev) continue;
    const std::string text = ReadText(e.path());
    EXPECT_EQ(text.find(kSecret), std::string::npos) << e.path() << " holds root's secret and the co-user reads it";
  }
}

void GiveToCoUser(const fs::path& p) {
  if (lchown(p.c_str(), TheCoUser().uid, TheCoUser().gid) != 0) ADD_FAILURE() << p;
}

struct Case {
  const char* name;
  // What the co-user planted in the board; the victim is root's file beside the board.
  std::function<void(const fs::path& board, const fs::path& victim)> plant;
  bool saved;              // the save writes YAKO.CFG
  std::string report;      // a part of the save's report line (USER: the co-user's name)
};

std::vector<Case> Cases() {
  const auto plain = [](const fs::path& board) {
    WriteBytes(board / "YAKO.CFG", SavedFile());
    GiveToCoUser(board / "YAKO.CFG");
  };
  return {
      {"YAKO.CFG a link to root's file",
       [](const fs::path& board, const fs::path& victim) {
         fs::create_symlink(victim, board / "YAKO.CFG");
         GiveToCoUser(board / "YAKO.CFG");
       },
       false, "is a symbolic link of USER to "},
      {"YAKO.CFG a hard link to root's file",
       [](const fs::path& board, const fs::path& victim) { fs::create_hard_link(victim, board / "YAKO.CFG"); },
       false, "has 2 hard links and is a file of root in a directory of USER"},
      {"the lock file a hard link to root's file",
       [plain](const fs::path& board, const fs::path& victim) {
         plain(board);
         fs::create_hard_link(victim, board / "YAKOCFG.LCK");
       },
       true, "YAKO.CFG saved: 1 setting changed"},
      {"the lock file a link to root's file",
       [plain](const fs::path& board, const fs::path& victim) {
         plain(board);
         fs::create_symlink(victim, board / "YAKOCFG.LCK");
         GiveToCoUser(board / "YAKOCFG.LCK");
       },
       true, "YAKO.CFG saved: 1 setting changed"},
      {"this process's temporary name a link to root's file",
       [plain](const fs::path& board, const fs::path& victim) {
         plain(board);
         for (const char* ext : {"TMP", "TBK"}) {
           fs::create_symlink(victim, board / OwnName(ext));
           GiveToCoUser(board / OwnName(ext));
         }
       },
       true, "YAKO.CFG saved: 1 setting changed"},
      {"the backups links to root's file",
       [plain](const fs::path& board, const fs::path& victim) {
         plain(board);
         for (int k = 1; k <= 5; ++k) {
           fs::create_symlink(victim, board / ("YAKO.BK" + std::to_string(k)));
           GiveToCoUser(board / ("YAKO.BK" + std::to_string(k)));
         }
       },
       true, "previous version kept as YAKO.BK1"},
      {"root's own secret YAKO.CFG in the co-user's directory",
       [](const fs::path& board, const fs::path&) {
         Bytes b = SavedFile();
         std::copy(kSecret, kSecret + std::strlen(kSecret), b.begin() + 600);
         WriteBytes(board / "YAKO.CFG", b);
         chmod((board / "YAKO.CFG").c_str(), 0600);
       },
       true, "previous version kept as YAKO.BK1"},
  };
}

TEST_F(CoUserTest, RootSavingInTheCoUsersDirectoryChangesNoOtherFileAndLeaksNothing) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    chmod(dir.path.c_str(), 0711);
    const fs::path board = dir / "DATA";
    fs::create_directory(board);
    GiveToCoUser(board);
    chmod(board.c_str(), 0775);
    // Group-writable by the co-user's group, so that protected hard links allow the link.
    const Victim victim = MakeVictim(dir / "victim", 5017, 0660, TheCoUser().gid);
    c.plant(board, victim.path);
    EnvSetting drive("DOSDRIVE_D", board.string());
    const SaveResult r = ApplyToCfgFile("D:\\YAKO.CFG", 5, [](Bytes& b) {
      b[523 + 7] ^= 1;
      return std::string();
    });
    const std::vector<std::string> report = SaveReport(r);
    ASSERT_FALSE(report.empty());
    std::string part = c.report;
    if (const size_t at = part.find("USER"); at != std::string::npos) part.replace(at, 4, UserName());
    EXPECT_NE(report[0].find(part), std::string::npos) << report[0];
    EXPECT_EQ(SaveSucceeded(r), c.saved) << report[0];
    ExpectUntouched(victim);
    ExpectSecretNowhereReadable(board, victim);
    for (const auto& e : fs::directory_iterator(board))
      EXPECT_NE(e.path().filename().string().rfind("YK", 0), 0u) << e.path() << " left behind";
    if (c.saved) {
      struct stat st{};
      ASSERT_EQ(lstat((board / "YAKO.CFG").c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_nlink, 1u);
    }
  }
}

// Start-up (the lengthening of a short file, -U) never follows the co-user's
// link to root's file either.
TEST_F(CoUserTest, StartUpDoesNotLengthenAFileTheCoUserLinkedTo) {
  chmod(dir.path.c_str(), 0711);
  const fs::path board = dir / "DATA";
  fs::create_directory(board);
  GiveToCoUser(board);
  const Victim victim = MakeVictim(dir / "victim", 300, 0600);
  fs::create_symlink(victim.path, board / "YAKO.CFG");
  GiveToCoUser(board / "YAKO.CFG");
  std::strcpy(config.datapath, "D:\\");
  EnvSetting drive("DOSDRIVE_D", board.string());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const StartUp start = ReadCfgIn(settings);
  testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(start.read);
  EXPECT_NE(err.find("is a symbolic link of " + UserName() + " to "), std::string::npos) << err;
  ExpectUntouched(victim);
}

// A file of root's that the co-user renamed to YAKOCFG.LCK in its own
// directory is never written by root: the other lock file serves, made new
// as the co-user's.
TEST_F(CoUserTest, RootLeavesAFileOfItsOwnAtTheLockFilesNameAlone) {
  const fs::path board = dir / "DATA";
  fs::create_directory(board);
  GiveToCoUser(board);
  WriteBytes(board / "YAKO.CFG", SavedFile());
  GiveToCoUser(board / "YAKO.CFG");
  const Victim notes = MakeVictim(board / "YAKOCFG.LCK", 700, 0600);
  EnvSetting drive("DOSDRIVE_D", board.string());
  EXPECT_TRUE(JoinEditors("D:\\YAKO.CFG").empty());
  platform::leave_editors();
  const SaveResult r = ApplyToCfgFile("D:\\YAKO.CFG", 5, [](Bytes& b) {
    b[523 + 7] ^= 1;
    return std::string();
  });
  EXPECT_EQ(r.outcome, SaveOutcome::kSaved) << r.why;
  ExpectUntouched(notes);
  struct stat st{};
  ASSERT_EQ(lstat((board / "YAKOCFG.LK2").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, TheCoUser().uid) << "the other lock file is the co-user's";
}

// A YAKO.CFG that root makes new in the board's directory is the board's:
// its account can still save it, and it holds nothing but the defaults.
TEST_F(CoUserTest, AFileRootMakesInTheCoUsersDirectoryIsTheCoUsers) {
  const fs::path board = dir / "DATA";
  fs::create_directory(board);
  GiveToCoUser(board);
  EnvSetting drive("DOSDRIVE_D", board.string());
  testing::internal::CaptureStdout();
  const SaveResult r = ApplyToCfgFile("D:\\YAKO.CFG", 5, [](std::vector<uint8_t>&) { return std::string(); });
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(r.outcome, SaveOutcome::kSaved) << r.why;
  struct stat st;
  ASSERT_EQ(lstat((board / "YAKO.CFG").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, TheCoUser().uid);
  EXPECT_EQ(st.st_gid, TheCoUser().gid);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
}

// The co-user swaps YAKO.CFG with a file of its own again and again while
// root saves: whatever each save read, its backup and its new file have that
// file's owner and mode, so root's secret never lands in a file the co-user
// reads.
TEST_F(CoUserTest, SwappingTheFileWhileRootSavesLeaksNothing) {
  chmod(dir.path.c_str(), 0711);
  const fs::path board = dir / "DATA";
  fs::create_directory(board);
  GiveToCoUser(board);
  Bytes secret = SavedFile();
  std::copy(kSecret, kSecret + std::strlen(kSecret), secret.begin() + 600);
  WriteBytes(board / "YAKO.CFG", secret);
  chmod((board / "YAKO.CFG").c_str(), 0600);
  WriteBytes(board / "MINE", SavedFile());
  GiveToCoUser(board / "MINE");
  chmod((board / "MINE").c_str(), 0666);
  // The swapper swaps until the saves are done, however long they take: it
  // says on a pipe that it runs as the co-user, and is ended after the saves.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t swapper = fork();
  if (swapper == 0) {
    close(ready[0]);
    if (setgid(TheCoUser().gid) != 0 || setuid(TheCoUser().uid) != 0) _exit(1);
    if (write(ready[1], "r", 1) != 1) _exit(1);
    for (;;) renameat2(AT_FDCWD, (board / "YAKO.CFG").c_str(), AT_FDCWD, (board / "MINE").c_str(), RENAME_EXCHANGE);
  }
  close(ready[1]);
  char word = 0;
  const bool swapping = read(ready[0], &word, 1) == 1;
  close(ready[0]);
  EnvSetting drive("DOSDRIVE_D", board.string());
  int saved = 0;
  for (int i = 0; swapping && i < 200; ++i)
    saved += SaveSucceeded(ApplyToCfgFile("D:\\YAKO.CFG", 5, [i](Bytes& b) {
      b[523 + 7] = static_cast<uint8_t>(i);
      return std::string();
    }));
  kill(swapper, SIGKILL);
  int status = 0;
  waitpid(swapper, &status, 0);
  ASSERT_TRUE(swapping) << "the swapper could not run as the co-user";
  EXPECT_TRUE(WIFSIGNALED(status)) << "the swapper stopped before the saves were done";
  EXPECT_GT(saved, 0);
  ExpectSecretNowhereReadable(board, MakeVictim(dir / "victim", 100, 0600));
}

// A loop of --set runs on one key, in a thread of its own, each run a
// process of its own giving the value "C:\<tag><run number>": it goes on
// until the editor's last save is done and at least kMinRuns have run, so
// that every save falls inside the race however fast either side is.
constexpr int kMinRuns = 40;

struct SetLoop {
  std::string key;
  std::string tag;
  std::vector<int> codes;  // each ended run's exit status, by run number
  // The number of the last run that ended with 0 (-1: none yet).
  int LastSaved() const {
    for (int i = static_cast<int>(codes.size()) - 1; i >= 0; --i)
      if (codes[i] == 0) return i;
    return -1;
  }
};

// What the loops share with the editor: the runs ended so far and whether
// the editor is done.
struct Race {
  std::mutex m;
  std::condition_variable ended;
  bool editor_done = false;

  void Run(SetLoop& loop, const fs::path& board) {
    for (int i = 0;; ++i) {
      {
        std::lock_guard<std::mutex> hold(m);
        if (i >= kMinRuns && editor_done) return;
      }
      const std::string cmd = "cd " + ShellQuoted(board.string()) + " && " + ShellQuoted(YAKO_BUILD_DIR "/yakocfg") +
                              " -D. --set " + ShellQuoted(loop.key + "=C:\\" + loop.tag + std::to_string(i)) +
                              " >/dev/null 2>&1";
      const int status = std::system(cmd.c_str());
      std::lock_guard<std::mutex> hold(m);
      loop.codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      ended.notify_all();
    }
  }
};

// The editor is done: the loops end after their run under way (and their
// minimum), and are waited for.
void EndLoops(Race& race, std::thread& a, std::thread& b) {
  {
    std::lock_guard<std::mutex> hold(race.m);
    race.editor_done = true;
  }
  if (a.joinable()) a.join();
  if (b.joinable()) b.join();
}

// The run number whose value a path setting holds in the file (-1: a value
// no run gave).
int RunIn(const Bytes& file, const SetLoop& loop) {
  const Setting* s = FindSetting(loop.key);
  if (!s) return -1;
  const std::string text = ValueText(*s, file), head = "C:\\" + loop.tag;
  if (text.size() < head.size() + 2 || text.compare(0, head.size(), head) != 0 || text.back() != '\\') return -1;
  const std::string number = text.substr(head.size(), text.size() - head.size() - 1);
  if (number.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(number);
}

// Two loops of --set on different keys, and the editor meanwhile opened,
// changed and left three times (a switch each time), each time saving after
// a run of each loop ended since it read the file, so that every save has
// another writer's change to keep. What holds at any speed: right after each
// save the file holds every run that had ended with 0 before it (or a later
// one of the same key) and every change of the editor's so far; at the end
// each key holds its last run that ended with 0; a value in the file is
// never one of a run that did not end with 0; every run ended with 0 or 2.
TEST_F(SaveTest, RacingWritersLoseNothing) {
  const fs::path board = dir / "board";
  MakeBoard(board);
  TempDir scratch;
  ASSERT_EQ(RunYako(board, {"-U", "-D."}, scratch.path).code, 1);
  const Bytes start_file = ReadBytes(board / "DATA" / "YAKO.CFG");
  SetLoop loops[2] = {{"paths.program", "P", {}}, {"paths.chat", "C", {}}};
  ASSERT_TRUE(FindSetting(loops[0].key) && FindSetting(loops[1].key));
  Race race;
  std::thread first([&] { race.Run(loops[0], board); });
  std::thread second([&] { race.Run(loops[1], board); });
  // However the test leaves, the loops are told to end and are waited for.
  struct Finish {
    Race& race;
    std::thread& a;
    std::thread& b;
    ~Finish() { EndLoops(race, a, b); }
  } finish{race, first, second};

  // The editor, in this process.
  std::strcpy(config.datapath, "D:\\");
  config.maxnode = 4;
  EnvSetting drive("DOSDRIVE_D", (board / "DATA").string());
  constexpr int kEditorRuns = 3;
  int8_t mine[kEditorRuns];
  struct Seen {
    int saved_before[2];  // each loop's last run ended with 0 before the save
    int in_file[2];       // the run each key held right after it
  } seen[kEditorRuns];
  for (int run = 0; run < kEditorRuns; ++run) {
    const StartUp start = ReadCfgIn(settings);
    ASSERT_TRUE(start.read);
    switches[run] = static_cast<int8_t>(!switches[run]);
    mine[run] = switches[run];
    {
      std::unique_lock<std::mutex> hold(race.m);
      const size_t ended[2] = {loops[0].codes.size(), loops[1].codes.size()};
      // A generous time that only a hang reaches.
      ASSERT_TRUE(race.ended.wait_for(hold, std::chrono::minutes(2), [&] {
        return loops[0].codes.size() > ended[0] && loops[1].codes.size() > ended[1];
      })) << "the --set loops stopped running";
      for (int k = 0; k < 2; ++k) seen[run].saved_before[k] = loops[k].LastSaved();
    }
    const SaveResult leave = WriteCfgOut(settings, start);
    const std::vector<std::string> report = SaveReport(leave);
    EXPECT_TRUE(SaveSucceeded(leave)) << (report.empty() ? "" : report[0]);
    const Bytes now = ReadBytes(board / "DATA" / "YAKO.CFG");
    ASSERT_GE(now.size(), 523u + kEditorRuns);
    for (int k = 0; k < 2; ++k) seen[run].in_file[k] = RunIn(now, loops[k]);
    for (int r = 0; r <= run; ++r)
      EXPECT_EQ(static_cast<int8_t>(now[523 + r]), mine[r]) << "after save " << run << ": the editor's change " << r
                                                            << " was lost";
  }
  EndLoops(race, first, second);

  const Bytes file = ReadBytes(board / "DATA" / "YAKO.CFG");
  for (int k = 0; k < 2; ++k) {
    const SetLoop& loop = loops[k];
    SCOPED_TRACE(loop.key);
    EXPECT_GE(loop.codes.size(), static_cast<size_t>(kMinRuns));
    for (size_t i = 0; i < loop.codes.size(); ++i)
      EXPECT_TRUE(loop.codes[i] == 0 || loop.codes[i] == 2) << "run " << i << " ended with " << loop.codes[i];
    EXPECT_GE(loop.LastSaved(), 0) << "no run saved";
    // The last run that ended with 0 is in the file; none later changed it.
    if (loop.LastSaved() >= 0)
      EXPECT_EQ(RunIn(file, loop), loop.LastSaved());
    else
      EXPECT_EQ(ValueText(*FindSetting(loop.key), file), ValueText(*FindSetting(loop.key), start_file));
    for (int run = 0; run < kEditorRuns; ++run) {
      const int held = seen[run].in_file[k];
      EXPECT_GE(held, seen[run].saved_before[k]) << "save " << run << " lost a run that had saved before it";
      if (held >= 0) {
        ASSERT_LT(held, static_cast<int>(loop.codes.size()));
        EXPECT_EQ(loop.codes[held], 0) << "run " << held << " changed the file but ended with " << loop.codes[held];
      }
    }
  }
  for (int run = 0; run < kEditorRuns; ++run)
    EXPECT_EQ(static_cast<int8_t>(file[523 + run]), mine[run]) << "the editor's change " << run << " was lost";
}

}  // namespace
}  // namespace yako::test
