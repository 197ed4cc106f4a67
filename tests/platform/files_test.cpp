// Host paths and files by handle.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/store/storefix.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using yako::test::Bytes;
using yako::test::EnvSetting;
using yako::test::ReadBytes;
using yako::test::TempDir;
using yako::test::WriteBytes;

// Checks how DOS-style names become native paths and how files opened by those names behave
// through their handles, including the error text left by failures. The fixture maps drive X: to a
// fresh temporary directory through an environment variable, so names go in as host paths while
// results are checked straight on disk with std::filesystem. Failing calls return -1 and leave
// their reason for report_error, which Report captures; it therefore has to run right after the
// failure it is to describe.
class FilesTest : public ::testing::Test {
 protected:
  std::string X() const { return dir.path.string(); }
  std::string Report() {
    testing::internal::CaptureStderr();
    report_error("Error");
    return testing::internal::GetCapturedStderr();
  }

  // Must be declared before drive, whose initialiser uses its path: members are built in the order
  // of declaration.
  TempDir dir;
  EnvSetting drive{"DOSDRIVE_X", dir.path.string()};
  // Removes any mapping inherited from the environment, so that Q: is an unmapped drive wherever
  // the tests run.
  EnvSetting unmapped{"DOSDRIVE_Q", std::nullopt};
};

TEST_F(FilesTest, HostPathsToNativePaths) {
  EnvSetting slash("DOSDRIVE_Y", dir.path.string() + "/");
  EnvSetting empty("DOSDRIVE_E", std::string());
  struct Case {
    std::string host, native;
  };
  // The temporary directory is empty here, so the names on X: and Y: find no match and come out as
  // written, with just the drive and the separators changed. X:REL.TXT, with no backslash after
  // the colon, still resolves from the mapped directory.
  const Case cases[] = {
      {"X:\\A\\B.TXT", X() + "/A/B.TXT"},
      {"x:\\a\\b.txt", X() + "/a/b.txt"},  // drive letter in either case
      {"X:REL.TXT", X() + "/REL.TXT"},
      {"X:\\", X() + "/"},
      {"Y:\\A", X() + "/A"},  // a mapping with its own trailing slash
      {"DATA\\YAKO.CFG", "DATA/YAKO.CFG"},
      {".\\CONFIG.SL2", "./CONFIG.SL2"},
      {"CONFIG.SL2", "CONFIG.SL2"},
      {"/usr/share", "/usr/share"},
      {"\\usr\\share", "/usr/share"},
      {"Q:\\A", ""},  // unmapped drive
      {"E:\\A", ""},  // mapped to nothing
  };
  for (const Case& c : cases) EXPECT_EQ(native_path(c.host), c.native) << c.host;
}

TEST_F(FilesTest, ExistingNamesMatchWithoutRegardToCase) {
  fs::create_directories(dir / "Data" / "Sub");
  WriteBytes(dir / "Data" / "Yako.Cfg", Bytes{1});
  // Two names that differ in case alone, which needs a case-sensitive file system. They make the
  // choice between several matches visible.
  fs::create_directory(dir / "ab");
  fs::create_directory(dir / "AB");
  struct Case {
    std::string host, native;
  };
  // Parts of a path are matched one after another: DATA finds Data even though NEW.CFG does not
  // exist, and below the missing NODIR the rest stays as written. For aB neither directory matches
  // exactly, and AB wins because 'A' (65) sorts before 'a' (97).
  const Case cases[] = {
      {"X:\\DATA\\YAKO.CFG", X() + "/Data/Yako.Cfg"},
      {"X:\\data\\sub\\", X() + "/Data/Sub/"},
      {"X:\\DATA\\NEW.CFG", X() + "/Data/NEW.CFG"},  // a new name stays as written
      {"X:\\NODIR\\YAKO.CFG", X() + "/NODIR/YAKO.CFG"},
      {"X:\\ab", X() + "/ab"},  // as written when it exists
      {"X:\\aB", X() + "/AB"},  // else the first in name order
  };
  for (const Case& c : cases) EXPECT_EQ(native_path(c.host), c.native) << c.host;
}

TEST_F(FilesTest, CreatedFileIsNamedAsWrittenInTheMatchedDirectory) {
  fs::create_directory(dir / "data");
  const int fd = open_file("X:\\DATA\\New.Cfg", kOpenReadWriteCreate);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(write_file(fd, "abc", 3), 3);
  EXPECT_EQ(close_file(fd), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "data")) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"New.Cfg"});
  // Had the directory part been taken as written, the open would have failed or a second directory
  // beside "data" would have appeared.
  EXPECT_FALSE(fs::exists(dir / "DATA"));
  struct stat st;
  ASSERT_EQ(stat((dir / "data" / "New.Cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & (S_IRUSR | S_IWUSR), static_cast<mode_t>(S_IRUSR | S_IWUSR));

  // Opened again under another case, it is the same file.
  const int again = open_file("x:\\data\\NEW.CFG", kOpenReadWriteCreate);
  ASSERT_GE(again, 0);
  // The three bytes written earlier are still there: the create mode makes a missing file but does
  // not empty one that exists.
  EXPECT_EQ(file_length(again), 3);
  close_file(again);
}

TEST_F(FilesTest, HandleCalls) {
  const int fd = open_file("X:\\F.BIN", kOpenReadWriteCreate);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(file_length(fd), 0);
  EXPECT_EQ(at_eof(fd), 1);
  // Growing the file fills it with zeros; bytes 88 and 89 of that filling are read back further
  // down.
  EXPECT_EQ(change_size(fd, 100), 0);
  EXPECT_EQ(file_length(fd), 100);
  EXPECT_EQ(seek_to(fd, 90), 90);
  EXPECT_EQ(at_eof(fd), 0);
  EXPECT_EQ(write_file(fd, "0123456789", 10), 10);
  EXPECT_EQ(at_eof(fd), 1);
  // The digits stand at 90 to 99, so the cut at 95 leaves '0' to '4'. Growing again to 98 must
  // give three zeros at 95 to 97 and not bring back the old digits.
  EXPECT_EQ(change_size(fd, 95), 0);  // cut
  EXPECT_EQ(change_size(fd, 98), 0);  // padded with zeros
  uint8_t buf[20];
  std::memset(buf, 0xAA, sizeof buf);
  EXPECT_EQ(seek_to(fd, 88), 88);
  // Only bytes 88 to 97 remain before the end, so 10 of the 20 requested arrive. The 0xAA filling
  // shows that the buffer beyond them is untouched.
  EXPECT_EQ(read_file(fd, buf, 20), 10);  // short at the end
  const uint8_t want[10] = {0, 0, '0', '1', '2', '3', '4', 0, 0, 0};
  EXPECT_EQ(std::memcmp(buf, want, 10), 0);
  EXPECT_EQ(buf[10], 0xAA);
  // Seeking past the end does not grow the file by itself, as the final size of 98 confirms.
  EXPECT_EQ(seek_to(fd, 200), 200);  // past the end is allowed
  EXPECT_EQ(read_file(fd, buf, 4), 0);
  EXPECT_EQ(close_file(fd), 0);
  EXPECT_EQ(fs::file_size(dir / "F.BIN"), 98u);
}

TEST_F(FilesTest, ReadOnlyOpenNeitherCreatesNorWrites) {
  EXPECT_EQ(open_file("X:\\MISSING.SL2", kOpenReadOnly), -1);
  EXPECT_FALSE(fs::exists(dir / "MISSING.SL2"));
  EXPECT_EQ(Report(), "Error: No such file or directory\n");

  WriteBytes(dir / "CONFIG.SL2", Bytes{1, 2, 3});
  const int fd = open_file("X:\\config.sl2", kOpenReadOnly);
  ASSERT_GE(fd, 0);
  uint8_t b[3];
  EXPECT_EQ(read_file(fd, b, 3), 3);
  EXPECT_EQ(b[2], 3);
  // Back at the first byte, a write that got through would alter the contents compared at the end.
  EXPECT_EQ(seek_to(fd, 0), 0);
  EXPECT_EQ(write_file(fd, "xyz", 3), -1);
  EXPECT_EQ(Report(), "Error: Bad file descriptor\n");
  EXPECT_EQ(change_size(fd, 0), -1);
  EXPECT_EQ(close_file(fd), 0);
  EXPECT_EQ(ReadBytes(dir / "CONFIG.SL2"), (Bytes{1, 2, 3}));
}

TEST_F(FilesTest, FailedOpensKeepTheirErrorForTheReport) {
  WriteBytes(dir / "AFILE", Bytes{1});
  fs::create_directory(dir / "ADIR");
  struct Case {
    std::string host;
    OpenMode mode;
    const char* report;
  };
  // An unmapped drive reports the same as a missing directory. The read-only cases on a directory
  // matter because POSIX lets a plain read-only open of a directory succeed, so the refusal has to
  // come from open_file itself.
  const Case cases[] = {
      {"X:\\NODIR\\YAKO.CFG", kOpenReadWriteCreate, "Error: No such file or directory\n"},
      {"Q:\\YAKO.CFG", kOpenReadWriteCreate, "Error: No such file or directory\n"},
      {"X:\\AFILE\\YAKO.CFG", kOpenReadWriteCreate, "Error: Not a directory\n"},
      {"X:\\ADIR", kOpenReadWriteCreate, "Error: Is a directory\n"},
      {"X:\\ADIR", kOpenReadOnly, "Error: Is a directory\n"},
      {"X:\\", kOpenReadOnly, "Error: Is a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(open_file(c.host, c.mode), -1);
    EXPECT_EQ(Report(), c.report);
  }
  // The create mode makes files but not the directories leading to them.
  EXPECT_FALSE(fs::exists(dir / "NODIR"));
  EXPECT_EQ(file_length(-1), -1);
  EXPECT_EQ(Report(), "Error: Bad file descriptor\n");
}

// Whether open_file refuses `host` in `mode` at once: tried in a child
// process, which an alarm ends after a minute (only a wait for ever takes
// that long) should the open wait.
bool RefusedAtOnce(const std::string& host, OpenMode mode) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(60);
    _exit(open_file(host, mode) == -1 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A FIFO would keep an open waiting for a writer, and neither it nor a
// device can be read and written by position.
TEST_F(FilesTest, WhatIsNoRegularFileIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo((dir / "PIPE").c_str(), 0644), 0);
  for (const char* host : {"X:\\PIPE", "X:\\pipe", "/dev/null"})
    for (const OpenMode mode : {kOpenReadOnly, kOpenReadWriteCreate}) {
      SCOPED_TRACE(testing::Message() << host << (mode == kOpenReadOnly ? " read-only" : " read-write"));
      // Has to come before the open in this process, which would hang the whole run if it waited;
      // the assertion leaves the test first.
      ASSERT_TRUE(RefusedAtOnce(host, mode));
      EXPECT_EQ(open_file(host, mode), -1);
      EXPECT_EQ(Report(), "Error: Invalid argument\n");
    }
  // Opening with the create mode must not have replaced the FIFO with a regular file.
  EXPECT_TRUE(fs::is_fifo(dir / "PIPE"));
}

// The handle of a regular file waits for its reads and writes as usual.
TEST_F(FilesTest, HandlesOfRegularFilesBlock) {
  WriteBytes(dir / "CONFIG.SL2", Bytes{1});
  for (const OpenMode mode : {kOpenReadOnly, kOpenReadWriteCreate}) {
    const int fd = open_file("X:\\CONFIG.SL2", mode);
    ASSERT_GE(fd, 0);
    // O_NONBLOCK is what lets an open of a FIFO return without a writer; if the open used it, it
    // must be cleared before the handle is passed on.
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(close_file(fd), 0);
  }
}

TEST_F(FilesTest, EnvironmentAndProgramPath) {
  EnvSetting v("YAKO_TEST_VALUE", std::string("C:\\SL"));
  ASSERT_NE(get_env("YAKO_TEST_VALUE"), nullptr);
  EXPECT_STREQ(get_env("YAKO_TEST_VALUE"), "C:\\SL");
  EnvSetting gone("YAKO_TEST_VALUE", std::nullopt);
  EXPECT_EQ(get_env("YAKO_TEST_VALUE"), nullptr);

  // The running executable, whatever argument 0 says, in host form.
  const std::string p = program_path("elsewhere/NAME.EXE");
  // On Linux this link names the running executable, so the expected value does not depend on
  // where the tests were built or started.
  std::string want = fs::canonical("/proc/self/exe").string();
  std::replace(want.begin(), want.end(), '/', '\\');
  EXPECT_EQ(p, want);
  EXPECT_EQ(p.find('/'), std::string::npos);
}

}  // namespace
}  // namespace platform
