// The input reader over the terminal's byte stream: every key sequence and
// mouse report ends as one code.
#include "console/input.h"

#include <cctype>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "console/mouse.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

// Adds nothing to ScreenTest. The tests script the terminal through the inherited input, and each
// call of its keys() is a burst of its own.
class InputTest : public ScreenTest {};

struct KeyCase {
  const char* name;
  std::string bytes;
  // The first code GetInput must return. 'Z' stands for a dropped sequence, since the "z" sent
  // after it is then the first thing to come through.
  int code;
};

// Each sequence as one burst, followed by a plain "z" so that a sequence
// that gives no code shows as the next real key coming through.
TEST_F(InputTest, KeySequencesGiveTheirCodes) {
  // Letters come back in upper case. An extended key gives its PC scan code plus 100: Up is 72, so
  // 172, and Del is 83, so 183, the highest. Alt-A, Alt-1 and Alt-0 are written as two adjoining
  // literals because a hex escape would otherwise take the next character in as another of its
  // digits.
  const std::vector<KeyCase> cases = {
      {"lower a", "a", 'A'},
      {"upper A", "A", 'A'},
      {"digit", "7", '7'},
      {"Enter CR", "\r", 13},
      {"Enter LF", "\n", 13},
      {"Backspace DEL", "\x7f", 8},
      {"Backspace BS", "\x08", 8},
      {"Tab", "\t", 9},
      {"Ctrl-U", "\x15", 160},
      {"Ctrl-E", "\x05", 5},
      {"Esc alone", "\x1b", 27},
      {"Up", "\x1b[A", 172},
      {"Down", "\x1b[B", 180},
      {"Right", "\x1b[C", 177},
      {"Left", "\x1b[D", 175},
      {"Up SS3", "\x1bOA", 172},
      {"Home CSI H", "\x1b[H", 171},
      {"Home 1~", "\x1b[1~", 171},
      {"Home 7~ (rxvt)", "\x1b[7~", 171},
      {"End CSI F", "\x1b[F", 179},
      {"End 4~ (linux)", "\x1b[4~", 179},
      {"Home SS3", "\x1bOH", 171},
      {"Ins", "\x1b[2~", 182},
      {"Del", "\x1b[3~", 183},
      {"PgUp", "\x1b[5~", 173},
      {"PgDn", "\x1b[6~", 181},
      {"F1 xterm", "\x1bOP", 159},
      {"F2 xterm", "\x1bOQ", 160},
      {"F3 xterm", "\x1bOR", 161},
      {"F4 xterm", "\x1bOS", 162},
      {"F1 vt220", "\x1b[11~", 159},
      {"F1 linux", "\x1b[[A", 159},
      {"F5 linux", "\x1b[[E", 163},
      {"F5", "\x1b[15~", 163},
      {"F6", "\x1b[17~", 164},
      {"F7", "\x1b[18~", 165},
      {"F10", "\x1b[21~", 168},
      {"Shift-Tab", "\x1b[Z", 115},
      {"Alt-Q", "\x1bq", 116},
      {"Alt-P", "\x1bp", 125},
      {"Alt-A", "\x1b" "a", 130},
      {"Alt-L", "\x1bL", 138},
      {"Alt-Z", "\x1bz", 144},
      {"Alt-M", "\x1bm", 150},
      {"Shift-Up gives Up", "\x1b[1;2A", 172},
      {"keypad Enter", "\x1bOM", 13},
      {"Shift-Up rxvt gives Up", "\x1b[a", 172},
      {"Shift-Left rxvt gives Left", "\x1b[d", 175},
      {"Shift-Del rxvt gives Del", "\x1b[3$", 183},
      {"Shift-Home rxvt gives Home", "\x1b[7$", 171},
      {"dropped: Ctrl-Home rxvt", "\x1b[7^", 'Z'},
      {"dropped: Ctrl-F1 rxvt", "\x1b[11^", 'Z'},
      {"dropped: Shift-F11 rxvt", "\x1b[23$", 'Z'},
      {"dropped: Ctrl-Shift-Del rxvt", "\x1b[3@", 'Z'},
      {"dropped: Ctrl-Up rxvt", "\x1bOa", 'Z'},
      {"u umlaut in UTF-8", "\xc3\xbc", 0x81},
      {"block in UTF-8", "\xe2\x96\x88", 0xDB},
      {"dropped: F11", "\x1b[23~", 'Z'},
      {"dropped: F12", "\x1b[24~", 'Z'},
      {"dropped: Shift-F1", "\x1b[1;2P", 'Z'},
      {"dropped: Ctrl-F5", "\x1b[15;5~", 'Z'},
      {"dropped: Alt-F1", "\x1b[1;3P", 'Z'},
      {"dropped: Ctrl-Right", "\x1b[1;5C", 'Z'},
      {"dropped: Ctrl-Left", "\x1b[1;5D", 'Z'},
      {"dropped: Alt-1", "\x1b" "1", 'Z'},
      {"dropped: Alt-0", "\x1b" "0", 'Z'},
      {"dropped: Alt-minus", "\x1b-", 'Z'},
      {"dropped: Alt-equals", "\x1b=", 'Z'},
      {"dropped: Ctrl-Home", "\x1b[1;5H", 'Z'},
      {"dropped: Alt-Up", "\x1b[1;3A", 'Z'},
      {"dropped: unknown CSI", "\x1b[99x", 'Z'},
      {"dropped: wheel", "\x1b[<64;5;5M", 'Z'},
      {"dropped: character outside the code page", "\xe2\x82\xac", 'Z'},
  };
  for (const auto& c : cases) {
    platform::reset_keyboard();
    // The "z" must be a second burst. Sent together with a lone Esc it would read as Alt-Z and
    // give 144 instead of 27.
    input.keys(c.bytes).keys("z");
    EXPECT_EQ(GetInput(), c.code) << c.name;
    // For a dropped sequence the "z" has already been read, and a second read would only find the
    // input gone.
    if (c.code != 'Z') {
      EXPECT_EQ(GetInput(), 'Z') << c.name << ": left something behind";
    }
  }
}

// A paste between the terminal's markers, then a typed "z": the codes a
// text field gets, and those any other place gets (the typed key alone).
struct PasteCase {
  const char* name;
  std::vector<std::string> bursts;
  // No case may expect a 'Z' here, because the reading loop takes that code as its end.
  std::vector<int> typed;  // in a text field, before the "z"
};

TEST_F(InputTest, PastedTextReachesOnlyATextField) {
  // The terminal puts ESC [200~ before a paste and ESC [201~ after it. Inside, CR LF counts as one
  // Enter, so "c\r\nd" gives C, 13, D. An Esc is left out while the characters behind it stay
  // text, so a pasted Up sequence gives '[' and 'A'.
  const std::vector<PasteCase> cases = {
      {"a path", {"\x1b[200~d:\\bbs\\chat\x1b[201~"}, {'D', ':', '\\', 'B', 'B', 'S', '\\', 'C', 'H', 'A', 'T'}},
      {"line ends: CR, LF and CR LF, one Enter each", {"\x1b[200~a\rb\nc\r\nd\x1b[201~"}, {'A', 13, 'B', 13, 'C', 13, 'D'}},
      {"Esc and a key sequence in a paste: text", {"\x1b[200~a\x1b[Ab\x1b[201~"}, {'A', '[', 'A', 'B'}},
      {"a paste in several bursts", {"\x1b[200~ab", "c", "d\x1b[201~"}, {'A', 'B', 'C', 'D'}},
      {"UTF-8 in a paste", {"\x1b[200~\xc3\xbc\x1b[201~"}, {0x81}},
      {"an empty paste", {"\x1b[200~\x1b[201~"}, {}},
  };
  for (const auto& c : cases) {
    for (const bool field : {true, false}) {
      platform::reset_keyboard();
      for (const std::string& burst : c.bursts) input.keys(burst);
      input.keys("z");
      // Tells the reader whether a text field is taking input. It has to stay alive through the
      // whole loop below, as it applies only during its own lifetime.
      const PasteTyped typed(field);
      std::vector<int> got;
      // The input_gone test keeps a failing case from hanging: once the script has run out,
      // GetInput returns Esc for ever and 'Z' would never come.
      for (int code; (code = GetInput()) != 'Z' && !platform::input_gone();) got.push_back(code);
      EXPECT_EQ(got, field ? c.typed : std::vector<int>{}) << c.name << (field ? " in a text field" : " elsewhere");
    }
  }
}

TEST_F(InputTest, PastedKeysDecodedForAFieldAreDroppedOnceNoFieldTakesThem) {
  input.keys("\x1b[200~ab\rcd\x1b[201~").keys("z");
  {
    // The block ends this object after three of the five pasted codes, so "cd" is still pending
    // when no field takes pastes any more.
    const PasteTyped typed(true);
    EXPECT_EQ(GetInput(), 'A');
    EXPECT_EQ(GetInput(), 'B');
    EXPECT_EQ(GetInput(), 13);
  }
  EXPECT_EQ(GetInput(), 'Z');  // "cd" came in the paste: not for the screen
}

TEST_F(InputTest, TheWheelGivesUpAndDownOnlyWhereAListScrolls) {
  const std::string wheel = "\x1b[<64;5;5M\x1b[<65;5;5M\x1b[<66;5;5M\x1b[M\x60\x25\x25\x1b[M\x61\x25\x25";
  // The same reports go in twice, once to be read while the wheel scrolls and once after that
  // scope has ended, where all five must vanish before the second "z".
  input.keys(wheel).keys("z").keys(wheel).keys("z");
  {
    const WheelScrolls scrolls;
    EXPECT_EQ(GetInput(), kCodeUp);
    EXPECT_EQ(GetInput(), kCodeDown);
    EXPECT_EQ(GetInput(), kCodeUp);  // the X10 form
    EXPECT_EQ(GetInput(), kCodeDown);
    EXPECT_EQ(GetInput(), 'Z');
  }
  EXPECT_EQ(GetInput(), 'Z');
}

TEST_F(InputTest, EscFollowedByLetterInOneBurstIsAltButInTwoBurstsIsEscThenLetter) {
  // Three bursts: Esc and x together make Alt-X, while an Esc that ends its burst is the Esc key
  // and the x after it a plain letter.
  input.keys("\x1bx").keys("\x1b").keys("x");
  EXPECT_EQ(GetInput(), 145);  // Alt-X, scan 45
  EXPECT_EQ(GetInput(), 27);
  EXPECT_EQ(GetInput(), 'X');
}

TEST_F(InputTest, SeveralKeysInOneBurstArriveOneByOne) {
  input.keys("ab\x1b[A\r");
  EXPECT_EQ(GetInput(), 'A');
  EXPECT_EQ(GetInput(), 'B');
  EXPECT_EQ(GetInput(), 172);
  EXPECT_EQ(GetInput(), 13);
}

TEST_F(InputTest, PushedBackCodeComesFirst) {
  input.keys("q");
  platform::ungetch(255);
  EXPECT_EQ(GetInput(), 255);
  EXPECT_EQ(GetInput(), 'Q');
}

TEST_F(InputTest, LoneZeroIsDropped) {
  platform::ungetch(0);
  input.keys("k");
  // A zero is the first half of an extended key. With no second half pushed back it must go alone,
  // without swallowing the "k" as its scan code.
  EXPECT_EQ(GetInput(), 'K');
}

TEST_F(InputTest, AnExtendedKeyBeyond83PushedBackIsDroppedWhole) {
  // The code pushed back last is read first, so the reader meets 0 and then 133. Dropping only the
  // zero would let 133 through as a code of its own.
  platform::ungetch(133);
  platform::ungetch(0);
  input.keys("k");
  EXPECT_EQ(GetInput(), 'K');
}

struct ClickCase {
  const char* name;
  int button;  // SGR button number: 0 left, 1 middle, 2 right
  int code;
};

TEST_F(InputTest, ClicksGiveFiveOrEscWithTheCell) {
  const std::vector<ClickCase> cases = {{"left", 0, 5}, {"middle", 1, 5}, {"right", 2, 27}};
  for (const auto& c : cases) {
    // The script helpers count cells from 0, as curx and cury do, while the raw reports count from
    // 1.
    input.click(12, 7, c.button);
    EXPECT_EQ(GetInput(), c.code) << c.name;
    EXPECT_EQ(curx, 12) << c.name;
    EXPECT_EQ(cury, 7) << c.name;
  }
}

TEST_F(InputTest, LeftAndRightTogetherGiveFive) {
  input.keys("\x1b[<2;4;5M\x1b[<0;4;5M").release(3, 4, 0).release(3, 4, 2);
  EXPECT_EQ(GetInput(), 5);
  EXPECT_EQ(button, 3);
}

TEST_F(InputTest, ClassicMouseReportsWorkToo) {
  input.click_x10(40, 23, 0);
  EXPECT_EQ(GetInput(), 5);
  EXPECT_EQ(curx, 40);
  EXPECT_EQ(cury, 23);
}

TEST_F(InputTest, ClickCountsWhereTheButtonWentDown) {
  // Neither the motion nor the release on another cell may move the reported click.
  input.press(10, 5).move(30, 9).release(30, 9);
  EXPECT_EQ(GetInput(), 5);
  EXPECT_EQ(curx, 10);
  EXPECT_EQ(cury, 5);
}

TEST_F(InputTest, ClickIsReportedOnceAfterRelease) {
  input.press(1, 1).release(1, 1).keys("q");
  EXPECT_EQ(GetInput(), 5);
  EXPECT_EQ(GetInput(), 'Q');
  EXPECT_GE(input.paused_ms, 25);  // the settle pause after the press
}

TEST_F(InputTest, KeyTypedWhileButtonHeldComesFirst) {
  // Here "q" shares the burst with the press and so overtakes the click. In the next test the key
  // comes in a later burst and has to wait.
  input.keys("\x1b[<0;5;6Mq").release(4, 5);
  EXPECT_EQ(GetInput(), 'Q');
  EXPECT_EQ(GetInput(), 5);
  EXPECT_EQ(curx, 4);
  EXPECT_EQ(cury, 5);
}

TEST_F(InputTest, KeyTypedBetweenPressAndReleaseWaitsForTheClick) {
  input.press(6, 7).keys("x").release(6, 7).keys("y");
  EXPECT_EQ(GetInput(), 5);
  EXPECT_EQ(curx, 6);
  EXPECT_EQ(GetInput(), 'X');
  EXPECT_EQ(GetInput(), 'Y');
}

TEST_F(InputTest, KeysLeaveTheLastClickCellAndCtrlEActsOnIt) {
  // Ctrl-E gives the same code as a left click, so the cell of the last click must outlive the "x"
  // between them for it to act on.
  input.click(20, 9).keys("x").keys("\x05");
  EXPECT_EQ(GetInput(), 5);
  EXPECT_EQ(GetInput(), 'X');
  EXPECT_EQ(curx, 20);
  EXPECT_EQ(GetInput(), 5);
  EXPECT_EQ(curx, 20);
  EXPECT_EQ(cury, 9);
}

TEST_F(InputTest, ClickOutsideTheScreenIsNotReported) {
  input.click(85, 3).click(3, 30).keys("w");
  EXPECT_EQ(GetInput(), 'W');
}

TEST_F(InputTest, WithoutADriverOnlyKeysEndTheWait) {
  input.mouse = false;
  // Run again because the mouse was switched off only after the fixture's set-up; mouseon follows
  // the new answer.
  mouse_init();
  ASSERT_EQ(mouseon, 0);
  input.click(3, 3).keys("w");
  EXPECT_EQ(GetInput(), 'W');
  EXPECT_EQ(curx, 0);
  EXPECT_EQ(cury, 0);
}

TEST_F(InputTest, OnceTheInputIsGoneEveryCodeIsEsc) {
  input.keys("a");
  EXPECT_EQ(GetInput(), 'A');
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetInput(), 27);
  EXPECT_TRUE(platform::input_gone());
}

TEST_F(InputTest, HangUpWhileAButtonIsHeldStillEndsTheWait) {
  input.press(2, 2);
  // The button never comes up, so the end of the input has to finish the wait. The click is still
  // reported, and Esc follows.
  EXPECT_EQ(GetInput(), 5);  // the release never comes, the input goes
  EXPECT_EQ(GetInput(), 27);
}

TEST_F(InputTest, TypeAheadIsWaitingAtOnce) {
  input.type_ahead("xy");
  // Checked before the first GetInput, so the keys must show without a wait having fetched them.
  EXPECT_TRUE(platform::kbhit());
  EXPECT_EQ(GetInput(), 'X');
  EXPECT_EQ(GetInput(), 'Y');
}

// --- Bursts: everything that arrives in one read -------------------------------

// A terminal whose reads give exactly these pieces, one a read, whether the
// program waits without a limit or only for the rest of a sequence; after
// the last piece a timed wait finds nothing and an open wait finds the input
// gone.
class ReadsBackend : public platform::Backend {
 public:
  explicit ReadsBackend(std::vector<std::string> pieces) : reads_(pieces.begin(), pieces.end()) {}
  void present() override {}
  int read_input(uint8_t* buf, size_t size, int timeout_ms) override {
    // A negative timeout is the open wait, answered with -1 for input that is gone; a timed wait
    // gets 0, meaning nothing came yet.
    if (reads_.empty()) return timeout_ms < 0 ? -1 : 0;
    std::string& next = reads_.front();
    const size_t n = std::min(size, next.size());
    std::memcpy(buf, next.data(), n);
    // A piece larger than the caller's buffer stays at the front, and its rest is given by the
    // next read.
    next.erase(0, n);
    if (next.empty()) reads_.pop_front();
    return static_cast<int>(n);
  }
  bool has_mouse() override { return true; }
  void pause(int) override {}

 private:
  std::deque<std::string> reads_;
};

// An SGR report on a cell counted from 1: M a press or a motion, m a release.
std::string Sgr(int code, int col, int line, char final) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col) + ";" + std::to_string(line) + final;
}
std::string SgrClick(int col, int line, int button = 0) {
  return Sgr(button, col, line, 'M') + Sgr(button, col, line, 'm');
}
// An X10 report on a cell counted from 1; button 3 lets go.
std::string X10(int button, int col, int line) {
  // Each value is one byte with 32 added: X10(0, 30, 7) ends in the bytes 32, 62 and 39. Column 80
  // makes 112, so the cells of the screen fit a signed char.
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + col) +
         static_cast<char>(32 + line);
}

// The codes the screens receive until the input is gone: letters and digits
// as themselves, a click as 5@col,line (counted from 1), any other code as
// its number.
std::string CodesFromReads(const std::vector<std::string>& pieces) {
  ReadsBackend reads(pieces);
  platform::set_backend(&reads);
  // Must follow set_backend, so that the mouse is looked for on this backend, which reports one.
  mouse_init();
  std::string codes;
  // The bound stops a reader that never reaches the end of the input; it leaves ample room for the
  // 600 codes of the longest case.
  for (int i = 0; i < 2000; ++i) {
    const uint8_t code = GetInput();
    // A right click gives the same code as Esc, so the code alone can't end the loop. A right
    // click in the last piece is still listed, as the input counts as gone only after a later open
    // wait.
    if (code == kCodeEsc && platform::input_gone()) break;
    std::string shown = std::isalnum(code) ? std::string(1, static_cast<char>(code)) : std::to_string(code);
    if (code == kCodeClick) shown = "5@" + std::to_string(curx + 1) + "," + std::to_string(cury + 1);
    codes += (codes.empty() ? "" : " ") + shown;
  }
  // The backend is a local object, so it must be taken out before the function returns.
  platform::set_backend(nullptr);
  return codes;
}

TEST_F(InputTest, EveryReportAndKeyInOneReadCountsInItsOrder) {
  struct BurstCase {
    const char* name;
    std::vector<std::string> reads;
    std::string codes;
  };
  // Sent without paste markers, so these are 600 ordinary keys in one read, and none may be lost.
  const std::string paste(600, 'q');
  std::string pasted;
  for (size_t i = 0; i < paste.size(); ++i) pasted += i ? " Q" : "Q";
  // In the case that lets go on another cell, code 32 is motion added to button 0, and the press
  // cell 10,5 is the one expected. Split sequences must be joined across reads instead of giving
  // an Esc and loose characters.
  const std::vector<BurstCase> cases = {
      {"SGR press and release", {SgrClick(30, 7)}, "5@30,7"},
      {"SGR right press and release", {SgrClick(30, 7, 2)}, "27"},
      {"SGR middle press and release", {SgrClick(3, 4, 1)}, "5@3,4"},
      {"X10 press and release", {X10(0, 30, 7) + X10(3, 30, 7)}, "5@30,7"},
      {"X10 right press and release", {X10(2, 30, 7) + X10(3, 30, 7)}, "27"},
      {"X10 press, SGR release", {X10(0, 8, 9) + Sgr(0, 8, 9, 'm')}, "5@8,9"},
      {"two clicks", {SgrClick(10, 5) + SgrClick(20, 6)}, "5@10,5 5@20,6"},
      {"a right click, then a left one", {SgrClick(10, 5, 2) + X10(0, 2, 2) + X10(3, 2, 2)}, "27 5@2,2"},
      {"keys, then a click", {"ab" + SgrClick(30, 7)}, "A B 5@30,7"},
      {"a click, then keys", {SgrClick(30, 7) + "ab"}, "5@30,7 A B"},
      {"a key sequence between clicks", {SgrClick(1, 1) + "\x1b[A" + SgrClick(80, 24)}, "5@1,1 172 5@80,24"},
      {"a key typed with the button held", {Sgr(0, 5, 6, 'M') + "x" + Sgr(0, 5, 6, 'm')}, "X 5@5,6"},
      {"pressed on one cell, let go on another",
       {Sgr(0, 10, 5, 'M') + Sgr(32, 30, 9, 'M') + Sgr(0, 30, 9, 'm')}, "5@10,5"},
      {"right and left together: the left click",
       {Sgr(2, 4, 5, 'M') + Sgr(0, 4, 5, 'M') + Sgr(2, 4, 5, 'm') + Sgr(0, 4, 5, 'm')}, "5@4,5"},
      {"a wheel turn and a click off the screen between keys",
       {"a" + Sgr(64, 5, 5, 'M') + SgrClick(90, 3) + "b"}, "A B"},
      {"a paste of many keys", {paste}, pasted},
      {"a report split across two reads", {"\x1b[<0;30;", "7M" + Sgr(0, 30, 7, 'm')}, "5@30,7"},
      {"a key sequence split across two reads, a click after it", {"a\x1b[", "A" + SgrClick(2, 3)},
       "A 172 5@2,3"},
      {"a press, its release in the next read", {Sgr(0, 30, 7, 'M'), Sgr(0, 30, 7, 'm')}, "5@30,7"},
  };
  for (const BurstCase& c : cases) {
    Fresh();
    EXPECT_EQ(CodesFromReads(c.reads), c.codes) << c.name;
  }
}

TEST_F(InputTest, ALeftAndRightPressedTogetherHoldBothButtons) {
  const std::vector<std::string> reads = {Sgr(2, 4, 5, 'M') + Sgr(0, 4, 5, 'M') + Sgr(2, 4, 5, 'm') +
                                          Sgr(0, 4, 5, 'm')};
  EXPECT_EQ(CodesFromReads(reads), "5@4,5");
  // The value must still show both buttons after the two releases and the end of the input, since
  // it is read only then.
  EXPECT_EQ(button, 3);
}

}  // namespace
}  // namespace yako::test
