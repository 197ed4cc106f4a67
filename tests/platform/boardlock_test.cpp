// Editors open on one board at the same time: the lock file beside
// "YAKO.CFG" names those already open, forgets those that have ended
// however they ended, and makes saves wait for each other. The other editor
// is a child process.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

#include "platform/editors.h"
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
  void TearDown() override { dos::leave_editors(); }
  TempDir dir;
  EnvSetting drive{"DOSDRIVE_D", dir.path.string()};
};

void JoinOnly() { JoinEditors(kName); }

TEST_F(EditorsTest, TheSecondEditorIsToldWhichProcessSinceWhen) {
  EXPECT_TRUE(JoinEditors(kName).empty()) << "alone on the board";
  dos::leave_editors();

  OtherProcess first(JoinOnly);
  const long long started = std::time(nullptr);
  const std::vector<dos::EditorEntry> others = JoinEditors(kName);
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].pid, first.pid);
  EXPECT_LE(std::llabs(others[0].since - started), 5);
  EXPECT_FALSE(others[0].user.empty());
  EXPECT_EQ(EditorLine(others[0]).rfind("process " + std::to_string(first.pid) + " of ", 0), 0u)
      << EditorLine(others[0]);
  EXPECT_NE(ReadText(dir / "YAKOCFG.LCK").find("pid=" + std::to_string(first.pid)), std::string::npos);
  first.End();
  dos::leave_editors();

  // A killed editor leaves its line behind; it no longer counts.
  OtherProcess killed(JoinOnly);
  killed.Kill();
  EXPECT_TRUE(JoinEditors(kName).empty());
}

void HoldASave() {
  const int save = dos::begin_save("D:\\YAKOCFG.LCK", kName);
  (void)save;  // held until the process ends
}

TEST_F(EditorsTest, ASaveWaitsForAnotherEditorsSaveToEnd) {
  OtherProcess saving(HoldASave);
  const auto began = std::chrono::steady_clock::now();
  pid_t ender = fork();
  if (ender == 0) {
    usleep(300 * 1000);
    char c = 1;
    _exit(write(saving.finish[1], &c, 1) == 1 ? 0 : 1);
  }
  const int save = dos::begin_save("D:\\YAKOCFG.LCK", kName);
  const auto waited = std::chrono::steady_clock::now() - began;
  dos::end_save(save);
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_LT(waited, std::chrono::seconds(5));
  int status = 0;
  waitpid(ender, &status, 0);
  waitpid(saving.pid, &status, 0);
}

}  // namespace
}  // namespace yako::test
