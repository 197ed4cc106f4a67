// Editors open on one board at the same time: the lock file beside
// "YAKO.CFG" names those already open, forgets those that have ended
// however they ended, and makes saves wait for each other. The other editor
// is a child process.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>

#include "app/report.h"
#include "platform/boardlock.h"
#include "store/save.h"
#include "tests/store/storefix.h"

namespace yako::test {
namespace {

constexpr char kName[] = "D:\\YAKO.CFG";

// A child process that runs `what`, then waits until told to end.
struct OtherProcess {
  pid_t pid = -1;
  int ready[2], finish[2];
  explicit OtherProcess(void (*what)()) {
    if (pipe(ready) != 0 || pipe(finish) != 0) return;
    pid = fork();
    if (pid == 0) {
      what();
      char c = 1;
      if (write(ready[1], &c, 1) != 1 || read(finish[0], &c, 1) < 0) _exit(1);
      _exit(0);
    }
    char c;
    if (read(ready[0], &c, 1) != 1) ADD_FAILURE() << "the other process did not start";
  }
  void End() {
    char c = 1;
    if (write(finish[1], &c, 1) != 1) ADD_FAILURE() << "the other process cannot be told to end";
    int status = 0;
    waitpid(pid, &status, 0);
  }
  void Kill() {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
  }
};

class EditorsTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::leave_editors(); }
  TempDir dir;
  EnvSetting drive{"DOSDRIVE_D", dir.path.string()};
};

void JoinOnly() { JoinEditors(kName); }

TEST_F(EditorsTest, TheSecondEditorIsToldWhichProcessSinceWhen) {
  EXPECT_TRUE(JoinEditors(kName).empty()) << "alone on the board";
  platform::leave_editors();

  const long long before = std::time(nullptr);
  OtherProcess first(JoinOnly);
  const long long after = std::time(nullptr);
  const std::vector<platform::EditorEntry> others = JoinEditors(kName);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].pid, first.pid);
  // Since it joined: after this process forked it, before it said so.
  EXPECT_GE(others[0].since, before);
  EXPECT_LE(others[0].since, after);
  EXPECT_FALSE(others[0].user.empty());
  EXPECT_EQ(EditorLine(others[0]).rfind("process " + std::to_string(first.pid) + " of ", 0), 0u)
      << EditorLine(others[0]);
  EXPECT_NE(ReadText(dir / "YAKOCFG.LCK").find("pid=" + std::to_string(first.pid)), std::string::npos);
  first.End();
  platform::leave_editors();

  // A killed editor leaves its line behind; it no longer counts.
  OtherProcess killed(JoinOnly);
  killed.Kill();
  EXPECT_TRUE(JoinEditors(kName).empty());
}

platform::Folder Board() {
  platform::Folder folder;
  if (!platform::open_folder(kName, folder)) ADD_FAILURE() << "the board cannot be opened";
  return folder;
}

const platform::Waiting WaitForEver{};

void HoldASave() {
  static platform::Folder folder = Board();
  static platform::SaveLock lock;
  if (platform::take_save_lock(folder, nullptr, lock, WaitForEver) != platform::Locking::kLocked)
    ADD_FAILURE() << "no lock";  // held until the process ends
}

// The save is taken only once the other has let go: the wait, once it has
// begun, tells the other save to end, and goes on until the lock is free.
TEST_F(EditorsTest, ASaveWaitsForAnotherSaveToEnd) {
  OtherProcess saving(HoldASave);
  bool told = false;
  platform::Waiting tell_it_to_end;
  tell_it_to_end.told = [&](const platform::EditorEntry&) {
    if (!told) {
      char c = 1;
      told = write(saving.finish[1], &c, 1) == 1;
      EXPECT_TRUE(told) << "the other save cannot be told to end";
    }
  };
  platform::Folder folder = Board();
  platform::SaveLock lock;
  EXPECT_EQ(platform::take_save_lock(folder, nullptr, lock, tell_it_to_end), platform::Locking::kLocked);
  EXPECT_TRUE(told) << "the lock was taken while the other save held it";
  platform::release_save_lock(lock);
  platform::close_folder(folder);
  int status = 0;
  waitpid(saving.pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The operator's part of a wait blocks until the lock is handed on: what it
// is given to watch becomes readable when the other save lets go, so a wait
// that looks for nothing else (a poll without a time limit, as a terminal
// with no key typed) ends in the lock, not in a look now and then.
TEST_F(EditorsTest, TheOperatorsWaitIsWokenByTheLockItself) {
  OtherProcess saving(HoldASave);
  bool told = false;
  int woken = 0, looks = 0;
  platform::Waiting w;
  w.told = [&](const platform::EditorEntry&) {
    if (!told) {
      char c = 1;
      told = write(saving.finish[1], &c, 1) == 1;
    }
  };
  w.between = [&](int ready, int) {
    ++looks;
    pollfd p{ready, POLLIN, 0};
    // Without a time limit: only the lock handed on ends it (a hang meets
    // the alarm below).
    if (poll(&p, 1, -1) == 1 && (p.revents & POLLIN)) ++woken;
    return true;
  };
  alarm(60);
  platform::Folder folder = Board();
  platform::SaveLock lock;
  EXPECT_EQ(platform::take_save_lock(folder, nullptr, lock, w), platform::Locking::kLocked);
  alarm(0);
  EXPECT_TRUE(told);
  EXPECT_EQ(looks, woken) << "a look that the lock did not end";
  platform::release_save_lock(lock);
  platform::close_folder(folder);
  int status = 0;
  waitpid(saving.pid, &status, 0);
}

// A wait that gives up takes nothing and names the holder from its line.
TEST_F(EditorsTest, AWaitThatGivesUpNamesTheHolder) {
  OtherProcess saving(HoldASave);
  platform::Folder folder = Board();
  platform::SaveLock lock;
  platform::EditorEntry seen;
  EXPECT_EQ(platform::take_save_lock(folder, nullptr, lock, WaitAtMost(200, &seen)), platform::Locking::kGaveUp);
  EXPECT_EQ(seen.pid, saving.pid);
  EXPECT_EQ(lock.lockfile, -1);
  saving.End();
  EXPECT_EQ(platform::take_save_lock(folder, nullptr, lock, WaitAtMost(200)), platform::Locking::kLocked);
  platform::release_save_lock(lock);
  platform::close_folder(folder);
}

// A lock file that is no plain file of this board's is never written, and
// saves still exclude each other, through the other lock file beside it.
TEST_F(EditorsTest, AnUnusableLockFileIsLeftAloneAndSavesStillWait) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void(const fs::path& lock)> plant;
  };
  const Case cases[] = {
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"a symbolic link", [](const fs::path& p) { fs::create_symlink("VICTIM", p); }},
      {"a hard link", [](const fs::path& p) { fs::create_hard_link(p.parent_path() / "VICTIM", p); }},
      {"a FIFO", [](const fs::path& p) { mkfifo(p.c_str(), 0666); }},
  };
  const Bytes victim(300, 'v');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    WriteBytes(dir / "VICTIM", victim);
    c.plant(dir / "YAKOCFG.LCK");
    EXPECT_TRUE(JoinEditors(kName).empty());
    platform::leave_editors();
    OtherProcess saving(HoldASave);
    platform::Folder folder = Board();
    platform::SaveLock lock;
    EXPECT_EQ(platform::take_save_lock(folder, nullptr, lock, WaitAtMost(200)), platform::Locking::kGaveUp);
    saving.End();
    EXPECT_EQ(platform::take_save_lock(folder, nullptr, lock, WaitAtMost(200)), platform::Locking::kLocked);
    EXPECT_GE(lock.lockfile, 0);
    EXPECT_NE(lock.nofile, "");
    EXPECT_TRUE(fs::is_regular_file(dir / "YAKOCFG.LK2"));
    platform::release_save_lock(lock);
    platform::close_folder(folder);
    EXPECT_EQ(ReadBytes(dir / "VICTIM"), victim);
  }
}

// A lock file made new may be opened only by those who may write
// "YAKO.CFG": whoever could read it could lock its save line and hold up
// every save.
TEST_F(EditorsTest, AMadeLockFileOpensOnlyToThoseWhoMayWriteTheFile) {
  namespace fs = std::filesystem;
  struct Case {
    mode_t file, lock;
  };
  const Case cases[] = {{0644, 0600}, {0664, 0660}, {0666, 0666}, {0444, 0600}, {0640, 0600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    WriteBytes(dir / "YAKO.CFG", Bytes(4096, 0));
    chmod((dir / "YAKO.CFG").c_str(), c.file);
    JoinEditors(kName);
    platform::leave_editors();
    struct stat st;
    ASSERT_EQ(stat((dir / "YAKOCFG.LCK").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.lock);
  }
}

}  // namespace
}  // namespace yako::test

namespace yako::test {
namespace {

// A process of another user (65534) that takes a lock with `take` on the
// board and keeps it until it is killed; `ok` says whether it got it.
struct Blocker {
  pid_t pid = -1;
  bool ok = false;
  Blocker(const std::filesystem::path& board, bool (*take)(const std::filesystem::path& board)) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid = fork();
    if (pid == 0) {
      char got = setgid(65534) == 0 && setuid(65534) == 0 && take(board);
      if (write(ready[1], &got, 1) != 1) _exit(1);
      for (;;) pause();
    }
    char got = 0;
    ok = read(ready[0], &got, 1) == 1 && got == 1;
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~Blocker() {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
  }
};

bool ReadLock(int fd) {
  struct flock range{};
  range.l_type = F_RDLCK;
  range.l_whence = SEEK_SET;
  range.l_len = 128;
  return fd >= 0 && fcntl(fd, F_OFD_SETLK, &range) == 0;
}

// Nobody who may only read the board can hold up a save: a read lock is all
// reading allows, and none of them stands in a save's way.
TEST_F(EditorsTest, AProcessThatMayNotWriteTheFileHoldsUpNoSave) {
  if (geteuid() != 0) GTEST_SKIP() << "the reader is another user, which only root can start";
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void(const fs::path& board)> before;
    bool (*take)(const fs::path& board);
  };
  const Case cases[] = {
      {"a shared flock of the directory", nullptr,
       [](const fs::path& board) {
         const int fd = ::open(board.c_str(), O_RDONLY | O_DIRECTORY);
         return fd >= 0 && flock(fd, LOCK_SH) == 0;
       }},
      {"a read lock of an old lock file that others may read",
       [](const fs::path& board) {
         WriteBytes(board / "YAKOCFG.LCK", Bytes(128 * 64, ' '));
         chmod((board / "YAKOCFG.LCK").c_str(), 0644);
       },
       [](const fs::path& board) { return ReadLock(::open((board / "YAKOCFG.LCK").c_str(), O_RDONLY)); }},
      {"a read lock of YAKO.CFG itself", nullptr,
       [](const fs::path& board) { return ReadLock(::open((board / "YAKO.CFG").c_str(), O_RDONLY)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    fs::permissions(dir.path, fs::perms(0755));
    WriteBytes(dir / "YAKO.CFG", Bytes(4096, 0));
    chmod((dir / "YAKO.CFG").c_str(), 0644);
    if (c.before) c.before(dir.path);
    Blocker reader(dir.path, c.take);
    ASSERT_TRUE(reader.ok) << "the reader took no lock";
    platform::Folder folder = Board();
    platform::SaveLock lock;
    EXPECT_EQ(platform::take_save_lock(folder, nullptr, lock, WaitAtMost(0)), platform::Locking::kLocked) << lock.nofile;
    platform::release_save_lock(lock);
    platform::close_folder(folder);
  }
}

// A holder that writes no line is named all the same, by the process the
// system records for its lock.
TEST_F(EditorsTest, AHolderWithoutALineIsNamedByTheSystem) {
  WriteBytes(dir / "YAKO.CFG", Bytes(4096, 0));
  JoinEditors(kName);  // makes the lock file
  platform::leave_editors();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    struct flock range{};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_len = 128;
    const int fd = ::open((dir / "YAKOCFG.LCK").c_str(), O_RDWR);
    char got = fd >= 0 && fcntl(fd, F_SETLK, &range) == 0;
    if (write(ready[1], &got, 1) != 1) _exit(1);
    for (;;) pause();
  }
  char got = 0;
  ASSERT_EQ(read(ready[0], &got, 1), 1);
  ASSERT_EQ(got, 1);
  platform::Folder folder = Board();
  platform::SaveLock lock;
  platform::EditorEntry seen;
  EXPECT_EQ(platform::take_save_lock(folder, nullptr, lock, WaitAtMost(100, &seen)), platform::Locking::kGaveUp);
  kill(holder, SIGKILL);
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_EQ(seen.pid, holder);
  EXPECT_EQ(EditorLine(seen).rfind("process " + std::to_string(holder) + " of ", 0), 0u) << EditorLine(seen);
  platform::close_folder(folder);
}

// The operator's terminal hanging up stops a wait that would go on for
// ever, and Esc (the operator's "stop") does too: nothing is then held.
TEST_F(EditorsTest, AHangUpOrEscStopsAnEndlessWait) {
  OtherProcess saving(HoldASave);
  struct Case {
    const char* name;
    bool hang_up;
  };
  for (const Case c : {Case{"hang-up", true}, Case{"Esc", false}}) {
    SCOPED_TRACE(c.name);
    int terminal[2];
    ASSERT_EQ(pipe(terminal), 0);
    if (c.hang_up) ::close(terminal[1]);
    platform::Folder folder = Board();
    platform::SaveLock lock;
    platform::Waiting w;  // no limit
    w.input_fd = terminal[0];
    int looks = 0;
    w.between = [&](int, int) { return c.hang_up || ++looks < 3; };
    EXPECT_EQ(platform::take_save_lock(folder, nullptr, lock, w), platform::Locking::kGaveUp);
    EXPECT_EQ(lock.lockfile, -1);
    ::close(terminal[0]);
    if (!c.hang_up) ::close(terminal[1]);
    platform::close_folder(folder);
  }
  saving.End();
}

// The notice of other editors counts them.
TEST(OtherEditors, TheNoticeCountsThem) {
  platform::EditorEntry e;
  e.pid = 12;
  e.user = "sysop";
  e.tty = "/dev/pts/1";
  e.since = 1;
  const std::string one = OtherEditorsNotice({e});
  EXPECT_EQ(one.rfind("yakocfg: YAKO.CFG is open in another editor too:\n", 0), 0u) << one;
  EXPECT_NE(one.find("\nBoth may change it: "), std::string::npos) << one;
  const std::string two = OtherEditorsNotice({e, e});
  EXPECT_EQ(two.rfind("yakocfg: YAKO.CFG is open in 2 other editors too:\n", 0), 0u) << two;
  EXPECT_NE(two.find("\nAll 3 may change it: a save keeps what the others changed in other settings.\n"),
            std::string::npos)
      << two;
}

// A wait is handed the lock as soon as it is let go, not at a later look.
TEST_F(EditorsTest, AWaitEndsWhenTheLockIsLetGo) {
  OtherProcess saving(HoldASave);
  int finish = saving.finish[1];
  platform::Folder folder = Board();
  platform::SaveLock lock;
  platform::Waiting w;
  // Told who holds it at the start of the wait: that process is then let go.
  w.told = [&](const platform::EditorEntry&) {
    char c = 1;
    if (finish >= 0 && write(finish, &c, 1) != 1) ADD_FAILURE();
    finish = -1;
  };
  EXPECT_EQ(platform::take_save_lock(folder, nullptr, lock, w), platform::Locking::kLocked);
  platform::release_save_lock(lock);
  platform::close_folder(folder);
  int status = 0;
  waitpid(saving.pid, &status, 0);
}

}  // namespace
}  // namespace yako::test
