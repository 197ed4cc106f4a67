// Placeholder until the file layer lands.
#include "platform/files.h"

#include <cstdlib>

namespace dos {
std::string native_path(const std::string& hostpath) { return hostpath; }
int open_file(const std::string&, OpenMode) { return -1; }
long file_length(int) { return -1; }
int change_size(int, long) { return -1; }
long seek_to(int, long) { return -1; }
int read_file(int, void*, unsigned) { return -1; }
int write_file(int, const void*, unsigned) { return -1; }
int at_eof(int) { return -1; }
int close_file(int) { return -1; }
void report_error(const char*) {}
const char* get_env(const char* name) { return std::getenv(name); }
std::string program_path(const char* argv0) { return argv0 ? argv0 : ""; }
}  // namespace dos
