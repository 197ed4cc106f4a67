// Holds the save lock of a board for the tests, until it is killed:
//
//   holdlock DIR            as yakocfg takes it: slot 0 of DIR/YAKOCFG.LCK,
//                           with this process's line in it
//   holdlock -n DIR         a record lock of slot 0 of DIR/YAKOCFG.LCK
//                           (opened for writing) that writes no line, as
//                           another program could take it
//
// Prints "held" on standard output once the lock is held; ends with 1 when
// it cannot be taken.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/boardlock.h"
#include "platform/replace.h"

namespace {

// Slot 0 of the lock file, locked by this process without a line.
bool hold_without_line(const std::string& dir) {
  const int fd = ::open((dir + "/YAKOCFG.LCK").c_str(), O_RDWR | O_CLOEXEC);
  struct flock range{};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 128;
  return fd >= 0 && fcntl(fd, F_SETLKW, &range) == 0;
}

bool hold_as_a_save(const std::string& dir) {
  static platform::Folder folder;
  static platform::SaveLock lock;
  return platform::open_folder(dir + "/YAKO.CFG", folder) &&
         platform::take_save_lock(folder, nullptr, lock, platform::Waiting{}) == platform::Locking::kLocked;
}

}  // namespace

int main(int argc, char** argv) {
  const bool no_line = argc == 3 && std::strcmp(argv[1], "-n") == 0;
  if (argc != 2 && !no_line) {
    std::fprintf(stderr, "usage: holdlock [-n] DIR\n");
    return 2;
  }
  const std::string dir = argv[argc - 1];
  if (!(no_line ? hold_without_line(dir) : hold_as_a_save(dir))) {
    std::perror("holdlock");
    return 1;
  }
  if (std::printf("held\n") < 0 || std::fflush(stdout) != 0) return 1;
  for (;;) pause();
}
