// Host paths to native ones, and files by handle over POSIX calls, each
// failure keeping its error for report_error.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/messages.h"

namespace platform {

namespace {

int last_error = 0;

int fail_with(int error) {
  last_error = error;
  return -1;
}
int fail() { return fail_with(errno); }

// Why an open file is none the program can use, or 0: a directory, or
// anything else that is no regular file (a FIFO, a socket, a device), whose
// bytes cannot be read and written by position, the error ftruncate gives
// for them.
int refusal_of(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISREG(st.st_mode)) return 0;
  return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

// The entry of `dir` whose name matches `name` without regard to case, the
// first in name order; `name` itself when there is none.
std::string match_case(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return name;
  std::vector<std::string> found;
  while (dirent* e = readdir(d))
    if (strcasecmp(e->d_name, name.c_str()) == 0) found.emplace_back(e->d_name);
  closedir(d);
  if (found.empty()) return name;
  std::sort(found.begin(), found.end());
  return found.front();
}

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string native_path(const std::string& hostpath) {
  std::string p = hostpath;
  std::replace(p.begin(), p.end(), '\\', '/');
  std::string root;
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
    const std::string var = std::string("DOSDRIVE_") + letter;
    const char* mapped = std::getenv(var.c_str());
    if (!mapped || !*mapped) return std::string();
    root = mapped;
    p.erase(0, 2);
    if (!root.empty() && root.back() != '/') root += '/';
    if (!p.empty() && p[0] == '/') p.erase(0, 1);
  } else if (!p.empty() && p[0] == '/') {
    root = "/";
    p.erase(0, 1);
  }
  // A path that exists as written needs no matching, and one whose directory
  // does needs it for its last name only: the usual cases.
  if (!p.empty() && p.find("//") == std::string::npos) {
    const std::string whole = root + p;
    if (exists(whole)) return whole;
    const size_t cut = whole.rfind('/');
    const std::string last = cut == std::string::npos ? whole : whole.substr(cut + 1);
    if (cut != std::string::npos && !last.empty() && last != "." && last != ".." &&
        exists(whole.substr(0, cut + 1)))
      return whole.substr(0, cut + 1) + match_case(whole.substr(0, cut + 1), last);
  }
  // Walk the components, matching each that does not exist as written.
  std::string out = root;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    if (slash == std::string::npos) slash = p.size();
    std::string comp = p.substr(start, slash - start);
    if (!comp.empty()) {
      const std::string dir = out.empty() ? std::string() : out;
      std::string candidate = dir + comp;
      if (comp != "." && comp != ".." && !exists(candidate))
        candidate = dir + match_case(dir.empty() ? "." : dir, comp);
      out = candidate;
    }
    if (slash < p.size()) {
      if (out.empty() || out.back() != '/') out += '/';
    }
    start = slash + 1;
  }
  return out.empty() ? std::string(".") : out;
}

PathKind path_kind(const std::string& hostpath) {
  const std::string path = native_path(hostpath);
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return PathKind::kNone;
  return S_ISDIR(st.st_mode) ? PathKind::kDirectory : PathKind::kFile;
}

int open_file(const std::string& hostpath, OpenMode mode) {
  const std::string path = native_path(hostpath);
  if (path.empty()) return fail_with(ENOENT);
  // Without O_NONBLOCK, opening a FIFO would wait for a writer, for ever.
  const int flags = mode == kOpenReadOnly ? O_RDONLY : (O_RDWR | O_CREAT);
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return fail();
  const int refused = refusal_of(fd);
  if (refused) {
    ::close(fd);
    return fail_with(refused);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

long file_length(int handle) {
  struct stat st;
  if (fstat(handle, &st) != 0) return fail();
  return static_cast<long>(st.st_size);
}

int change_size(int handle, long length) {
  if (ftruncate(handle, length) != 0) return fail();
  return 0;
}

long seek_to(int handle, long offset) {
  const off_t r = lseek(handle, offset, SEEK_SET);
  if (r < 0) return fail();
  return static_cast<long>(r);
}

int read_file(int handle, void* buf, unsigned n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::read(handle, static_cast<char*>(buf) + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return fail();
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<int>(done);
}

int write_file(int handle, const void* buf, unsigned n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::write(handle, static_cast<const char*>(buf) + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return fail();
    }
    done += static_cast<size_t>(r);
  }
  return static_cast<int>(done);
}

int at_eof(int handle) {
  const off_t here = lseek(handle, 0, SEEK_CUR);
  struct stat st;
  if (here < 0 || fstat(handle, &st) != 0) return fail();
  return here >= st.st_size ? 1 : 0;
}

int close_file(int handle) {
  if (::close(handle) != 0) return fail();
  return 0;
}

void fail_oversized_writes() { signal(SIGXFSZ, SIG_IGN); }

// Goes through the terminal layer, which leaves the full screen first when it
// is running, so the report stays readable.
void report_error(const char* prefix) {
  console_error(std::string(prefix) + ": " + file_error_text() + "\n");
}

void set_file_error(int error) { last_error = error; }
const char* file_error_text() { return std::strerror(last_error ? last_error : EIO); }

const char* get_env(const char* name) { return std::getenv(name); }

std::string program_path(const char* argv0) {
  std::string p;
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    p.assign(buf, static_cast<size_t>(n));
  } else if (argv0) {
    p = argv0;
    if (p.find('/') != std::string::npos) {
      if (char* real = realpath(argv0, nullptr)) {
        p = real;
        std::free(real);
      }
    }
  }
  std::replace(p.begin(), p.end(), '/', '\\');
  return p;
}

}  // namespace platform
