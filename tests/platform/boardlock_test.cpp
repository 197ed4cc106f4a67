// Editors open on one board at the same time: the lock file beside
// "YAKO.CFG" names those already open, forgets those that have ended
// however they ended, and makes saves wait for each other. The other editor
// is a child process.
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

bool WaitForEver(const platform::EditorEntry*) { return true; }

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
  const platform::KeepWaiting tell_it_to_end = [&](const platform::EditorEntry*) {
    if (!told) {
      char c = 1;
      told = write(saving.finish[1], &c, 1) == 1;
      EXPECT_TRUE(told) << "the other save cannot be told to end";
    }
    return told;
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

// A wait that gives up takes nothing and names the holder from its line.
TEST_F(EditorsTest, AWaitThatGivesUpNamesTheHolder) {
  OtherProcess saving(HoldASave);
  platform::Folder folder = Board();
  platform::SaveLock lock;
  platform::EditorEntry seen;
  EXPECT_EQ(platform::take_save_lock(folder, nullptr, lock, WaitAtMost(200, &seen)), platform::Locking::kGaveUp);
  EXPECT_EQ(seen.pid, saving.pid);
  EXPECT_EQ(lock.lockfile, -1);
  EXPECT_EQ(lock.directory, -1);
  saving.End();
  EXPECT_EQ(platform::take_save_lock(folder, nullptr, lock, WaitAtMost(200)), platform::Locking::kLocked);
  platform::release_save_lock(lock);
  platform::close_folder(folder);
}

// A lock file that is no plain file of this board's is never written, and
// saves still exclude each other, through the directory's own lock.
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
    EXPECT_EQ(lock.lockfile, -1);
    EXPECT_NE(lock.nofile, "");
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
