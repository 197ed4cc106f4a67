// mkdemo DIR: makes a demo board in DIR to try the editor on, a host
// configuration "CONFIG.SL2" whose data path is the DATA directory beside it.
// An existing board is never overwritten, so changes made to it stay.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

constexpr size_t kHostFileSize = 2158;  // up to the end of the colour chart

void put_text(std::vector<uint8_t>& file, size_t offset, const char* text) {
  const size_t n = std::strlen(text);
  file[offset] = static_cast<uint8_t>(n);
  std::memcpy(file.data() + offset + 1, text, n);
}

void put16(std::vector<uint8_t>& file, size_t offset, int v) {
  file[offset] = static_cast<uint8_t>(v & 0xFF);
  file[offset + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

std::vector<uint8_t> demo_host_config() {
  std::vector<uint8_t> file(kHostFileSize, 0);
  put_text(file, 0, "Demo Parlorama BBS");
  put16(file, 57, 1);  // node
  put16(file, 59, 4);  // highest node
  put_text(file, 155, "DATA\\");
  // The colour chart. Entries the editor uses: 1 normal text (light grey),
  // 2 on 3 the highlight (white on blue), 6 titles (yellow), 8 the main menu
  // title (light cyan), 10 its version line (light blue), 11 the option
  // letters (light magenta); the rest light grey.
  const uint8_t chart[12] = {7, 7, 15, 1, 7, 7, 14, 7, 11, 7, 9, 13};
  std::memcpy(file.data() + 2146, chart, sizeof chart);
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  // A directory is never named like an option: "--help" asks for this line.
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: mkdemo DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::filesystem::path host = dir / "CONFIG.SL2";
  std::error_code ec;
  std::filesystem::create_directories(dir / "DATA", ec);
  if (ec) {
    std::fprintf(stderr, "mkdemo: cannot make %s: %s\n", (dir / "DATA").c_str(),
                 ec.message().c_str());
    return 1;
  }
  if (std::filesystem::exists(host)) {
    std::printf("mkdemo: %s already holds a board; left as it is\n", dir.c_str());
    return 0;
  }
  const std::vector<uint8_t> file = demo_host_config();
  std::ofstream out(host, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "mkdemo: cannot write %s\n", host.c_str());
    return 1;
  }
  std::printf("mkdemo: demo board made in %s\n", dir.c_str());
  return 0;
}
