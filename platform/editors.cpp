// The lock file through which the editors of one board find each other.
#include "platform/editors.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/files.h"

namespace dos {

namespace {

constexpr int kSlotSize = 128;
constexpr int kSlots = 64;
constexpr int kSaveSlot = 0;
constexpr int kSaveWaitMs = 10000;
constexpr int kSaveRetryMs = 20;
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

// The mode even when the owner cannot be given (the file stays this user's).
bool take_owner_and_mode(int fd, const struct stat& like) {
  const bool owner = fchown(fd, like.st_uid, like.st_gid) == 0;
  return fchmod(fd, like.st_mode & 0666) == 0 && owner;
}

// A new lock file gets the header, and the owner and mode of `like`, so
// that whoever may write that file may lock this one.
void set_up_new(int fd, const std::string& like) {
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size != 0) return;
  put_line(fd, kSaveSlot, kHeader);
  const std::string like_path = native_path(like);
  if (!like_path.empty() && stat(like_path.c_str(), &st) == 0) take_owner_and_mode(fd, st);
}

int open_lock_file(const std::string& lockpath, const std::string& like) {
  const std::string path = native_path(lockpath);
  if (path.empty()) return -1;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  set_up_new(fd, like);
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
  if (n > 0) std::sscanf(line, "pid=%ld user=%127s tty=%127s since=%lld", &e.pid, user, tty, &e.since);
  e.user = user;
  e.tty = tty;
  return e;
}

}  // namespace

std::vector<EditorEntry> join_editors(const std::string& lockpath, const std::string& like) {
  leave_editors();
  std::vector<EditorEntry> others;
  const int fd = open_lock_file(lockpath, like);
  if (fd < 0) return others;
  for (int slot = 1; slot < kSlots; ++slot) {
    if (slot_held(fd, slot)) {
      others.push_back(read_entry(fd, slot));
    } else if (joined_slot < 0 && lock_slot(fd, slot)) {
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

int begin_save(const std::string& lockpath, const std::string& like) {
  const int fd = open_lock_file(lockpath, like);
  if (fd < 0) return -1;
  for (int waited = 0; waited < kSaveWaitMs; waited += kSaveRetryMs) {
    if (lock_slot(fd, kSaveSlot) || (errno != EAGAIN && errno != EACCES)) break;
    usleep(kSaveRetryMs * 1000);
  }
  return fd;
}

void end_save(int handle) {
  if (handle >= 0) ::close(handle);
}

}  // namespace dos
