// The board's lock file, and the save lock.
#include "platform/boardlock.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/files.h"

namespace platform {

namespace {

constexpr char kLockName[] = "YAKOCFG.LCK";
constexpr char kOtherLockName[] = "YAKOCFG.LK2";  // where YAKOCFG.LCK cannot be used
constexpr int kSlotSize = 128;
constexpr int kSlots = 64;
constexpr int kSaveSlot = 0;
constexpr int kRetryMs = 20;            // only where no waiting process can be started
constexpr int kHolderLookMs = 1000;     // how often a wait looks again who holds the lock
constexpr char kHeader[] = "yakocfg editors open here, one line each; a line counts only while its editor runs";

int joined = -1;  // this editor's open lock file, and its slot
int joined_slot = -1;

// A slot's whole range; the locks belong to the open file, not the process,
// so two opens in one process exclude each other as two processes do.
struct flock slot_range(int slot, short type) {
  struct flock range{};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = static_cast<off_t>(slot) * kSlotSize;
  range.l_len = kSlotSize;
  return range;
}

bool lock_slot(int fd, int slot) {
  struct flock range = slot_range(slot, F_WRLCK);
  return fcntl(fd, F_OFD_SETLK, &range) == 0;
}

bool slot_held(int fd, int slot) {
  struct flock range = slot_range(slot, F_WRLCK);
  return fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

// The line, padded with blanks to fill its slot.
bool put_line(int fd, int slot, const std::string& text) {
  std::string line = text.substr(0, kSlotSize - 1);
  line.resize(kSlotSize - 1, ' ');
  line += '\n';
  return pwrite(fd, line.data(), line.size(), static_cast<off_t>(slot) * kSlotSize) ==
         static_cast<ssize_t>(line.size());
}

// The owner a lock file made new gets: that of `like` ("YAKO.CFG"); made by
// root in a directory of another user, that user's.
uid_t new_lock_owner(const Folder& folder, const struct stat* like) {
  struct stat dir;
  if (geteuid() == 0 && fstat(folder.fd, &dir) == 0 && dir.st_uid != 0) return dir.st_uid;
  return like ? like->st_uid : geteuid();
}

// A lock file this process made: the header, and the owner of `like`, so
// that whoever may write that file may lock this one. Only they may open it
// at all: a lock of its save line, which reading alone allows, would hold
// up every save.
int make_lock_file(const Folder& folder, const char* name, const struct stat* like) {
  const int fd = openat(folder.fd, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  put_line(fd, kSaveSlot, kHeader);
  if (like && fchown(fd, new_lock_owner(folder, like), like->st_gid) == 0) {
    const mode_t writers = like->st_mode & 0222;
    fchmod(fd, 0600 | writers | writers << 1);
  }
  return fd;
}

// Whether the user may write a file of this status, as the system would
// judge it (root: any file).
bool user_may_write(uid_t uid, const struct stat& st) {
  if (uid == 0) return true;
  if (uid == st.st_uid) return (st.st_mode & S_IWUSR) != 0;
  bool member = false;
  if (const passwd* pw = getpwuid(uid)) {
    gid_t groups[NGROUPS_MAX];
    int n = NGROUPS_MAX;
    if (getgrouplist(pw->pw_name, pw->pw_gid, groups, &n) < 0) n = 0;
    for (int i = 0; i < n && !member; ++i) member = groups[i] == st.st_gid;
  }
  return (st.st_mode & (member ? S_IWGRP : S_IWOTH)) != 0;
}

// Whether a lock file of this owner may be taken: one who may write `like`,
// or the directory's owner; in a directory of another user root only when
// `like` is root's.
bool owner_may_lock(const Folder& folder, uid_t owner, const struct stat* like) {
  struct stat dir;
  if (fstat(folder.fd, &dir) != 0) return false;
  if (owner == 0 && dir.st_uid != 0) return like && like->st_uid == 0;
  return owner == dir.st_uid || (like && (owner == like->st_uid || user_may_write(owner, *like)));
}

// The mode that lets nobody read the lock file who may not write it.
mode_t narrowed(mode_t mode) { return mode & (07700 | ((mode & 0022) << 1) | (mode & 0022)); }

// Why an existing lock file is not taken, or "".
std::string refusal_of(const Folder& folder, int fd, const struct stat* like) {
  struct stat st;
  if (fstat(fd, &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (st.st_nlink != 1) return "it has " + std::to_string(st.st_nlink) + " hard links";
  if (!owner_may_lock(folder, st.st_uid, like)) {
    const passwd* pw = getpwuid(st.st_uid);
    return "it belongs to " + (pw ? std::string(pw->pw_name) : "uid " + std::to_string(st.st_uid)) +
           ", who may not write YAKO.CFG";
  }
  // One made by an earlier release may be open to readers, who may hold a
  // lock of it already: it is left for the other lock file.
  const mode_t mode = st.st_mode & 07777;
  if (narrowed(mode) != mode) return "those who may not write YAKO.CFG may open it";
  return "";
}

// One lock file for reading and writing (made when missing), or -1 with the
// reason in `why`; `readable` gets a handle that only reads, where the file
// could be opened no other way.
int open_one_lock_file(const Folder& folder, const char* name, const struct stat* like, std::string& why,
                       int* readable) {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = openat(folder.fd, name, O_RDWR | flags);
    if (fd < 0 && errno == ENOENT) {
      fd = make_lock_file(folder, name, like);
      if (fd < 0 && errno == EEXIST) continue;  // another process made it meanwhile
      if (fd >= 0) return fd;
    }
    if (fd < 0 && errno == EACCES && readable) {
      const int ro = openat(folder.fd, name, O_RDONLY | flags);
      if (ro >= 0 && refusal_of(folder, ro, like).empty()) *readable = ro;
      else if (ro >= 0) ::close(ro);
    }
    if (fd < 0) {
      why = std::string(name) + " cannot be opened (" + std::strerror(errno) + ")";
      return -1;
    }
    why = refusal_of(folder, fd, like);
    if (why.empty()) return fd;
    why = std::string(name) + " is not used: " + why;
    ::close(fd);
    return -1;
  }
  why = std::string(name) + " cannot be made";
  return -1;
}

// The lock file every writer of the board takes: YAKOCFG.LCK, or where that
// cannot be used, YAKOCFG.LK2.
int open_lock_file(const Folder& folder, const struct stat* like, std::string& why, int* readable = nullptr) {
  std::string first, second;
  int fd = open_one_lock_file(folder, kLockName, like, first, readable);
  if (fd >= 0) return fd;
  if (readable && *readable >= 0) return -1;
  fd = open_one_lock_file(folder, kOtherLockName, like, second, readable);
  why = fd < 0 ? first + "; " + second : first;
  return fd;
}

std::string my_line() {
  const passwd* pw = getpwuid(geteuid());
  const char* tty = ttyname(0);
  char line[kSlotSize];
  std::snprintf(line, sizeof line, "pid=%ld user=%s tty=%s since=%lld", static_cast<long>(getpid()),
                pw ? pw->pw_name : "?", tty ? tty : "-", static_cast<long long>(std::time(nullptr)));
  return line;
}

EditorEntry read_entry(int fd, int slot) {
  char line[kSlotSize + 1] = {};
  const ssize_t n = pread(fd, line, kSlotSize, static_cast<off_t>(slot) * kSlotSize);
  EditorEntry e;
  char user[kSlotSize] = "?", tty[kSlotSize] = "-";
  if (n <= 0 || std::sscanf(line, "pid=%ld user=%127s tty=%127s since=%lld", &e.pid, user, tty, &e.since) != 4)
    e.pid = 0;
  e.user = user;
  e.tty = tty;
  return e;
}

// Lets go of the lock; slot 0 gets the header back only from its holder.
void let_go(SaveLock& lock, bool holding_slot) {
  if (lock.lockfile >= 0) {
    if (holding_slot && !lock.on_file) put_line(lock.lockfile, kSaveSlot, kHeader);
    ::close(lock.lockfile);
  }
  lock.lockfile = -1;
  lock.on_file = false;
}

// --- Who holds the lock -------------------------------------------------------------

// The process the system names for a lock of slot 0 of this file: F_GETLK
// (a record lock of a process), else /proc/locks (every lock, a whole-file
// lock too); 0 when it names none (a lock of an open file, which has no process).
long system_holder(int fd, struct flock range) {
  if (fcntl(fd, F_GETLK, &range) == 0 && range.l_type != F_UNLCK && range.l_pid > 0) return range.l_pid;
  struct stat st;
  if (fstat(fd, &st) != 0) return 0;
  char inode[64];
  std::snprintf(inode, sizeof inode, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long>(st.st_ino));
  FILE* locks = std::fopen("/proc/locks", "re");
  if (!locks) return 0;
  const std::string at = std::to_string(range.l_start);
  char* line = nullptr;
  size_t size = 0;
  long found = 0;
  while (found == 0 && ::getline(&line, &size, locks) > 0) {
    // "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line ("1: -> POSIX ...") names no pid there.
    char kind[16], where[64], start[32];
    long pid = 0;
    if (std::sscanf(line, "%*s %15s %*s %*s %ld %63s %31s", kind, &pid, where, start) != 4) continue;
    if (where == std::string_view(inode) && pid > 0 && (start == at || std::string_view(kind) == "FLOCK")) found = pid;
  }
  std::free(line);
  std::fclose(locks);
  return found;
}

bool runs(long pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// A process as /proc shows it: its user and the terminal of its input.
EditorEntry process_entry(long pid) {
  EditorEntry e;
  const std::string dir = "/proc/" + std::to_string(pid);
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) return e;
  e.pid = pid;
  const passwd* pw = getpwuid(st.st_uid);
  e.user = pw ? pw->pw_name : "uid " + std::to_string(st.st_uid);
  char tty[PATH_MAX];
  const ssize_t n = readlink((dir + "/fd/0").c_str(), tty, sizeof tty - 1);
  const std::string input = n > 0 ? std::string(tty, static_cast<size_t>(n)) : "";
  e.tty = input.rfind("/dev/", 0) == 0 && input != "/dev/null" ? input : "-";
  return e;
}

// --- The wait -------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// A child process that blocks until slot 0 of the lock file is let go and
// takes it: the lock belongs to the open file, which the child shares, so
// that it is this process's when the child has it. It says so by one byte
// on `done` and ends; it ends too when this process does.
pid_t start_waiter(int lockfile, struct flock range, int done) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
  // The operator's signals are for this process to handle, not the waiter.
  for (int sig : {SIGHUP, SIGINT, SIGTERM, SIGTSTP, SIGQUIT, SIGWINCH}) signal(sig, SIG_IGN);
  while (fcntl(lockfile, F_OFD_SETLKW, &range) != 0)
    if (errno != EINTR) _exit(1);
  const char got = 1;
  _exit(write(done, &got, 1) == 1 ? 0 : 1);
}

void end_waiter(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Tells who holds the lock when that changes.
void tell_holder(const SaveLock& lock, const Waiting& w, EditorEntry& said, bool first) {
  const EditorEntry now = save_lock_holder(lock);
  if (!first && now.pid == said.pid && now.since == said.since) return;
  said = now;
  if (w.told) w.told(now);
}

// The time left of the wait, for poll (-1: no limit).
int left_ms(const Waiting& w, Clock::time_point began) {
  if (w.limit_ms < 0) return -1;
  const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count();
  return spent >= w.limit_ms ? 0 : static_cast<int>(w.limit_ms - spent);
}

enum class Waited { kGot, kStopped, kNoWaiter };

// Whether the descriptor's other end has hung up.
bool hung_up(int fd) {
  if (fd < 0) return false;
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

// Waits for the waiter's byte or the end of the wait: blocked, or between
// the operator's looks for a key; looks again now and then who holds the lock.
Waited wait_for_waiter(const SaveLock& lock, int done, const Waiting& w) {
  const Clock::time_point began = Clock::now();
  EditorEntry said;
  tell_holder(lock, w, said, true);
  Clock::time_point looked = began;
  for (;;) {
    const int left = left_ms(w, began);
    if (left == 0) return Waited::kStopped;
    const int block = w.between ? 0 : left < 0 || left > kHolderLookMs ? kHolderLookMs : left;
    pollfd p{done, POLLIN, 0};
    const int r = poll(&p, 1, block);
    if (r > 0) {
      char got = 0;
      return read(done, &got, 1) == 1 && got == 1 ? Waited::kGot : Waited::kNoWaiter;
    }
    if (hung_up(w.input_fd)) return Waited::kStopped;
    if (w.between && !w.between(done, left < 0 || left > kHolderLookMs ? kHolderLookMs : left)) return Waited::kStopped;
    if (Clock::now() - looked >= std::chrono::milliseconds(kHolderLookMs)) {
      tell_holder(lock, w, said, false);
      looked = Clock::now();
    }
  }
}

// The range a save locks: slot 0 of the lock file, or where the save locks
// "YAKO.CFG" itself, one byte at 2^40, past anything a DOS program can reach.
struct flock save_range(const SaveLock& lock, short type) {
  struct flock range = slot_range(kSaveSlot, type);
  if (lock.on_file) {
    range.l_start = static_cast<off_t>(1) << 40;
    range.l_len = 1;
  }
  return range;
}

bool try_slot(const SaveLock& lock) {
  struct flock range = save_range(lock, F_WRLCK);
  return fcntl(lock.lockfile, F_OFD_SETLK, &range) == 0;
}

// Blocks until the save's range is this process's, or the wait ends: true when it is.
bool wait_for_slot(const SaveLock& lock, const Waiting& w) {
  for (;;) {
    int done[2];
    if (pipe2(done, O_CLOEXEC) != 0) return false;
    const pid_t waiter = start_waiter(lock.lockfile, save_range(lock, F_WRLCK), done[1]);
    ::close(done[1]);
    const Waited waited = waiter > 0 ? wait_for_waiter(lock, done[0], w) : Waited::kNoWaiter;
    ::close(done[0]);
    if (waiter > 0) end_waiter(waiter);
    // The waiter may have taken the lock as it was stopped: then it is ours.
    const bool ours = try_slot(lock);
    if (waited == Waited::kGot || (ours && waited != Waited::kStopped)) return ours;
    if (waited == Waited::kStopped) {
      if (ours) {
        struct flock range = save_range(lock, F_UNLCK);
        fcntl(lock.lockfile, F_OFD_SETLK, &range);
      }
      return false;
    }
    usleep(kRetryMs * 1000);  // no waiter could be started: try again in a moment
    if (try_slot(lock)) return true;
  }
}

// "YAKO.CFG" itself for writing, where no lock file can be made because its
// directory may not be written: only those who may write the file can open
// it so, and the lock lies past anything a DOS program locks. -1 otherwise.
int open_file_itself(const Folder& folder, const std::string& name) {
  if (faccessat(folder.fd, ".", W_OK, AT_EACCESS) == 0) return -1;
  const int fd = openat(folder.fd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

}  // namespace

std::vector<EditorEntry> join_editors(const Folder& folder, const struct stat* like) {
  leave_editors();
  std::vector<EditorEntry> others;
  std::string why;
  int readonly = -1;
  int fd = open_lock_file(folder, like, why, &readonly);
  const bool can_join = fd >= 0;
  if (!can_join) fd = readonly;
  if (fd < 0) return others;
  for (int slot = 1; slot < kSlots; ++slot) {
    if (slot_held(fd, slot)) {
      others.push_back(read_entry(fd, slot));
    } else if (can_join && joined_slot < 0 && lock_slot(fd, slot)) {
      joined_slot = slot;
      put_line(fd, slot, my_line());
    }
  }
  if (joined_slot < 0) {
    ::close(fd);
    return others;
  }
  joined = fd;
  return others;
}

void leave_editors() {
  if (joined < 0) return;
  put_line(joined, joined_slot, "");
  ::close(joined);
  joined = -1;
  joined_slot = -1;
}

EditorEntry save_lock_holder(const SaveLock& lock) {
  // The line counts when the system names the same process, or names none
  // (a lock of an open file, as this program takes) and its process runs.
  const EditorEntry line = lock.on_file ? EditorEntry() : read_entry(lock.lockfile, kSaveSlot);
  const long pid = system_holder(lock.lockfile, save_range(lock, F_WRLCK));
  if (line.pid > 0 && (line.pid == pid || (pid == 0 && runs(line.pid)))) return line;
  return pid > 0 ? process_entry(pid) : EditorEntry();
}

Locking take_save_lock(const Folder& folder, const struct stat* like, SaveLock& lock, const Waiting& waiting) {
  release_save_lock(lock);
  lock.lockfile = open_lock_file(folder, like, lock.nofile);
  if (lock.lockfile < 0 && (lock.lockfile = open_file_itself(folder, folder.leaf)) >= 0) lock.on_file = true;
  if (lock.lockfile < 0) return Locking::kNoLock;
  if (!try_slot(lock) && !wait_for_slot(lock, waiting)) {
    let_go(lock, false);
    return Locking::kGaveUp;
  }
  if (!lock.on_file) put_line(lock.lockfile, kSaveSlot, my_line());
  return Locking::kLocked;
}

void release_save_lock(SaveLock& lock) { let_go(lock, lock.lockfile >= 0); }

}  // namespace platform
