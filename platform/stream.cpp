// Streams read to the end by plain read(2): whatever the descriptor is, the
// bytes come in order until the writer is done, and the count is checked as
// they come.
#include "platform/stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace platform {

namespace {

constexpr int kStandardInput = 0;
constexpr int kWriterGraceMs = 200;

std::string native_of(const std::string& hostpath) {
  const std::string native = native_path(hostpath);
  return native.empty() ? hostpath : native;
}

std::string reason(int error) { return std::strerror(error); }

// Waits until a FIFO's writer has written something or gone.
bool wait_readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, -1) < 0)
    if (errno != EINTR) return false;
  return true;
}

// Opens a path for reading without ever blocking in open(): a FIFO opens at
// once whether or not a writer is there. Returns the handle or -1 (errno
// set); `size` is a regular file's length, else 0.
int open_for_reading(const std::string& native, bool& fifo, size_t& size) {
  const int fd = open(native.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  if (S_ISDIR(st.st_mode)) {
    close(fd);
    errno = EISDIR;
    return -1;
  }
  fifo = S_ISFIFO(st.st_mode);
  size = S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0;
  // A FIFO stays non-blocking for the first read, which tells whether a writer is there.
  if (!fifo) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Reads to the end. A FIFO opened here is non-blocking: its first read gives
// 0 when no process has it open for writing. The bytes are read into the
// text itself, so that they are in memory once: a regular file's `size`
// bytes and one more at the first read, which its end then follows.
std::string read_all(int fd, bool fifo, size_t limit, size_t size, std::string& text) {
  constexpr size_t kChunk = 16384;  // asked for at a time from a stream
  bool first = true;
  for (;;) {
    const size_t had = text.size();
    const size_t room = text.capacity() - had;
    const size_t expected = size > had ? std::min(size, limit) - had + 1 : 0;
    const size_t want = size == 0 || room == 0 ? std::max(kChunk, expected) : std::max(room, expected);
    text.resize(had + want);
    const ssize_t got = read(fd, text.data() + had, want);
    const int error = errno;
    text.resize(had + (got > 0 ? static_cast<size_t>(got) : 0));
    if (got < 0 && error == EINTR) continue;
    if (got < 0 && error == EAGAIN) {
      if (!wait_readable(fd)) return reason(errno);
      first = false;
      continue;
    }
    if (got < 0) return reason(error);
    if (got == 0 && first && fifo) {
      // A writer started just before may not have opened its end yet: a
      // moment's grace, never an open-ended wait.
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, kWriterGraceMs) <= 0) return "no process writes to this FIFO";
      first = false;
      continue;
    }
    if (got == 0) return "";
    first = false;
    if (text.size() > limit) return "longer than " + std::to_string(limit) + " bytes";
  }
}

}  // namespace

std::string read_stream(const std::string& hostpath, size_t limit, std::string& text) {
  text.clear();
  if (hostpath == "-") return read_all(kStandardInput, false, limit, 0, text);
  bool fifo = false;
  size_t size = 0;
  const int fd = open_for_reading(native_of(hostpath), fifo, size);
  if (fd < 0) return reason(errno);
  std::string trouble = read_all(fd, fifo, limit, size, text);
  close(fd);
  if (!trouble.empty()) text.clear();
  return trouble;
}

bool is_stream(const std::string& hostpath) {
  struct stat st;
  if (stat(native_of(hostpath).c_str(), &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode);
}

std::string write_stream(const std::string& hostpath, const std::string& text) {
  // Non-blocking, so that a FIFO nobody reads is refused (ENXIO) instead of waited on.
  const int fd = open(native_of(hostpath).c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENXIO ? "no process reads this FIFO" : reason(errno);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string trouble;
  for (size_t done = 0; done < text.size() && trouble.empty();) {
    const ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) trouble = reason(errno);
    else done += static_cast<size_t>(put);
  }
  if (close(fd) != 0 && trouble.empty()) trouble = reason(errno);
  return trouble;
}

}  // namespace platform
