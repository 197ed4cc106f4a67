// Runs a program under the system's tracer and counts the steps in which it
// changes files: opening a file for writing, writing (but not to standard
// input, output or error), cutting to length, flushing, renaming, linking,
// removing, giving an owner or a mode. With -k N the program is killed
// just before its Nth step; with -f N that step fails as on a full disk
// (ENOSPC) instead of being made. The tests use it to prove that a save
// interrupted at any step leaves the old file or the new one, complete.
//
//   stepfail [-k N | -f N] PROGRAM ARGS...
//
// Prints "stepfail: N steps" to standard error at the end and ends with the
// program's exit status (128 + the signal when a signal ended it).
// Linux on x86-64 only.
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Mode { kCount, kKill, kFail };

struct Plan {
  Mode mode = Mode::kCount;
  long step = 0;      // the step to kill or fail at
  char** program = nullptr;
};

constexpr unsigned long long kWriteFlags = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;

// The calls that change files, and where their handle or flags are.
bool changes_files(const user_regs_struct& r) {
  const auto fd_is_file = [&] { return static_cast<long long>(r.rdi) > 2; };
  switch (r.orig_rax) {
    case SYS_open: return (r.rsi & kWriteFlags) != 0;
    case SYS_openat: return (r.rdx & kWriteFlags) != 0;
    case SYS_creat: case SYS_truncate: case SYS_rename: case SYS_renameat: case SYS_renameat2:
    case SYS_link: case SYS_linkat: case SYS_unlink: case SYS_unlinkat: case SYS_chown:
    case SYS_chmod: case SYS_fchownat: case SYS_fchmodat: case SYS_mkdir: case SYS_symlink:
      return true;
    case SYS_write: case SYS_pwrite64: case SYS_writev: case SYS_pwritev: case SYS_ftruncate:
    case SYS_fsync: case SYS_fdatasync: case SYS_fchown: case SYS_fchmod:
      return fd_is_file();
    default: return false;
  }
}

bool read_plan(int argc, char** argv, Plan& plan) {
  int i = 1;
  if (i + 1 < argc && (std::strcmp(argv[i], "-k") == 0 || std::strcmp(argv[i], "-f") == 0)) {
    plan.mode = argv[i][1] == 'k' ? Mode::kKill : Mode::kFail;
    plan.step = std::atol(argv[i + 1]);
    i += 2;
  }
  plan.program = argv + i;
  return i < argc && (plan.mode == Mode::kCount || plan.step > 0);
}

int exit_status(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Follows the program from one system call stop to the next until it ends.
int trace(pid_t child, const Plan& plan) {
  long steps = 0;
  bool entering = true, failing = false;
  int status = 0, pass_signal = 0;
  for (;;) {
    ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(pass_signal)));
    pass_signal = 0;
    if (waitpid(child, &status, 0) < 0) return 127;
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass_signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
      continue;
    }
    user_regs_struct regs;
    ptrace(PTRACE_GETREGS, child, nullptr, &regs);
    if (entering && changes_files(regs) && ++steps == plan.step) {
      if (plan.mode == Mode::kKill) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        break;
      }
      regs.orig_rax = static_cast<unsigned long long>(-1);  // no such call: the kernel skips it
      ptrace(PTRACE_SETREGS, child, nullptr, &regs);
      failing = true;
    } else if (!entering && failing) {
      regs.rax = static_cast<unsigned long long>(-ENOSPC);
      ptrace(PTRACE_SETREGS, child, nullptr, &regs);
      failing = false;
    }
    entering = !entering;
  }
  std::fprintf(stderr, "stepfail: %ld steps\n", steps);
  return exit_status(status);
}

}  // namespace

int main(int argc, char** argv) {
  Plan plan;
  if (!read_plan(argc, argv, plan)) {
    std::fprintf(stderr, "usage: stepfail [--kill N | --fail N] PROGRAM ARGS...\n");
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) return 127;
  if (child == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execvp(plan.program[0], plan.program);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);  // stopped after the exec, before the program's first step
  if (!WIFSTOPPED(status)) return exit_status(status);
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  return trace(child, plan);
}
