// The host's configuration, "CONFIG.SL2". The file belongs to the host and is
// only read: the system name (0-31), the node numbers (57-60), the data path
// (155-200) and the colour chart (2146-2157). Nothing else in it is touched.
#include "store/hostcfg.h"

#include <cstring>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace yako {

std::string environment;
configtype config;

namespace {

constexpr long kSystemNameOffset = 0;
constexpr long kNodeOffset = 57;
constexpr long kDataPathOffset = 155;
constexpr long kColorchartOffset = 2146;

const char kHostFileName[] = "CONFIG.SL2";

// Reads n bytes at offset; what the file does not hold stays as it was.
void read_at(int fd, long offset, void* data, unsigned n) {
  if (platform::seek_to(fd, offset) != offset) return;
  platform::read_file(fd, data, n);
}

// A length-prefixed text: the length byte at offset, then `count` bytes into
// a field of `size` bytes. A length byte larger than the field can hold is
// cut to the field, so the terminator stays inside it.
void read_text(int fd, long offset, char* field, unsigned size, unsigned count) {
  uint8_t length = 0;
  read_at(fd, offset, &length, 1);
  read_at(fd, offset + 1, field, count);
  field[length < size - 1 ? length : size - 1] = 0;
}

void read_host_file(int fd) {
  std::memset(&config, 0, sizeof config);
  read_text(fd, kSystemNameOffset, config.systemname, sizeof config.systemname, 31);
  uint8_t nodes[4] = {};
  read_at(fd, kNodeOffset, nodes, sizeof nodes);
  config.node = static_cast<int16_t>(GetLE16(nodes));
  config.maxnode = static_cast<int16_t>(GetLE16(nodes + 2));

  read_text(fd, kDataPathOffset, config.datapath, sizeof config.datapath, 45);
  read_at(fd, kColorchartOffset, config.Colorchart, sizeof config.Colorchart);
}

}  // namespace

int MakeEnvironment() {
  const char* value = platform::get_env("SLBBS");
  environment = value ? value : "";
  if (!environment.empty() && environment.back() != '\\') environment += '\\';
  return 1;
}

int getconfigdata(const std::string& dir) {
  const std::vector<std::string> names = HostConfigNames(dir);
  for (const std::string& name : names)
    if (ReadHostConfig(name)) return 1;
  platform::console_print("Error: cannot find CONFIG.SL2 file!\n\rFilespec = " + names.back() +
                     "  [Press ENTER]\n\r");
  platform::console_wait_key();
  return 0;
}

std::vector<std::string> HostConfigNames(const std::string& dir) {
  std::string name = dir;
  if (!name.empty() && name.back() != '\\') name += '\\';
  return {name + kHostFileName, environment + kHostFileName};
}

bool ReadHostConfig(const std::string& name) {
  const int fd = platform::open_file(name, platform::kOpenReadOnly);
  if (fd < 0) return false;
  read_host_file(fd);
  platform::close_file(fd);
  return true;
}

}  // namespace yako
