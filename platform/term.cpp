// The terminal backend: the screen model shown through ncursesw
// (platform/term_screen.cpp), the terminal's bytes read straight from
// standard input for the keyboard decoder, signals turned into events of the
// input wait through a pipe.
#include "platform/term.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/keyboard.h"
#include "platform/term_look.h"
#include "platform/term_probe.h"
#include "platform/term_screen.h"
#include "platform/textcodec.h"

namespace platform {

namespace {

// What the signal handlers write into the pipe.
enum : char {
  kSigLeave = 'L',    // hang-up, termination, interrupt: the operator has gone
  kSigResize = 'W',
  kSigStop = 'Z',
  kSigContinue = 'C',
};

struct Terminal {
  bool handlers = false;    // the leaving signals and the pipe are set up
  int wake[2] = {-1, -1};   // the signal pipe: read end, write end
  bool started = false;     // the first full screen was asked for
  bool ended = false;       // end_screen gave the terminal back for good
  bool have_modes = false;  // line modes of the terminal before the full screen
  termios modes{};
  bool fatal_handlers = false;  // the signals that end the program are caught
  struct sigaction fatal_before[32] = {};
  // A wait for one key on the normal terminal has its keys raw: the modes
  // from before it, for a signal to put back.
  volatile sig_atomic_t raw_wait = 0;
  termios raw_before{};
  termios raw_modes{};
  int watch = -1;               // a descriptor a key wait also ends on, when readable
  bool end_registered = false;  // end_screen runs at exit
  Backend* backend = nullptr;   // the terminal backend, once made
  TerminalSwitches switches;    // from the command line
};

Terminal tty;

void on_signal(int sig) {
  const int saved = errno;
  char code = kSigLeave;
  if (sig == SIGWINCH) code = kSigResize;
  if (sig == SIGTSTP) code = kSigStop;
  if (sig == SIGCONT) code = kSigContinue;
  if (tty.wake[1] >= 0) {
    const ssize_t w = ::write(tty.wake[1], &code, 1);
    (void)w;  // a full pipe has news waiting already
  }
  errno = saved;
}

// A signal that ends the program: the terminal is given back before the
// signal takes its course (the handler that was there before, or the default).
void on_fatal(int sig) {
  if (tty.raw_wait) tcsetattr(0, TCSANOW, &tty.raw_before);
  if (term::screen_open()) {
    if (tty.have_modes) tcsetattr(0, TCSANOW, &tty.modes);
    const std::string& restore = term::emergency_restore();
    const ssize_t w = ::write(1, restore.data(), restore.size());
    (void)w;
  }
  sigaction(sig, &tty.fatal_before[sig], nullptr);
  raise(sig);
}

void catch_signal(int sig, bool respect_ignored) {
  struct sigaction before{};
  sigaction(sig, nullptr, &before);
  if (respect_ignored && before.sa_handler == SIG_IGN) return;  // started under nohup and the like
  struct sigaction sa{};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, nullptr);
}

void set_up_signals() {
  if (tty.handlers) return;
  if (pipe(tty.wake) != 0) {
    tty.wake[0] = tty.wake[1] = -1;
    return;
  }
  for (int fd : tty.wake) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  tty.handlers = true;
  catch_signal(SIGHUP, true);
  catch_signal(SIGTERM, true);
  catch_signal(SIGINT, true);
  catch_signal(SIGTSTP, true);
  catch_signal(SIGWINCH, false);
  catch_signal(SIGCONT, false);
}

// Every other signal whose default is to end the program: faults, and the
// ones only sent from outside (kill -USR1, an alarm, a pipe, a limit).
void set_up_fatal_signals() {
  if (tty.fatal_handlers) return;
  tty.fatal_handlers = true;
  static const int kFatal[] = {
      SIGSEGV, SIGBUS,  SIGFPE,    SIGILL,  SIGABRT, SIGQUIT, SIGTRAP, SIGSYS,  SIGUSR1, SIGUSR2,
      SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE,
#ifdef SIGPOLL
      SIGPOLL,
#endif
#ifdef SIGPWR
      SIGPWR,
#endif
#ifdef SIGSTKFLT
      SIGSTKFLT,
#endif
  };
  for (int sig : kFatal) {
    struct sigaction before{};
    sigaction(sig, nullptr, &before);
    if (before.sa_handler == SIG_IGN) continue;  // ignored by whoever started the program
    struct sigaction sa{};
    sa.sa_handler = on_fatal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_NODEFER | SA_RESETHAND;
    sigaction(sig, &sa, &tty.fatal_before[sig]);
  }
}

// The terminal's line modes as they were before the program changed them.
void put_modes_back() {
  if (tty.have_modes) tcsetattr(0, TCSANOW, &tty.modes);
}

// Stopped from outside (kill -TSTP): the terminal is given back while the
// program is stopped and taken over again when it continues.
void stop_here() {
  const bool was_open = term::screen_open();
  if (was_open) term::close_screen();
  put_modes_back();
  if (tty.raw_wait) tcsetattr(0, TCSANOW, &tty.raw_before);
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  catch_signal(SIGTSTP, false);
  if (tty.raw_wait) tcsetattr(0, TCSANOW, &tty.raw_modes);
  if (was_open) term::resume_screen();
}

// What the signals that came in mean for the wait.
enum class News { kNone, kLeave, kRedrawn };

News take_signals() {
  News news = News::kNone;
  char codes[64];
  ssize_t n;
  while ((n = ::read(tty.wake[0], codes, sizeof codes)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      switch (codes[i]) {
        case kSigLeave:
          news = News::kLeave;
          break;
        case kSigResize:
          if (term::screen_open()) {
            term::resize_screen();
            if (news == News::kNone) news = News::kRedrawn;
          }
          break;
        case kSigStop:
          stop_here();
          if (news == News::kNone) news = News::kRedrawn;
          break;
        case kSigContinue:
          if (term::screen_open()) {
            term::refresh_screen();
            if (news == News::kNone) news = News::kRedrawn;
          }
          break;
      }
    }
  }
  return news;
}

long now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// Waits up to timeout_ms (-1: without limit) for bytes from the terminal,
// together with the signal pipe, without using the processor. Returns the
// bytes read, 0 when the time ran out or the screen was drawn again after a
// resize, -1 when the terminal or the operator has gone.
// What read_terminal returns when the watched descriptor became readable.
constexpr int kWatchedReady = -2;

int read_terminal(uint8_t* buf, size_t size, int timeout_ms) {
  const long deadline = timeout_ms >= 0 ? now_ms() + timeout_ms : 0;
  for (;;) {
    int wait = -1;
    if (timeout_ms >= 0) {
      const long left = deadline - now_ms();
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    pollfd fds[3] = {{0, POLLIN, 0}, {tty.wake[0], POLLIN, 0}, {tty.watch, POLLIN, 0}};
    const int r = poll(fds, 3, wait);  // a negative descriptor is left out
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r > 0 && tty.watch >= 0 && fds[2].revents) return kWatchedReady;
    if (r > 0 && tty.wake[0] >= 0 && (fds[1].revents & POLLIN)) {
      const News news = take_signals();
      if (news == News::kLeave) {
        set_input_gone();
        return -1;
      }
      if (news == News::kRedrawn) return 0;
    }
    if (r > 0 && fds[0].revents) {
      const ssize_t n = ::read(0, buf, size);
      if (n > 0) return static_cast<int>(n);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return -1;  // end of input, or the terminal hung up
    }
    if (r == 0 && wait >= 0) return 0;
  }
}

void sleep_ms(int ms) {
  if (ms <= 0) return;
  timespec left{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// The locale's character set; a UTF-8 locale that is not installed still
// means a UTF-8 terminal.
bool set_up_locale() {
  if (!std::setlocale(LC_CTYPE, "")) {
    const char* name = nullptr;
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* v = std::getenv(var);
      if (v && *v) {
        name = v;
        break;
      }
    }
    const std::string n = name ? name : "";
    const size_t dot = n.find('.');
    if (dot != std::string::npos && term::codeset_is_utf8(n.substr(dot + 1)))
      std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  return term::codeset_is_utf8(nl_langinfo(CODESET));
}

const term::Description& description() {
  static const term::Description d = term::describe_terminal();
  return d;
}

void end_at_exit() { end_screen(); }

// What the full screen opens with: the switches, NO_COLOR and the locale's
// character set (typed text is read by the locale whatever the glyphs are).
term::ScreenModes screen_modes(bool utf8) {
  term::ScreenModes modes;
  modes.mouse = terminal_backend()->has_mouse();
  modes.unicode = utf8 && !tty.switches.ascii;
  modes.color = tty.switches.color && !term::no_color_asked(std::getenv("NO_COLOR"));
  return modes;
}

void first_start() {
  tty.started = true;
  if (!have_terminal()) return;
  set_up_signals();
  const bool utf8 = set_up_locale();
  set_utf8_terminal(utf8);
  tty.have_modes = tcgetattr(0, &tty.modes) == 0;
  if (!tty.end_registered) {
    std::atexit(end_at_exit);
    tty.end_registered = true;
  }
  if (!term::open_screen(screen_modes(utf8))) {
    std::fprintf(stderr, "The full screen cannot run on this terminal (TERM=%s).\n",
                 description().name.c_str());
    set_input_gone();
    return;
  }
  set_up_fatal_signals();
}

class TerminalBackend final : public Backend {
 public:
  void present() override {
    if (!tty.started || tty.ended) return;
    if (!term::screen_open()) {
      if (!term::screen_made() || input_gone()) return;
      term::resume_screen();  // left for a message on the normal terminal
    }
    term::draw_screen();
  }
  // What is typed or clicked while the notice stands in place of the screen
  // is dropped: the operator cannot see what it would act on.
  int read_input(uint8_t* buf, size_t size, int timeout_ms) override {
    const int n = read_terminal(buf, size, timeout_ms);
    return n > 0 && term::notice_shown() ? 0 : n;
  }
  bool has_mouse() override {
    const term::Description& d = description();
    return tty.switches.mouse && d.usable && term::reports_mouse(d.name, d.kmous);
  }
  void pause(int ms) override { sleep_ms(ms); }
  void start() override {
    if (!tty.started) first_start();
  }
};

// Leaves the full screen for text on the normal terminal.
void leave_for_text() {
  if (term::screen_open()) {
    term::close_screen();
    put_modes_back();
  }
}

// One key on the normal terminal, waited for up to timeout_ms (-1: without
// limit), in raw mode for the wait: an escape sequence is taken whole, so
// none of it is left behind as typed text. A hang-up or termination ends the
// wait like a key (and every wait after it); whatever ends the program
// meanwhile gives the line modes back first.
int wait_key_raw(int timeout_ms) {
  termios before{};
  if (tcgetattr(0, &before) != 0) return -1;
  set_up_signals();
  set_up_fatal_signals();
  termios raw = before;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tty.raw_before = before;
  tty.raw_modes = raw;
  tty.raw_wait = 1;
  tcsetattr(0, TCSANOW, &raw);
  uint8_t buf[64];
  int n;
  while ((n = read_terminal(buf, sizeof buf, timeout_ms)) == 0 && timeout_ms < 0) {
  }
  if (n == kWatchedReady) {
    tcsetattr(0, TCSANOW, &before);
    tty.raw_wait = 0;
    return kReadyNotKey;
  }
  const int key = n > 0 ? buf[0] : -1;
  uint8_t rest[64];
  if (key == 27 && read_terminal(rest, sizeof rest, esc_delay_ms()) > 0) {
    while (read_terminal(rest, sizeof rest, esc_delay_ms()) > 0) {
    }
    tcsetattr(0, TCSANOW, &before);
    tty.raw_wait = 0;
    return 0;  // the start of a longer key, not Esc alone
  }
  tcsetattr(0, TCSANOW, &before);
  tty.raw_wait = 0;
  return key;
}

}  // namespace

void set_terminal_switches(const TerminalSwitches& switches) { tty.switches = switches; }

bool have_terminal() { return isatty(0) && isatty(1) && description().usable; }

Backend* terminal_backend() {
  if (!tty.backend) {
    tty.backend = new TerminalBackend;
    set_up_signals();
  }
  return tty.backend;
}

void end_screen() {
  if (term::screen_open()) {
    // The last picture first: on a terminal without a screen of its own for
    // full-screen programs (the Linux console) it is what stays behind.
    term::draw_screen();
    term::close_screen();
  }
  if (tty.started) put_modes_back();
  tty.ended = true;
}

bool screen_running() { return term::screen_open(); }

namespace {

void terminal_print(const std::string& text) {
  leave_for_text();
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

void terminal_error(const std::string& text) {
  leave_for_text();
  std::fflush(stdout);
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

bool never_wait = false;

void terminal_wait_key() {
  if (never_wait) return;
  Backend* b = backend();
  if (b && b != tty.backend) {  // a script (the tests): one key, an extended one whole
    if (getch() == 0) getch();
    return;
  }
  if (input_gone() || !isatty(0)) return;
  leave_for_text();
  wait_key_raw(-1);
}

// The messages of every layer go through the terminal wherever it is linked.
[[maybe_unused]] const bool terminal_messages =
    (set_messages({terminal_print, terminal_error, terminal_wait_key}), true);

}  // namespace

void console_never_wait() { never_wait = true; }

void console_pause_key(int ms) {
  if (never_wait || backend() != tty.backend || input_gone() || !isatty(0)) return;
  leave_for_text();
  wait_key_raw(ms);
}

int console_key_within(int ms) {
  if (never_wait || backend() != tty.backend || input_gone() || !isatty(0)) return -1;
  leave_for_text();
  return wait_key_raw(ms);
}

int console_key_or_ready(int fd, int ms) {
  if (never_wait || backend() != tty.backend || input_gone() || !isatty(0)) {
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, ms) < 0 && errno == EINTR) {
    }
    return p.revents ? kReadyNotKey : -1;
  }
  leave_for_text();
  tty.watch = fd;
  const int key = wait_key_raw(ms);
  tty.watch = -1;
  return key;
}

}  // namespace platform
