// The terminal backend: colours and pairs, glyphs, the small-terminal notice,
// mouse and locale decisions, and its waits for input and for a key.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <map>
#include <set>
#include <string>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/scripted.h"
#include "platform/term.h"
#include "platform/term_look.h"

namespace platform::term {
namespace {

// --- Colours ---------------------------------------------------------------

TEST(TermColours, DepthFollowsColoursAndPairs) {
  struct Case {
    int colors, pairs;
    ColorDepth depth;
  } cases[] = {
      {256, 65536, ColorDepth::kSixteen},     {16, 257, ColorDepth::kSixteen},
      {16, 256, ColorDepth::kSixteenOnEight}, {88, 129, ColorDepth::kSixteenOnEight},
      {16, 128, ColorDepth::kEight},          {8, 64, ColorDepth::kEight},
      {8, 63, ColorDepth::kNone},             {0, 0, ColorDepth::kNone},
      {-1, -1, ColorDepth::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(color_depth(c.colors, c.pairs), c.depth) << c.colors << " colours, " << c.pairs;
}

TEST(TermColours, DosOrderBecomesCursesOrder) {
  // DOS: black blue green cyan red magenta brown grey, then the bright ones.
  const short want[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(curses_color(c), want[c]) << "DOS colour " << c;
}

TEST(TermColours, EachDepthShowsTheNearestLook) {
  struct Case {
    uint8_t attr;
    ColorDepth depth;
    short fg, bg;
    bool bold, reverse;
  } cases[] = {
      {0x1E, ColorDepth::kSixteen, 11, 4, false, false},  // yellow on blue
      {0x9F, ColorDepth::kSixteen, 15, 12, false, false},  // white on light blue
      {0x07, ColorDepth::kSixteen, 7, 0, false, false},
      {0x9F, ColorDepth::kSixteenOnEight, 15, 4, false, false},  // background made dark
      {0x1E, ColorDepth::kEight, 3, 4, true, false},            // bright as bold
      {0xE1, ColorDepth::kEight, 4, 3, false, false},           // blue on yellow: blue on brown
      {0x08, ColorDepth::kEight, 0, 0, true, false},            // dark grey: bold black
      // Text that would vanish once its background is made dark is drawn
      // black (or grey on black) instead: blue on light blue.
      {0x91, ColorDepth::kEight, 0, 4, false, false},
      {0x91, ColorDepth::kSixteenOnEight, 0, 4, false, false},
      {0x80, ColorDepth::kEight, 7, 0, false, false},
      // Text meant to be invisible stays so.
      {0x11, ColorDepth::kEight, 4, 4, false, false},
      {0x44, ColorDepth::kSixteen, 1, 1, false, false},
      // White on white has no pair on 8 colours: black on white.
      {0x77, ColorDepth::kEight, 0, 7, false, false},
      {0x7F, ColorDepth::kEight, 0, 7, true, false},
      {0x1F, ColorDepth::kNone, -1, -1, true, true},
      {0x07, ColorDepth::kNone, -1, -1, false, false},
  };
  for (const Case& c : cases) {
    const Look look = look_of(c.attr, c.depth);
    SCOPED_TRACE(testing::Message() << "attr 0x" << std::hex << int(c.attr) << " depth "
                                    << static_cast<int>(c.depth));
    EXPECT_EQ(look.fg, c.fg);
    EXPECT_EQ(look.bg, c.bg);
    EXPECT_EQ(look.bold, c.bold);
    EXPECT_EQ(look.reverse, c.reverse);
  }
}

// What shows on the PC's screen shows on every terminal, and what does not
// (text in its background's colour) does not either, whatever stands in for
// the colours a terminal lacks.
TEST(TermColours, TextIsSeenExactlyWhenItsColourDiffersFromItsBackground) {
  for (ColorDepth depth : {ColorDepth::kSixteen, ColorDepth::kSixteenOnEight, ColorDepth::kEight,
                           ColorDepth::kNone}) {
    for (int attr = 0; attr < 256; ++attr) {
      const Look look = look_of(static_cast<uint8_t>(attr), depth);
      const bool meant_seen = (attr & 15) != (attr >> 4);
      const bool coloured = depth != ColorDepth::kNone;
      const bool differs = coloured ? (look.fg != look.bg || look.bold) : true;
      const bool seen = !look.blank && differs;
      EXPECT_EQ(seen, meant_seen) << "attr 0x" << std::hex << attr << " depth " << static_cast<int>(depth);
    }
  }
}

TEST(TermColours, EveryAttributeGetsAPairTheTerminalHas) {
  for (ColorDepth depth : {ColorDepth::kSixteen, ColorDepth::kSixteenOnEight, ColorDepth::kEight}) {
    // The fewest pairs a terminal of this depth may have (pair 0 is the
    // terminal's own and never used).
    const int available = depth == ColorDepth::kSixteen ? 257 : depth == ColorDepth::kSixteenOnEight ? 129 : 64;
    ASSERT_EQ(color_depth(depth == ColorDepth::kEight ? 8 : 16, available), depth);
    std::set<std::pair<short, short>> colours;
    std::set<short> pairs;
    for (int attr = 0; attr < 256; ++attr) {
      const Look look = look_of(static_cast<uint8_t>(attr), depth);
      const short pair = pair_of(look, depth);
      EXPECT_GE(pair, 1) << attr;
      EXPECT_LT(pair, available) << attr;
      EXPECT_LE(pair, pairs_needed(depth)) << attr;
      colours.insert({look.fg, look.bg});
      pairs.insert(pair);
    }
    // One pair per colour combination, none shared.
    EXPECT_EQ(colours.size(), pairs.size()) << static_cast<int>(depth);
  }
  // 16 on 16 shows every attribute in colours of its own.
  std::set<short> all;
  for (int attr = 0; attr < 256; ++attr)
    all.insert(pair_of(look_of(static_cast<uint8_t>(attr), ColorDepth::kSixteen), ColorDepth::kSixteen));
  EXPECT_EQ(all.size(), 256u);
}

// 16 colours with fewer pairs than 16 x 16 (xterm-16color: 256, pair 0 the
// terminal's own): pairs given out as they are first needed, so that bright
// backgrounds stay bright.
TEST(TermColours, SixteenColoursWithFewPairsBookTheirPairs) {
  struct Case {
    int colors, pairs;
    bool books;
  } cases[] = {
      {16, 256, true},  {16, 64, true},   {16, 0, true},    {16, 257, false},
      {256, 65536, false}, {88, 7744, false}, {8, 64, false}, {8, 256, false},
      {0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(books_pairs(c.colors, c.pairs), c.books) << c.colors << " colours, " << c.pairs;
  EXPECT_EQ(pair_book(256).capacity, 255);
  EXPECT_EQ(pair_book(0).capacity, 0);
}

TEST(TermColours, BookedPairsShowEveryAttributeInItsOwnColours) {
  PairBook book = pair_book(256);
  std::map<std::pair<short, short>, short> pair_of_colours;
  for (int attr = 0; attr < 256; ++attr) {
    SCOPED_TRACE(testing::Message() << "attr 0x" << std::hex << attr);
    const Look look = look_of(static_cast<uint8_t>(attr), ColorDepth::kSixteen);
    const BookedPair booked = book_pair(book, look);
    ASSERT_GE(booked.number, 1);
    EXPECT_LE(booked.number, 255);
    EXPECT_EQ(booked.bg, curses_color(attr >> 4));  // light blue stays light blue
    if (!look.blank) {
      EXPECT_EQ(booked.fg, curses_color(attr & 15));
    } else {
      EXPECT_NE(booked.fg, booked.bg);  // a blank shares a pair of readable text
    }
    const auto [at, is_new] = pair_of_colours.insert({{booked.fg, booked.bg}, booked.number});
    EXPECT_EQ(booked.fresh, is_new);
    EXPECT_EQ(at->second, booked.number);  // the same colours, the same pair
    EXPECT_EQ(book_pair(book, look).fresh, false);
  }
  // 15 readable foregrounds on each of 16 backgrounds, numbered from 1 on.
  EXPECT_EQ(book.given, 240);
  std::set<short> numbers;
  for (const auto& entry : pair_of_colours) numbers.insert(entry.second);
  EXPECT_EQ(numbers.size(), 240u);
  EXPECT_EQ(*numbers.rbegin(), 240);
}

TEST(TermColours, ABookWithoutRoomGivesNoPair) {
  PairBook book = pair_book(3);
  const uint8_t attrs[] = {0x1E, 0x9F, 0x07, 0x4F};
  for (const uint8_t attr : attrs) book_pair(book, look_of(attr, ColorDepth::kSixteen));
  const BookedPair full = book_pair(book, look_of(0x4F, ColorDepth::kSixteen));
  EXPECT_EQ(full.number, 0);
  EXPECT_FALSE(full.fresh);
  const BookedPair kept = book_pair(book, look_of(0x9F, ColorDepth::kSixteen));
  EXPECT_EQ(kept.number, 2);  // the pairs given out stay
  EXPECT_FALSE(kept.fresh);
}

// --- Characters --------------------------------------------------------------

TEST(TermGlyphs, UnicodeOnUtf8AsciiOtherwise) {
  EXPECT_EQ(glyph_of(0x01, true, 1), U'\u263A');
  EXPECT_EQ(glyph_of(0xC9, true, 1), U'\u2554');
  EXPECT_EQ(glyph_of('A', true, 1), U'A');
  EXPECT_EQ(glyph_of(0xC9, false, 1), U'+');
  EXPECT_EQ(glyph_of(0xC4, false, 1), U'-');
  // A character the locale takes as two columns (or none) would shift the
  // rest of the line: the ASCII one instead.
  EXPECT_EQ(glyph_of(0xC4, true, 2), U'-');
  EXPECT_EQ(glyph_of(0x01, true, -1), static_cast<char32_t>(cp437_to_ascii(0x01)));
}

TEST(TermGlyphs, NoByteReachesTheTerminalAsAControlCharacter) {
  for (int b = 0; b < 256; ++b)
    for (bool utf8 : {true, false}) {
      const char32_t g = glyph_of(static_cast<uint8_t>(b), utf8, 1);
      EXPECT_GE(g, 32u) << b;
      EXPECT_NE(g, 0x7Fu) << b;
      EXPECT_FALSE(g >= 0x80 && g < 0xA0) << b;  // the C1 controls
      if (!utf8) {
        EXPECT_LT(g, 0x7Fu) << b;
      }
    }
}

// --- Notice, mouse, locale ---------------------------------------------------

TEST(TermNotice, NamesBothSizesAndFitsTheTerminal) {
  const auto lines = small_notice(70, 20);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "The screen needs 80 x 24 characters.");
  EXPECT_EQ(lines[1], "This terminal has 70 x 20.");
  const auto narrow = small_notice(12, 2);
  ASSERT_EQ(narrow.size(), 2u);
  EXPECT_EQ(narrow[0], "The screen n");
  EXPECT_EQ(narrow[1], "This termina");
  EXPECT_TRUE(small_notice(40, 0).empty());
  EXPECT_EQ(small_notice(0, 5)[0], "");
}

TEST(TermNotice, EightyByTwentyFourIsEnough) {
  struct Size {
    int cols, rows;
    bool small;
  };
  const Size sizes[] = {{80, 24, false}, {80, 25, false}, {132, 50, false}, {79, 24, true},
                        {80, 23, true},  {79, 25, true},  {0, 0, true}};
  for (const Size& s : sizes) EXPECT_EQ(too_small(s.cols, s.rows), s.small) << s.cols << " x " << s.rows;
}

TEST(TermMouse, DecidedFromTheDescription) {
  struct Case {
    const char* term;
    bool kmous, mouse;
  } cases[] = {
      {"xterm-256color", true, true}, {"tmux-256color", true, true}, {"screen", true, true},
      {"xterm", false, true},         {"rxvt-unicode", false, true}, {"st-256color", false, true},
      {"st", false, true},            {"linux", true, false},       {"linux-16color", false, false},
      {"vt100", false, false},        {"dumb", false, false},       {"stterm", false, false},
      {"ansi", true, true},
  };
  for (const Case& c : cases) EXPECT_EQ(reports_mouse(c.term, c.kmous), c.mouse) << c.term;
}

TEST(TermColours, NoColorSetToAnythingButNothingAsksForNone) {
  struct Case {
    const char* value;
    bool none;
  } cases[] = {{nullptr, false}, {"", false}, {"1", true}, {"0", true}, {"no", true}, {" ", true}};
  for (const Case& c : cases) EXPECT_EQ(no_color_asked(c.value), c.none) << (c.value ? c.value : "unset");
}

TEST(TermLocale, Utf8CodesetInItsSpellings) {
  for (const char* yes : {"UTF-8", "utf8", "utf-8", "UTF8"}) EXPECT_TRUE(codeset_is_utf8(yes)) << yes;
  for (const char* no : {"ANSI_X3.4-1968", "ISO-8859-1", "", "UTF-16"})
    EXPECT_FALSE(codeset_is_utf8(no)) << no;
}

TEST(TermProbe, PaddingIsDroppedFromTerminfoStrings) {
  EXPECT_EQ(without_padding("\033[m$<2>"), "\033[m");
  EXPECT_EQ(without_padding("a$<5*/>b$<1>"), "ab");
  EXPECT_EQ(without_padding("cost $5"), "cost $5");
  EXPECT_EQ(without_padding("$<unclosed"), "$<unclosed");
}

}  // namespace
}  // namespace platform::term

namespace platform {
namespace {

// Puts a pipe (or /dev/null) in place of standard input for one test.
class StdinSwap : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = dup(0);
    reset_keyboard();
  }
  void TearDown() override {
    if (writer_ >= 0) close(writer_);
    dup2(saved_, 0);
    close(saved_);
    set_backend(nullptr);
    reset_keyboard();
    // The backend catches these once it exists; Ctrl-C and Ctrl-Z should
    // still stop a run of the tests.
    signal(SIGINT, SIG_DFL);
    signal(SIGTSTP, SIG_DFL);
  }
  void UsePipe() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    dup2(fds[0], 0);
    close(fds[0]);
    writer_ = fds[1];
  }
  void UseNull() {
    const int fd = open("/dev/null", O_RDONLY);
    dup2(fd, 0);
    close(fd);
  }
  void Write(const std::string& s) { ASSERT_EQ(write(writer_, s.data(), s.size()), ssize_t(s.size())); }
  void CloseWriter() {
    close(writer_);
    writer_ = -1;
  }

  int saved_ = -1;
  int writer_ = -1;
};

double cpu_ms() { return 1000.0 * std::clock() / CLOCKS_PER_SEC; }
long wall_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
// Longer than any wait of these tests, however loaded the machine: only a
// wait that does not end (or one of seconds) reaches it.
constexpr long kHangMs = 30000;

using TermWait = StdinSwap;

TEST_F(TermWait, ReturnsTheBytesThere) {
  UsePipe();
  Write("\033[A");
  uint8_t buf[16];
  EXPECT_EQ(terminal_backend()->read_input(buf, sizeof buf, -1), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 3), "\033[A");
}

TEST_F(TermWait, TimesOutWithoutUsingTheProcessor) {
  UsePipe();
  uint8_t buf[16];
  const double cpu0 = cpu_ms();
  const long t0 = wall_ms();
  EXPECT_EQ(terminal_backend()->read_input(buf, sizeof buf, 200), 0);
  const long waited = wall_ms() - t0;
  EXPECT_GE(waited, 195);
  EXPECT_LT(waited, kHangMs);
  EXPECT_LT(cpu_ms() - cpu0, 20.0);
}

TEST_F(TermWait, EndOfInputIsAHangUp) {
  UsePipe();
  CloseWriter();
  uint8_t buf[16];
  EXPECT_EQ(terminal_backend()->read_input(buf, sizeof buf, -1), -1);
}

TEST_F(TermWait, TerminationEndsTheWaitAndTheInput) {
  for (int sig : {SIGTERM, SIGHUP}) {
    reset_keyboard();
    UsePipe();
    Backend* term = terminal_backend();
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    if (now.sa_handler == SIG_IGN) continue;  // run under nohup: left ignored, as it should be
    set_backend(term);
    raise(sig);  // caught: the wait ends at once, not when its time is up
    uint8_t buf[16];
    const long t0 = wall_ms();
    EXPECT_EQ(term->read_input(buf, sizeof buf, 2 * kHangMs), -1) << sig;
    EXPECT_LT(wall_ms() - t0, 2 * kHangMs) << sig << ": the wait ran out instead";
    EXPECT_TRUE(input_gone()) << sig;
    // Every wait for a key now gives Esc.
    EXPECT_EQ(getch(), 27);
    EXPECT_EQ(getch(), 27);
    CloseWriter();
  }
}

TEST_F(TermWait, ResizeWithoutTheFullScreenKeepsWaiting) {
  UsePipe();
  Backend* term = terminal_backend();
  raise(SIGWINCH);
  Write("x");
  uint8_t buf[16];
  EXPECT_EQ(term->read_input(buf, sizeof buf, 1000), 1);
  EXPECT_EQ(buf[0], 'x');
}

TEST_F(TermWait, PauseSleepsWithoutUsingTheProcessor) {
  const double cpu0 = cpu_ms();
  const long t0 = wall_ms();
  terminal_backend()->pause(60);
  EXPECT_GE(wall_ms() - t0, 58);
  EXPECT_LT(cpu_ms() - cpu0, 20.0);
}

using ConsoleWait = StdinSwap;

TEST_F(ConsoleWait, ScriptedKeyIsTakenWholeExtendedKeysToo) {
  ScriptedBackend script;
  script.key("F1").text("ab");
  set_backend(&script);
  console_wait_key();  // F1: 0 and its scan code
  EXPECT_EQ(getch(), 'a');
  console_wait_key();  // 'b'
  EXPECT_EQ(script.remaining(), 0u);
  EXPECT_FALSE(input_gone());
}

TEST_F(ConsoleWait, WithoutATerminalContinuesAtOnce) {
  UseNull();
  const long t0 = wall_ms();
  console_wait_key();
  EXPECT_LT(wall_ms() - t0, kHangMs);
  // A pipe that never delivers: still no wait, standard input is no terminal.
  UsePipe();
  const long t1 = wall_ms();
  console_wait_key();
  EXPECT_LT(wall_ms() - t1, kHangMs);
  EXPECT_FALSE(input_gone());
}

TEST(ConsolePrint, TextGoesToTheNormalOutputs) {
  ASSERT_FALSE(screen_running());
  testing::internal::CaptureStdout();
  console_print("Y.A.K.O. configuration updated\n\r");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Y.A.K.O. configuration updated\n\r");
  testing::internal::CaptureStderr();
  console_error("Error: No such file\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: No such file\n");
}

}  // namespace
}  // namespace platform
