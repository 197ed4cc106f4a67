// The board's lock file, and the save lock.
#include "platform/boardlock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/files.h"

namespace platform {

namespace {

constexpr char kLockName[] = "YAKOCFG.LCK";
constexpr int kSlotSize = 128;
constexpr int kSlots = 64;
constexpr int kSaveSlot = 0;
constexpr int kRetryMs = 20;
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

// A lock file this process made: the header, and the owner of `like`, so
// that whoever may write that file may lock this one. Only they may open it
// at all: a lock of its save line, which reading alone allows, would hold
// up every save.
int make_lock_file(const Folder& folder, const struct stat* like) {
  const int fd = openat(folder.fd, kLockName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  put_line(fd, kSaveSlot, kHeader);
  if (like && fchown(fd, like->st_uid, like->st_gid) == 0) {
    const mode_t writers = like->st_mode & 0222;
    fchmod(fd, 0600 | writers | writers << 1);
  }
  return fd;
}

// Why an existing lock file is not taken, or "".
std::string refusal_of(int fd, const struct stat* like) {
  struct stat st;
  if (fstat(fd, &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (st.st_nlink != 1) return "it has " + std::to_string(st.st_nlink) + " hard links";
  if (st.st_uid != geteuid() && (!like || st.st_uid != like->st_uid))
    return "it belongs to another user than YAKO.CFG";
  return "";
}

// The lock file for reading and writing (made when missing), or -1 with the
// reason in `why`; `readable` gets a handle that only reads, where the file
// could be opened no other way.
int open_lock_file(const Folder& folder, const struct stat* like, std::string& why, int* readable = nullptr) {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = openat(folder.fd, kLockName, O_RDWR | flags);
    if (fd < 0 && errno == ENOENT) {
      fd = make_lock_file(folder, like);
      if (fd < 0 && errno == EEXIST) continue;  // another process made it meanwhile
      if (fd >= 0) return fd;
    }
    if (fd < 0 && errno == EACCES && readable) {
      const int ro = openat(folder.fd, kLockName, O_RDONLY | flags);
      if (ro >= 0 && refusal_of(ro, like).empty()) *readable = ro;
      else if (ro >= 0) ::close(ro);
    }
    if (fd < 0) {
      why = std::string(kLockName) + " cannot be opened (" + std::strerror(errno) + ")";
      return -1;
    }
    why = refusal_of(fd, like);
    if (why.empty()) return fd;
    why = std::string(kLockName) + " is not used: " + why;
    ::close(fd);
    return -1;
  }
  why = std::string(kLockName) + " cannot be made";
  return -1;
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

void pause_a_moment() { usleep(kRetryMs * 1000); }

// Lets go of both locks; slot 0 gets the header back only from its holder.
void let_go(SaveLock& lock, bool holding_slot) {
  if (lock.lockfile >= 0) {
    if (holding_slot) put_line(lock.lockfile, kSaveSlot, kHeader);
    ::close(lock.lockfile);
  }
  if (lock.directory >= 0) ::close(lock.directory);
  lock.lockfile = lock.directory = -1;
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

Locking take_save_lock(const Folder& folder, const struct stat* like, SaveLock& lock,
                       const KeepWaiting& keep_waiting) {
  release_save_lock(lock);
  lock.lockfile = open_lock_file(folder, like, lock.nofile);
  // Slot 0 of the lock file first: its line names the holder to those who wait.
  while (lock.lockfile >= 0 && !lock_slot(lock.lockfile, kSaveSlot)) {
    const EditorEntry holder = read_entry(lock.lockfile, kSaveSlot);
    if (!keep_waiting(&holder)) {
      let_go(lock, false);
      return Locking::kGaveUp;
    }
    pause_a_moment();
  }
  if (lock.lockfile >= 0) put_line(lock.lockfile, kSaveSlot, my_line());
  lock.directory = openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool locked = false;
  while (lock.directory >= 0 && !(locked = flock(lock.directory, LOCK_EX | LOCK_NB) == 0)) {
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (!keep_waiting(nullptr)) {
      let_go(lock, lock.lockfile >= 0);
      return Locking::kGaveUp;
    }
    pause_a_moment();
  }
  if (lock.lockfile < 0 && !locked) {
    lock.nofile += "; the directory cannot be locked either";
    let_go(lock, false);
    return Locking::kNoLock;
  }
  return Locking::kLocked;
}

void release_save_lock(SaveLock& lock) { let_go(lock, lock.lockfile >= 0); }

}  // namespace platform
