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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include <functional>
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
  return "for i in $(seq 100); do " + command + " >/dev/null 2>&1 && exit 0; sleep 0.1; done; exit 1";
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
  const pid_t swapper = fork();
  if (swapper == 0) {
    if (setgid(TheCoUser().gid) != 0 || setuid(TheCoUser().uid) != 0) _exit(1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until)
      renameat2(AT_FDCWD, (board / "YAKO.CFG").c_str(), AT_FDCWD, (board / "MINE").c_str(), RENAME_EXCHANGE);
    _exit(0);
  }
  EnvSetting drive("DOSDRIVE_D", board.string());
  int saved = 0;
  for (int i = 0; i < 200; ++i)
    saved += SaveSucceeded(ApplyToCfgFile("D:\\YAKO.CFG", 5, [i](Bytes& b) {
      b[523 + 7] = static_cast<uint8_t>(i);
      return std::string();
    }));
  int status = 0;
  waitpid(swapper, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the swapper could not run as the co-user";
  EXPECT_GT(saved, 0);
  ExpectSecretNowhereReadable(board, MakeVictim(dir / "victim", 100, 0600));
}

// Two loops of --set on different keys, processes of their own, and the
// editor meanwhile opened, changed and left three times (a switch each
// time): every change is in the file at the end, every exit status tells the
// truth, and the editor's saves fell while the loops still ran (each loop
// goes on until the editor has left for the last time, at any speed).
TEST_F(SaveTest, RacingWritersLoseNothing) {
  const fs::path board = dir / "board";
  MakeBoard(board);
  TempDir scratch;
  ASSERT_EQ(RunYako(board, {"-U", "-D."}, scratch.path).code, 1);
  constexpr int kRuns = 40;
  std::atomic<int> done{0};
  std::atomic<bool> editor_left{false};
  const auto loop = [&](const std::string& key, const std::string& tag, std::vector<int>& codes) {
    for (int i = 0;; ++i) {
      const bool last = i + 1 >= kRuns && editor_left;
      const std::string cmd = "cd " + ShellQuoted(board.string()) + " && " + ShellQuoted(YAKO_BUILD_DIR "/yakocfg") +
                              " -D. --set " + ShellQuoted(key + "=C:\\" + tag + std::to_string(i)) +
                              " >/dev/null 2>&1";
      const int status = std::system(cmd.c_str());
      codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      ++done;
      if (last) break;
    }
  };
  std::vector<int> a, b;
  std::thread first([&] { loop("paths.program", "P", a); });
  std::thread second([&] { loop("paths.chat", "C", b); });
  // The editor, in this process: read, change a switch, leave.
  std::strcpy(config.datapath, "D:\\");
  config.maxnode = 4;
  EnvSetting drive("DOSDRIVE_D", (board / "DATA").string());
  constexpr int kEditorRuns = 3;
  int8_t mine[kEditorRuns];
  std::vector<std::string> reports;
  int done_at_last_save = 0;
  for (int run = 0; run < kEditorRuns; ++run) {
    const StartUp start = ReadCfgIn(settings);
    ASSERT_TRUE(start.read);
    switches[run] = static_cast<int8_t>(!switches[run]);
    mine[run] = switches[run];
    usleep(50 * 1000);
    const SaveResult leave = WriteCfgOut(settings, start);
    done_at_last_save = done;
    EXPECT_TRUE(SaveSucceeded(leave)) << SaveReport(leave)[0];
  }
  editor_left = true;
  first.join();
  second.join();
  EXPECT_LT(done_at_last_save, done) << "the editor saved after the loops had ended: no race";
  EXPECT_GE(a.size(), size_t{kRuns});
  EXPECT_EQ(a, std::vector<int>(a.size(), 0));
  EXPECT_EQ(b, std::vector<int>(b.size(), 0));
  const Bytes file = ReadBytes(board / "DATA" / "YAKO.CFG");
  const Setting* program = FindSetting("paths.program");
  const Setting* chat = FindSetting("paths.chat");
  ASSERT_TRUE(program && chat);
  EXPECT_EQ(ValueText(*program, file), "C:\\P" + std::to_string(a.size() - 1) + "\\");
  EXPECT_EQ(ValueText(*chat, file), "C:\\C" + std::to_string(b.size() - 1) + "\\");
  for (int run = 0; run < kEditorRuns; ++run)
    EXPECT_EQ(static_cast<int8_t>(file[523 + run]), mine[run]) << "the editor's change " << run << " was lost";
}

}  // namespace
}  // namespace yako::test
