// Writing "YAKO.CFG" as a whole.
#include "store/save.h"

#include "platform/files.h"
#include "store/image.h"

namespace yako {

int backupcount = 5;

namespace {

bool write_all(int fd, const std::vector<uint8_t>& bytes) {
  return dos::seek_to(fd, 0) == 0 &&
         dos::write_file(fd, bytes.data(), static_cast<unsigned>(bytes.size())) ==
             static_cast<int>(bytes.size()) &&
         dos::change_size(fd, static_cast<long>(bytes.size())) == 0;
}

}  // namespace

bool ReadCfgBytes(const std::string& name, std::vector<uint8_t>& bytes) {
  const int fd = dos::open_file(name, dos::kOpenReadOnly);
  if (fd < 0) return false;
  const long length = dos::file_length(fd);
  bool ok = length >= 0;
  if (ok) {
    bytes.assign(static_cast<size_t>(length), 0);
    ok = dos::read_file(fd, bytes.data(), static_cast<unsigned>(length)) == length;
  }
  dos::close_file(fd);
  return ok;
}

bool SaveCfgBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  const int fd = dos::open_file(name, dos::kOpenReadWriteCreate);
  bool ok = fd >= 0 && write_all(fd, bytes);
  if (fd >= 0 && dos::close_file(fd) != 0) ok = false;
  if (!ok) ReportCfgFailure(name);
  return ok;
}

}  // namespace yako
