// ptyrec: runs a program on a pseudo-terminal of its own and measures what it
// sends to the terminal and the processor time it takes, step by step.
//   ptyrec [-s COLSxROWS] [-o FILE] STEP... -- COMMAND [ARG...]
// Steps, in order:
//   quiet=MS   take the output until none has come for MS ms once it began
//              (its beginning waited for as long as only a hang takes, so a
//              slow start is not taken for silence; the program's end ends it);
//              report its bytes and when its first and last byte came (ms
//              since the start)
//   send=TEXT  write TEXT to the program's input (\e \r \n \t \\ \xHH escapes)
//   idle=MS    take the output for MS ms; report the processor time used
//   end        wait (up to 10 s) for the program to end; report its status
// FILE gets everything the program sent.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int master = -1;
pid_t child = -1;
FILE* record = nullptr;
const auto t_start = std::chrono::steady_clock::now();

long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               t_start)
      .count();
}

// Processor time of the child in microseconds (on-CPU time from the
// scheduler, finer than the clock ticks of /proc/PID/stat); -1 when it cannot
// be read.
long long cpu_us() {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/schedstat", static_cast<int>(child));
  FILE* f = std::fopen(path, "r");
  long long ns = -1;
  if (f) {
    if (std::fscanf(f, "%lld", &ns) != 1) ns = -1;
    std::fclose(f);
  }
  return ns < 0 ? -1 : ns / 1000;
}

struct Taken {
  long bytes = 0;
  long first = -1, last = -1;
};

// How long the first byte of a burst is waited for: only a hang takes longer.
constexpr long kHangMs = 60000;

// Reads output for up to `wait_ms` after each burst, the first waited for up
// to `first_ms` (quiet), or in all (`total`), recording it.
Taken take_output(int wait_ms, bool total, long first_ms = -1) {
  Taken t;
  const long until = now_ms() + wait_ms;
  for (;;) {
    const long left = total ? until - now_ms() : t.first < 0 && first_ms >= 0 ? first_ms : wait_ms;
    if (left <= 0) break;
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buf[4096];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    if (t.first < 0) t.first = now_ms();
    t.last = now_ms();
    t.bytes += n;
    if (record) std::fwrite(buf, 1, static_cast<size_t>(n), record);
  }
  return t;
}

std::string unescape(const char* s) {
  std::string out;
  for (; *s; ++s) {
    if (*s != '\\' || !s[1]) {
      out += *s;
      continue;
    }
    ++s;
    switch (*s) {
      case 'e': out += '\033'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'x': {
        char hex[3] = {s[1], s[1] ? s[2] : '\0', '\0'};
        out += static_cast<char>(std::strtol(hex, nullptr, 16));
        s += hex[1] ? 2 : 1;
        break;
      }
      default: out += *s;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  winsize ws{25, 80, 0, 0};
  std::vector<const char*> steps;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (!std::strcmp(argv[i], "-s") && i + 1 < argc) {
      unsigned cols = 80, rows = 25;
      std::sscanf(argv[++i], "%ux%u", &cols, &rows);
      ws.ws_col = static_cast<unsigned short>(cols);
      ws.ws_row = static_cast<unsigned short>(rows);
    } else if (!std::strcmp(argv[i], "-o") && i + 1 < argc) {
      record = std::fopen(argv[++i], "wb");
    } else {
      steps.push_back(argv[i]);
    }
  }
  if (i + 1 >= argc) {
    std::fputs("usage: ptyrec [-s COLSxROWS] [-o FILE] STEP... -- COMMAND [ARG...]\n", stderr);
    return 2;
  }
  child = forkpty(&master, nullptr, nullptr, &ws);
  if (child < 0) {
    std::perror("forkpty");
    return 2;
  }
  if (child == 0) {
    execvp(argv[i + 1], argv + i + 1);
    std::perror(argv[i + 1]);
    _exit(127);
  }
  int status = 0;
  for (const char* step : steps) {
    if (!std::strncmp(step, "quiet=", 6)) {
      const Taken t = take_output(std::atoi(step + 6), false, kHangMs);
      std::printf("quiet: %ld bytes, first at %ld ms, last at %ld ms\n", t.bytes, t.first, t.last);
    } else if (!std::strncmp(step, "send=", 5)) {
      const std::string text = unescape(step + 5);
      const ssize_t w = write(master, text.data(), text.size());
      std::printf("send: %zd bytes at %ld ms\n", w, now_ms());
    } else if (!std::strncmp(step, "idle=", 5)) {
      const int ms = std::atoi(step + 5);
      const long long cpu0 = cpu_us();
      const Taken t = take_output(ms, true);
      const long long cpu1 = cpu_us();
      // A processor time that cannot be read is no figure, never a zero.
      if (cpu0 < 0 || cpu1 < 0)
        std::printf("idle: %d ms, processor ? ms, %ld bytes\n", ms, t.bytes);
      else
        std::printf("idle: %d ms, processor %.3f ms, %ld bytes\n", ms, (cpu1 - cpu0) / 1000.0,
                    t.bytes);
    } else if (!std::strcmp(step, "end")) {
      // The output may end (the terminal closed) a little before the
      // program does: wait by the clock, not by the output.
      const long until = now_ms() + 10000;
      while (child > 0 && now_ms() < until) {
        if (take_output(10, false).bytes == 0) usleep(10000);
        if (waitpid(child, &status, WNOHANG) != child) continue;
        if (WIFEXITED(status))
          std::printf("end: exit %d\n", WEXITSTATUS(status));
        else
          std::printf("end: signal %d\n", WTERMSIG(status));
        child = -1;
      }
      if (child > 0) std::printf("end: still running after 10 s\n");
    } else {
      std::fprintf(stderr, "ptyrec: unknown step %s\n", step);
    }
    std::fflush(stdout);
  }
  if (child > 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  if (record) std::fclose(record);
  return 0;
}
