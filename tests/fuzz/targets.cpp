// The three readers under arbitrary bytes, each input written to a scratch
// directory kept in memory where the system has one, removed at exit.
#include "tests/fuzz/targets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "console/help.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/mousedrv.h"
#include "platform/scripted.h"
#include "store/hostcfg.h"
#include "store/image.h"
#include "store/session.h"
#include "store/save.h"

namespace yako::fuzz {

namespace {

char scratch_dir[64];  // empty until made

void remove_scratch() {
  std::error_code ignored;
  if (scratch_dir[0]) std::filesystem::remove_all(scratch_dir, ignored);
  scratch_dir[0] = 0;
}

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "property failed: %s\n", what);
    remove_scratch();
    std::abort();
  }
}

// A memory-backed directory when there is one, so that an input costs no disk.
const char* scratch_parent() {
  struct stat st;
  const bool shm = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0;
  return shm ? "/dev/shm" : "/tmp";
}

// One scratch directory for the whole process.
std::string scratch() {
  if (!scratch_dir[0]) {
    std::snprintf(scratch_dir, sizeof scratch_dir, "%s/yakofuzz.XXXXXX", scratch_parent());
    check(mkdtemp(scratch_dir) != nullptr, "scratch directory");
    std::atexit(remove_scratch);
  }
  return scratch_dir;
}

std::string host_form(const std::string& native) {
  std::string h = native;
  for (char& c : h)
    if (c == '/') c = '\\';
  return h;
}

void write_whole(const std::string& path, const uint8_t* data, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  check(fd >= 0, "create fixture");
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    check(n > 0, "write fixture");
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

std::vector<uint8_t> read_whole(const std::string& path) {
  std::vector<uint8_t> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  check(f != nullptr, "open result");
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return out;
}

struct Range {
  long start, length;
};
// The parts of YAKO.CFG the editor never reads or writes.
constexpr Range kUnused[] = {{230, 282}, {514, 9}, {543, 32}, {589, 435}};

}  // namespace

int HostConfig(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const std::string dir = scratch() + "/host";
  mkdir(dir.c_str(), 0755);
  write_whole(dir + "/CONFIG.SL2", data, size);
  std::memset(&config, 0x5A, sizeof config);
  environment.clear();
  check(getconfigdata(host_form(dir)) == 1, "CONFIG.SL2 is found");
  check(std::memchr(config.systemname, 0, sizeof config.systemname) != nullptr, "system name ends");
  check(std::memchr(config.datapath, 0, sizeof config.datapath) != nullptr, "data path ends");
  // What the file holds at the fixed offsets, and zeros where it is short.
  auto byte = [&](size_t i) -> uint8_t { return i < size ? data[i] : 0; };
  for (int i = 0; i < 12; ++i) check(config.Colorchart[i] == byte(2146 + static_cast<size_t>(i)), "colour chart");
  check(config.maxnode == static_cast<int16_t>(byte(59) | (byte(60) << 8)), "highest node");
  // The length byte counts, cut to the field; the text may hold zeros of its own.
  const size_t pathlen = std::min<size_t>(byte(155), 45);
  for (size_t i = 0; i < pathlen; ++i) check(config.datapath[i] == static_cast<char>(byte(156 + i)), "data path");
  check(config.datapath[pathlen] == 0, "data path ends at its length");
  const size_t namelen = std::min<size_t>(byte(0), 30);
  for (size_t i = 0; i < namelen; ++i) check(config.systemname[i] == static_cast<char>(byte(1 + i)), "system name");
  check(config.systemname[namelen] == 0, "system name ends at its length");
  return 0;
}

int CfgFile(const uint8_t* data, size_t size) {
  if (size > 6000) return 0;
  const std::string dir = scratch() + "/data";
  mkdir(dir.c_str(), 0755);
  const std::string file = dir + "/YAKO.CFG";
  // The first two bytes, when there are any, choose the host's highest node.
  std::memset(&config, 0, sizeof config);
  std::snprintf(config.datapath, sizeof config.datapath, "%s", (host_form(dir) + "\\").c_str());
  config.maxnode = size >= 2 ? static_cast<int16_t>(data[0] | (data[1] << 8)) : 3;
  if (size == 1 && data[0] == 0xFF) {
    ::unlink(file.c_str());  // no file at all
    size = 0;
  } else {
    write_whole(file, data, size);
  }
  // The reader is under test, not the backups: no earlier versions kept.
  SaveSettings none;
  none.backups = 0;
  ResetSession();
  StartUp start = ReadCfgIn(none);
  check(start.read, "read");
  check(SaveSucceeded(WriteCfgOut(none, start)), "write");
  const std::vector<uint8_t> first = read_whole(file);
  if (size >= 4096) {
    check(first.size() == size, "a long file keeps its length");
    check(std::memcmp(first.data() + 4096, data + 4096, size - 4096) == 0, "bytes past 4095 stay");
  } else {
    check(first.size() == 4096, "a short file becomes 4096 bytes");
  }
  for (const Range& r : kUnused)
    for (long i = r.start; i < r.start + r.length; ++i) {
      const uint8_t was = static_cast<size_t>(i) < size ? data[i] : 0;
      check(first[static_cast<size_t>(i)] == was, "unused ranges stay as they were");
    }
  ResetSession();
  start = ReadCfgIn(none);
  check(start.read, "second read");
  check(SaveSucceeded(WriteCfgOut(none, start)), "second write");
  check(read_whole(file) == first, "a second round trip changes nothing");
  return 0;
}

namespace {

constexpr int kCells = platform::kScreenCols * platform::kScreenRows;
// The screen the help opens over: something in every cell, each in a colour
// of its own (two bytes a cell, as gettext gives them).
struct BusyScreen {
  uint8_t bytes[2 * kCells];
  uint8_t last_attr;  // the colour the last cell was written in
};

const BusyScreen& busy_screen() {
  static const BusyScreen screen = [] {
    BusyScreen s{};
    for (int row = 1; row <= platform::kScreenRows; ++row)
      for (int col = 1; col <= platform::kScreenCols; ++col) {
        uint8_t* cell = s.bytes + 2 * ((row - 1) * platform::kScreenCols + col - 1);
        s.last_attr = static_cast<uint8_t>((row * 7 + col) & 0x7F);
        const bool last = row == platform::kScreenRows && col == platform::kScreenCols;
        cell[0] = last ? ' ' : static_cast<uint8_t>('!' + (row + col) % 90);  // writing there would scroll
        cell[1] = last ? 0x07 : s.last_attr;
      }
    return s;
  }();
  return screen;
}

}  // namespace

int HelpFile(const uint8_t* data, size_t size) {
  if (size < 1 || size > 20000) return 0;
  const uint8_t entry = data[0];
  const std::string dir = scratch() + "/help";
  mkdir(dir.c_str(), 0755);
  write_whole(dir + "/VOVEVID.ORE", data + 1, size - 1);
  YCHelpPath = host_form(dir) + "\\";

  platform::ScriptedBackend input;
  platform::reset_console();
  platform::reset_keyboard();
  platform::reset_mouse_driver();
  platform::set_backend(&input);
  // The busy screen, and a window of its own.
  const BusyScreen& before = busy_screen();
  platform::puttext(1, 1, platform::kScreenCols, platform::kScreenRows, before.bytes);
  platform::textattr(before.last_attr);
  platform::window(1, 1, 80, 24);
  platform::gotoxy(5, 7);
  input.keys("\x1b[A");  // an arrow key closes the pop-up
  HelpMe(entry);
  uint8_t now[2 * kCells];
  platform::gettext(1, 1, platform::kScreenCols, platform::kScreenRows, now);
  check(std::memcmp(now, before.bytes, sizeof now) == 0, "the screen comes back whole");
  platform::text_info ti;
  platform::gettextinfo(&ti);
  check(ti.winleft == 1 && ti.wintop == 1 && ti.winright == 80 && ti.winbottom == 24,
        "the window comes back");
  check(!platform::kbhit() || platform::input_gone(), "nothing of the closing key is left");
  platform::set_backend(nullptr);
  return 0;
}

}  // namespace yako::fuzz
