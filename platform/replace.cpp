// Writing a file so that it is never left half written.
#include "platform/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace dos {

namespace {

// Keeps errno for report_error; always false, for `return failed();`.
bool failed() {
  set_file_error(errno);
  return false;
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The native path, or empty with ENOENT kept (an unmapped drive).
std::string native_or_fail(const std::string& hostpath) {
  std::string path = native_path(hostpath);
  if (path.empty()) set_file_error(ENOENT);
  return path;
}

bool write_whole(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Flushes a directory, so that a rename in it lasts; a file system that
// cannot flush directories is left as it is.
void flush_directory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

// Gives the new file the owner, group and mode of the file `like` stands for
// (null: none; the file keeps the mode it was created with).
Made take_owner_and_mode(int fd, const struct stat* like, OwnerRule rule) {
  if (!like) return Made::kMade;
  if (fchown(fd, like->st_uid, like->st_gid) != 0 && rule == OwnerRule::kRequired)
    return Made::kOwnerNotKept;
  return fchmod(fd, like->st_mode & 07777) == 0 ? Made::kMade : Made::kFailed;
}

// The owner and mode first, so the bytes are never readable by more than
// they will be.
Made fill_new_file(int fd, const std::vector<uint8_t>& bytes, const struct stat* like,
                   OwnerRule rule) {
  const Made owned = take_owner_and_mode(fd, like, rule);
  if (owned != Made::kMade) return owned;
  return write_whole(fd, bytes) && fsync(fd) == 0 ? Made::kMade : Made::kFailed;
}

}  // namespace

FileFacts file_facts(const std::string& hostpath) {
  FileFacts facts;
  const std::string path = native_path(hostpath);
  if (path.empty()) return facts;
  facts.dir_writable = faccessat(AT_FDCWD, directory_of(path).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return facts;
  facts.exists = true;
  facts.symlink = S_ISLNK(st.st_mode);
  if (stat(path.c_str(), &st) != 0) return facts;
  facts.regular = S_ISREG(st.st_mode);
  facts.links = static_cast<long>(st.st_nlink);
  return facts;
}

bool name_takes_file(const std::string& hostpath) {
  const std::string path = native_or_fail(hostpath);
  if (path.empty()) return false;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT || failed();
  if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return true;
  set_file_error(S_ISDIR(st.st_mode) ? EISDIR : EEXIST);
  return false;
}

int open_existing(const std::string& hostpath) {
  const std::string path = native_or_fail(hostpath);
  if (path.empty()) return -1;
  // Without O_NONBLOCK, opening a FIFO would wait for a writer, for ever.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    failed();
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    set_file_error(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    ::close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

Made make_file(const std::string& hostpath, const std::vector<uint8_t>& bytes,
               const std::string& like, OwnerRule rule) {
  const std::string path = native_or_fail(hostpath);
  if (path.empty()) return Made::kFailed;
  if (unlink(path.c_str()) != 0 && errno != ENOENT) {
    failed();
    return Made::kFailed;
  }
  const std::string like_path = like.empty() ? std::string() : native_path(like);
  struct stat like_stat;
  const bool have_like = !like_path.empty() && stat(like_path.c_str(), &like_stat) == 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        have_like ? 0600 : 0666);
  if (fd < 0) {
    failed();
    return Made::kFailed;
  }
  Made made = fill_new_file(fd, bytes, have_like ? &like_stat : nullptr, rule);
  int error = errno;
  if (::close(fd) != 0 && made == Made::kMade) {
    made = Made::kFailed;
    error = errno;
  }
  if (made != Made::kMade) {
    unlink(path.c_str());
    set_file_error(error);
  }
  return made;
}

bool rename_file(const std::string& from, const std::string& to) {
  const std::string source = native_or_fail(from);
  const std::string target = native_or_fail(to);
  if (source.empty() || target.empty()) return false;
  if (::rename(source.c_str(), target.c_str()) != 0) return failed();
  flush_directory(directory_of(target));
  return true;
}

bool remove_file(const std::string& hostpath) {
  const std::string path = native_or_fail(hostpath);
  if (path.empty()) return false;
  return unlink(path.c_str()) == 0 || errno == ENOENT || failed();
}

bool overwrite_file(const std::string& hostpath, const std::vector<uint8_t>& bytes) {
  const int fd = open_existing(hostpath);
  if (fd < 0) return false;
  const bool ok = write_whole(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
                  fsync(fd) == 0;
  if (!ok) failed();
  if (::close(fd) != 0 && ok) return failed();
  return ok;
}

}  // namespace dos
