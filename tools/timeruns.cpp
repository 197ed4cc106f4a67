// timeruns: runs commands side by side, round after round, and prints each
// one's median time and memory, for the bench's comparisons.
//   timeruns ROUNDS SPECFILE
// Each line of SPECFILE is a command, its fields split by tabs:
//   NAME  MODE  PROGRAM  ARG...
// MODE is one of
//   run       standard input from /dev/null, output thrown away; the time is
//             from the start to the end of the process, the memory its peak
//   in=FILE   the same with standard input from FILE
//   pty       on a terminal of its own (80x25): the time from the start to
//             the last byte of its first frame (no output for 150 ms after
//             it), that frame's bytes and the memory it holds then
//   pty:KEYS  the same, then KEYS sent (\e escapes) and the bytes of the
//             answer counted
// A pty command is ended by SIGTERM after it is measured. Each output line:
//   NAME MICROSECONDS KIB [FRAME_BYTES [KEY_BYTES]]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Command {
  std::string name, mode;
  std::vector<std::string> argv;
  std::vector<long> us, kib, frame, answer;
};

long now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

[[noreturn]] void exec(const Command& c) {
  std::vector<char*> argv;
  for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

void run_plain(Command& c) {
  const std::string input = c.mode.rfind("in=", 0) == 0 ? c.mode.substr(3) : "/dev/null";
  const long t0 = now_us();
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(input.c_str(), O_RDONLY), out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    exec(c);
  }
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  c.us.push_back(now_us() - t0);
  c.kib.push_back(use.ru_maxrss);
}

std::string unescaped(const std::string& text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k)
    if (text[k] == '\\' && k + 1 < text.size() && text[k + 1] == 'e') {
      out += '\033';
      ++k;
    } else {
      out += text[k];
    }
  return out;
}

// The output until none has come for `quiet_ms`: its bytes and when the last came.
long take(int fd, int quiet_ms, long& last_us) {
  long bytes = 0;
  char buf[65536];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, quiet_ms) <= 0) return bytes;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return bytes;
    bytes += n;
    last_us = now_us();
  }
}

long resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

void run_pty(Command& c) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const long t0 = now_us();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) exec(c);
  long last = t0;
  c.frame.push_back(take(master, 150, last));
  c.us.push_back(last - t0);
  c.kib.push_back(resident_kib(pid));
  if (c.mode.size() > 4) {
    const std::string keys = unescaped(c.mode.substr(4));
    if (write(master, keys.data(), keys.size()) < 0) std::perror("write");
    long ignored = 0;
    c.answer.push_back(take(master, 150, ignored));
  }
  kill(pid, SIGTERM);
  long ignored = 0;
  take(master, 50, ignored);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
}

long median(std::vector<long> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[(v.size() - 1) / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: timeruns ROUNDS SPECFILE\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  std::ifstream spec(argv[2]);
  std::vector<Command> commands;
  std::string line;
  while (std::getline(spec, line)) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    if (fields.size() < 3) continue;
    Command c;
    c.name = fields[0];
    c.mode = fields[1];
    c.argv.assign(fields.begin() + 2, fields.end());
    commands.push_back(c);
  }
  signal(SIGPIPE, SIG_IGN);
  for (int round = 0; round < rounds; ++round)
    for (Command& c : commands) c.mode.rfind("pty", 0) == 0 ? run_pty(c) : run_plain(c);
  for (const Command& c : commands) {
    std::printf("%s %ld %ld", c.name.c_str(), median(c.us), median(c.kib));
    if (!c.frame.empty()) std::printf(" %ld", median(c.frame));
    if (!c.answer.empty()) std::printf(" %ld", median(c.answer));
    std::printf("\n");
  }
  return 0;
}
