// Fixtures for the store's tests: scratch directories, file bytes, environment
// settings, the program run as a batch file runs it, the host configuration
// file, and "YAKO.CFG" as it must look after it was brought up to 4096 bytes.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace yako::test {

using Bytes = std::vector<uint8_t>;

// Where scratch directories are made: TMPDIR where every user may pass
// through it, as tests that drop to another user need to reach their files
// (a TMPDIR of mode 0700, a CI runner's say, would deny that user); else /tmp.
inline std::filesystem::path ScratchBase() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (std::filesystem::path p = base;; p = p.parent_path()) {
    struct stat st;
    if (stat(p.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) return "/tmp";
    if (p == p.parent_path()) return base;
  }
}

// A scratch directory, removed with everything in it at the end.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string tmpl = (ScratchBase() / "yakotest.XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path operator/(const std::string& rel) const { return path / rel; }
};

inline void WriteBytes(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline Bytes ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::filesystem::path& p) {
  const Bytes b = ReadBytes(p);
  return std::string(b.begin(), b.end());
}

// "" when equal, else where and how they differ first.
inline std::string FirstDifference(const Bytes& got, const Bytes& want) {
  if (got.size() != want.size())
    return "length " + std::to_string(got.size()) + ", expected " + std::to_string(want.size());
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return "byte " + std::to_string(i) + " is " + std::to_string(got[i]) + ", expected " +
             std::to_string(want[i]);
  return "";
}

// Sets (or, with nullopt, removes) an environment variable for one scope.
struct EnvSetting {
  std::string name;
  std::optional<std::string> saved;
  EnvSetting(const std::string& n, std::optional<std::string> value) : name(n) {
    if (const char* old = std::getenv(n.c_str())) saved = old;
    if (value)
      setenv(n.c_str(), value->c_str(), 1);
    else
      unsetenv(n.c_str());
  }
  ~EnvSetting() {
    if (saved)
      setenv(name.c_str(), saved->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

// Bytes that are never zero, so what the editor leaves alone is easy to tell
// from what it pads or writes.
inline Bytes Pattern(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 31 + 7) % 251 + 1);
  return b;
}

// --- The program run as the host's batch files run it ---------------------------

inline std::string ShellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct ProgramRun {
  int code;  // the exit code; -1 when a signal ended the program
  std::string out, err;
};

// How a run is set up besides its directory and arguments.
struct RunSetup {
  std::string limits;                // shell commands run first (ulimit -f ...)
  std::string wrapper;               // a command line that runs the program it is given
  std::optional<std::string> input;  // standard input; none: /dev/null
};

// Runs the editor in `cwd` with no terminal, its output to files in `scratch`.
inline ProgramRun RunYakoWith(const std::filesystem::path& cwd, const std::vector<std::string>& args,
                              const std::filesystem::path& scratch, const RunSetup& setup) {
  std::string in = "/dev/null";
  if (setup.input) {
    in = (scratch / "in").string();
    WriteBytes(in, Bytes(setup.input->begin(), setup.input->end()));
  }
  std::string cmd = setup.limits + " cd " + ShellQuoted(cwd.string()) + " && " + setup.wrapper + " " +
                    ShellQuoted(YAKO_BUILD_DIR "/yakocfg");
  for (const auto& a : args) cmd.append(" ").append(ShellQuoted(a));
  cmd.append(" <").append(ShellQuoted(in)).append(" >").append(ShellQuoted((scratch / "out").string()));
  cmd.append(" 2>").append(ShellQuoted((scratch / "err").string()));
  const int status = std::system(cmd.c_str());
  ProgramRun r{-1, ReadText(scratch / "out"), ReadText(scratch / "err")};
  if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
  return r;
}

// The same with input from /dev/null, under `wrapper` when there is one.
inline ProgramRun RunYako(const std::filesystem::path& cwd, const std::vector<std::string>& args,
                          const std::filesystem::path& scratch, const std::string& wrapper = "") {
  return RunYakoWith(cwd, args, scratch, {.limits = "", .wrapper = wrapper, .input = std::nullopt});
}

// --- "YAKO.CFG" as the lengthening leaves it --------------------------------

inline constexpr uint8_t kDefaultSwitches[20] = {0, 1, 1, 0, 1, 0, 0, 1, 1, 0,
                                                 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr uint8_t kDefaultRoomTypes[16] = {0, 0, 1, 2, 3, 4, 5, 6, 6, 0, 0, 0, 0, 0, 0, 0};

inline void PutDefaultAccess(Bytes& f, size_t at) {
  std::fill(f.begin() + at, f.begin() + at + 32, 0);
  f[at + 0] = 1;    // usedefault
  f[at + 3] = 255;  // maxlevel, low byte
}

inline void PutDefaultPublic(Bytes& f, size_t at) {
  static constexpr uint8_t kColors[8] = {10, 11, 14, 15, 7, 10, 13, 13};
  std::fill(f.begin() + at, f.begin() + at + 64, 0);
  for (int i = 0; i < 6; ++i) f[at + i] = 1;  // usedefault .. delete_empty
  f[at + 15] = 1;                             // review_method
  std::memcpy(&f[at + 16], kColors, sizeof kColors);
  f[at + 28] = f[at + 29] = f[at + 30] = 1;  // useaction, actioncomments, tearbar
  std::memcpy(&f[at + 31], "YAKOACT.SYS", 12);
}

inline void PutDefaultClub(Bytes& f, size_t at, int k) {
  static constexpr uint8_t kColors[7] = {15, 13, 12, 11, 10, 9, 15};
  std::fill(f.begin() + at, f.begin() + at + 64, 0);
  for (int i = 0; i < 6; ++i) f[at + i] = 1;
  std::memcpy(&f[at + 16], kColors, sizeof kColors);
  f[at + 26] = kDefaultRoomTypes[k];
}

// What a file of these bytes (nullopt: no file) holds after the lengthening,
// when the image had zeros in record 0 of every table.
inline Bytes Lengthened(const std::optional<Bytes>& old) {
  Bytes f(std::max<size_t>(old ? old->size() : 0, 640), 0);
  if (old) std::copy(old->begin(), old->end(), f.begin());
  if (!old || old->size() < 640) {
    std::memcpy(&f[523], kDefaultSwitches, sizeof kDefaultSwitches);
  }
  if (f.size() < 4096) {
    // The bytes up to 2048 kept, the tables past them at their defaults.
    Bytes whole(4096, 0);
    std::copy(f.begin(), f.begin() + static_cast<long>(std::min<size_t>(f.size(), 2048)), whole.begin());
    f.swap(whole);
    for (int k = 0; k < 32; ++k) PutDefaultAccess(f, 1024 + 32 * k);
    for (int k = 0; k < 16; ++k) PutDefaultPublic(f, 2048 + 64 * k);
    for (int k = 0; k < 16; ++k) PutDefaultClub(f, 3072 + 64 * k, k);
  }
  return f;
}

// --- "CONFIG.SL2" -----------------------------------------------------------

struct HostFile {
  std::string systemname = "Test Board";
  int node = 2;
  int maxnode = 6;
  std::string datapath = "DATA\\";
  uint8_t chart[12] = {7, 7, 15, 1, 7, 7, 14, 7, 11, 7, 9, 13};
  size_t size = 2200;
  int namelength = -1;  // the length bytes as stored; -1: the text's length
  int pathlength = -1;
};

inline Bytes HostBytes(const HostFile& h) {
  Bytes f(std::max<size_t>(h.size, 2200), 0);
  f[0] = static_cast<uint8_t>(h.namelength >= 0 ? h.namelength : int(h.systemname.size()));
  std::memcpy(&f[1], h.systemname.data(), h.systemname.size());
  f[57] = static_cast<uint8_t>(h.node);
  f[58] = static_cast<uint8_t>(h.node >> 8);
  f[59] = static_cast<uint8_t>(h.maxnode);
  f[60] = static_cast<uint8_t>(h.maxnode >> 8);
  f[155] = static_cast<uint8_t>(h.pathlength >= 0 ? h.pathlength : int(h.datapath.size()));
  std::memcpy(&f[156], h.datapath.data(), h.datapath.size());
  std::memcpy(&f[2146], h.chart, sizeof h.chart);
  f.resize(h.size);
  return f;
}

// A board: "CONFIG.SL2" naming the data directory DATA\ beside it, which
// exists and holds no "YAKO.CFG" yet.
inline void MakeBoard(const std::filesystem::path& board, int maxnode = HostFile{}.maxnode) {
  std::filesystem::create_directories(board / "DATA");
  HostFile h;
  h.maxnode = maxnode;
  WriteBytes(board / "CONFIG.SL2", HostBytes(h));
}

}  // namespace yako::test
