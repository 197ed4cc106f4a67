// The key decoder as getch gives its codes: the bytes a terminal sends for a
// key, in the forms of xterm, VT220, rxvt and the Linux console, become
// characters or 0 and a BIOS scan code; mouse reports reach the mouse driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/mousedrv.h"
#include "platform/scripted.h"
#include "platform/textcodec.h"

namespace platform {
namespace {

using Codes = std::vector<int>;

struct KeyCase {
  const char* name;
  std::string bytes;
  Codes codes;  // what getch returns, an extended key as 0 and its scan code
};

// Every code getch returns until the plain 'z' sent after the key (a 'z'
// after a 0 is a scan code, 122), at most 20.
Codes CodesBeforeZ() {
  Codes got;
  while (got.size() < 20) {
    const int c = getch();
    if (c == 0) {
      got.push_back(0);
      got.push_back(getch());
      continue;
    }
    if (c == 'z') break;
    got.push_back(c);
  }
  return got;
}

class KeyDecoder : public ::testing::Test {
 protected:
  void SetUp() override { reset_keyboard(); }
  void TearDown() override {
    set_backend(nullptr);
    reset_keyboard();
    reset_mouse_driver();
    set_utf8_terminal(true);
  }
  // The codes of `bytes` sent as one burst, then a 'z'.
  Codes CodesOf(const std::string& bytes) {
    reset_keyboard();
    script = ScriptedBackend();
    script.keys(bytes).keys("z");
    set_backend(&script);
    return CodesBeforeZ();
  }
  ScriptedBackend script;
};

const std::vector<KeyCase>& KeyTable() {
  static const std::vector<KeyCase> table = {
      // Cursor and editing keys, plain: CSI and SS3 letters (xterm), the
      // VT220 editing keypad (1~ to 6~), rxvt's Home and End (7~, 8~).
      {"Up", "\x1b[A", {0, 72}},
      {"Down", "\x1b[B", {0, 80}},
      {"Right", "\x1b[C", {0, 77}},
      {"Left", "\x1b[D", {0, 75}},
      {"Home", "\x1b[H", {0, 71}},
      {"End", "\x1b[F", {0, 79}},
      {"Up SS3", "\x1bOA", {0, 72}},
      {"Down SS3", "\x1bOB", {0, 80}},
      {"Right SS3", "\x1bOC", {0, 77}},
      {"Left SS3", "\x1bOD", {0, 75}},
      {"Home SS3", "\x1bOH", {0, 71}},
      {"End SS3", "\x1bOF", {0, 79}},
      {"Home 1~", "\x1b[1~", {0, 71}},
      {"Ins 2~", "\x1b[2~", {0, 82}},
      {"Del 3~", "\x1b[3~", {0, 83}},
      {"End 4~", "\x1b[4~", {0, 79}},
      {"PgUp 5~", "\x1b[5~", {0, 73}},
      {"PgDn 6~", "\x1b[6~", {0, 81}},
      {"Home 7~", "\x1b[7~", {0, 71}},
      {"End 8~", "\x1b[8~", {0, 79}},
      // xterm's modifier parameter: 2 Shift (the plain code, as on the PC),
      // 3 Alt, 5 Ctrl; of several, Ctrl before Alt before Shift.
      {"Shift-Up", "\x1b[1;2A", {0, 72}},
      {"Shift-Down", "\x1b[1;2B", {0, 80}},
      {"Shift-Right", "\x1b[1;2C", {0, 77}},
      {"Shift-Left", "\x1b[1;2D", {0, 75}},
      {"Shift-Home", "\x1b[1;2H", {0, 71}},
      {"Shift-End", "\x1b[1;2F", {0, 79}},
      {"Alt-Up", "\x1b[1;3A", {0, 152}},
      {"Alt-Down", "\x1b[1;3B", {0, 160}},
      {"Alt-Right", "\x1b[1;3C", {0, 157}},
      {"Alt-Left", "\x1b[1;3D", {0, 155}},
      {"Alt-Home", "\x1b[1;3H", {0, 151}},
      {"Alt-End", "\x1b[1;3F", {0, 159}},
      {"Ctrl-Up", "\x1b[1;5A", {0, 141}},
      {"Ctrl-Down", "\x1b[1;5B", {0, 145}},
      {"Ctrl-Right", "\x1b[1;5C", {0, 116}},
      {"Ctrl-Left", "\x1b[1;5D", {0, 115}},
      {"Ctrl-Home", "\x1b[1;5H", {0, 119}},
      {"Ctrl-End", "\x1b[1;5F", {0, 117}},
      {"Shift-Ins", "\x1b[2;2~", {0, 82}},
      {"Alt-Ins", "\x1b[2;3~", {0, 162}},
      {"Ctrl-Ins", "\x1b[2;5~", {0, 146}},
      {"Shift-Del", "\x1b[3;2~", {0, 83}},
      {"Alt-Del", "\x1b[3;3~", {0, 163}},
      {"Ctrl-Del", "\x1b[3;5~", {0, 147}},
      {"Shift-PgUp", "\x1b[5;2~", {0, 73}},
      {"Alt-PgUp", "\x1b[5;3~", {0, 153}},
      {"Ctrl-PgUp", "\x1b[5;5~", {0, 132}},
      {"Shift-PgDn", "\x1b[6;2~", {0, 81}},
      {"Alt-PgDn", "\x1b[6;3~", {0, 161}},
      {"Ctrl-PgDn", "\x1b[6;5~", {0, 118}},
      {"Ctrl-Home 1~", "\x1b[1;5~", {0, 119}},
      {"Alt-End 4~", "\x1b[4;3~", {0, 159}},
      {"Shift-Alt-Up: Alt", "\x1b[1;4A", {0, 152}},
      {"Shift-Ctrl-Up: Ctrl", "\x1b[1;6A", {0, 141}},
      {"Alt-Ctrl-Up: Ctrl", "\x1b[1;7A", {0, 141}},
      {"Shift-Alt-Ctrl-Up: Ctrl", "\x1b[1;8A", {0, 141}},
      {"Meta-Up: plain", "\x1b[1;9A", {0, 72}},
      {"modifier 1: plain", "\x1b[1;1A", {0, 72}},
      {"Ctrl-Up SS3", "\x1bO5A", {0, 141}},
      {"modifier 1 SS3", "\x1bO1A", {0, 72}},
      // Function keys: PF1-PF4 after SS3 (VT100, xterm), 11~ to 24~ (VT220,
      // xterm, rxvt), ESC [ [ A to E (the Linux console).
      {"F1 SS3", "\x1bOP", {0, 59}},
      {"F2 SS3", "\x1bOQ", {0, 60}},
      {"F3 SS3", "\x1bOR", {0, 61}},
      {"F4 SS3", "\x1bOS", {0, 62}},
      {"F1 CSI P", "\x1b[P", {0, 59}},
      {"F1 11~", "\x1b[11~", {0, 59}},
      {"F2 12~", "\x1b[12~", {0, 60}},
      {"F3 13~", "\x1b[13~", {0, 61}},
      {"F4 14~", "\x1b[14~", {0, 62}},
      {"F5", "\x1b[15~", {0, 63}},
      {"F6", "\x1b[17~", {0, 64}},
      {"F7", "\x1b[18~", {0, 65}},
      {"F8", "\x1b[19~", {0, 66}},
      {"F9", "\x1b[20~", {0, 67}},
      {"F10", "\x1b[21~", {0, 68}},
      {"F11", "\x1b[23~", {0, 133}},
      {"F12", "\x1b[24~", {0, 134}},
      {"F1 linux", "\x1b[[A", {0, 59}},
      {"F2 linux", "\x1b[[B", {0, 60}},
      {"F3 linux", "\x1b[[C", {0, 61}},
      {"F4 linux", "\x1b[[D", {0, 62}},
      {"F5 linux", "\x1b[[E", {0, 63}},
      {"Shift-F1", "\x1b[1;2P", {0, 84}},
      {"Shift-F2", "\x1b[1;2Q", {0, 85}},
      {"Shift-F3", "\x1b[1;2R", {0, 86}},
      {"Shift-F4", "\x1b[1;2S", {0, 87}},
      {"Shift-F5", "\x1b[15;2~", {0, 88}},
      {"Shift-F6", "\x1b[17;2~", {0, 89}},
      {"Shift-F7", "\x1b[18;2~", {0, 90}},
      {"Shift-F8", "\x1b[19;2~", {0, 91}},
      {"Shift-F9", "\x1b[20;2~", {0, 92}},
      {"Shift-F10", "\x1b[21;2~", {0, 93}},
      {"Shift-F11", "\x1b[23;2~", {0, 135}},
      {"Shift-F12", "\x1b[24;2~", {0, 136}},
      {"Ctrl-F1", "\x1b[1;5P", {0, 94}},
      {"Ctrl-F2", "\x1b[1;5Q", {0, 95}},
      {"Ctrl-F3", "\x1b[1;5R", {0, 96}},
      {"Ctrl-F4", "\x1b[1;5S", {0, 97}},
      {"Ctrl-F5", "\x1b[15;5~", {0, 98}},
      {"Ctrl-F6", "\x1b[17;5~", {0, 99}},
      {"Ctrl-F7", "\x1b[18;5~", {0, 100}},
      {"Ctrl-F8", "\x1b[19;5~", {0, 101}},
      {"Ctrl-F9", "\x1b[20;5~", {0, 102}},
      {"Ctrl-F10", "\x1b[21;5~", {0, 103}},
      {"Ctrl-F11", "\x1b[23;5~", {0, 137}},
      {"Ctrl-F12", "\x1b[24;5~", {0, 138}},
      {"Alt-F1", "\x1b[1;3P", {0, 104}},
      {"Alt-F2", "\x1b[1;3Q", {0, 105}},
      {"Alt-F3", "\x1b[1;3R", {0, 106}},
      {"Alt-F4", "\x1b[1;3S", {0, 107}},
      {"Alt-F5", "\x1b[15;3~", {0, 108}},
      {"Alt-F6", "\x1b[17;3~", {0, 109}},
      {"Alt-F7", "\x1b[18;3~", {0, 110}},
      {"Alt-F8", "\x1b[19;3~", {0, 111}},
      {"Alt-F9", "\x1b[20;3~", {0, 112}},
      {"Alt-F10", "\x1b[21;3~", {0, 113}},
      {"Alt-F11", "\x1b[23;3~", {0, 139}},
      {"Alt-F12", "\x1b[24;3~", {0, 140}},
      {"Shift-F1 SS3", "\x1bO2P", {0, 84}},
      {"Alt-F2 SS3", "\x1bO3Q", {0, 105}},
      {"Ctrl-F4 SS3", "\x1bO5S", {0, 97}},
      {"Ctrl-F1 11~", "\x1b[11;5~", {0, 94}},
      // rxvt: Shift with an arrow is CSI a to d; an editing or function key
      // ends in $ with Shift, ^ with Ctrl, @ with both (taken as Ctrl).
      {"Shift-Up rxvt", "\x1b[a", {0, 72}},
      {"Shift-Down rxvt", "\x1b[b", {0, 80}},
      {"Shift-Right rxvt", "\x1b[c", {0, 77}},
      {"Shift-Left rxvt", "\x1b[d", {0, 75}},
      {"Shift-Home rxvt", "\x1b[7$", {0, 71}},
      {"Shift-End rxvt", "\x1b[8$", {0, 79}},
      {"Shift-Ins rxvt", "\x1b[2$", {0, 82}},
      {"Shift-Del rxvt", "\x1b[3$", {0, 83}},
      {"Shift-PgUp rxvt", "\x1b[5$", {0, 73}},
      {"Shift-PgDn rxvt", "\x1b[6$", {0, 81}},
      {"Ctrl-Home rxvt", "\x1b[7^", {0, 119}},
      {"Ctrl-End rxvt", "\x1b[8^", {0, 117}},
      {"Ctrl-Ins rxvt", "\x1b[2^", {0, 146}},
      {"Ctrl-Del rxvt", "\x1b[3^", {0, 147}},
      {"Ctrl-PgUp rxvt", "\x1b[5^", {0, 132}},
      {"Ctrl-PgDn rxvt", "\x1b[6^", {0, 118}},
      {"Ctrl-Shift-Del rxvt", "\x1b[3@", {0, 147}},
      {"Ctrl-Shift-Home rxvt", "\x1b[7@", {0, 119}},
      {"Shift-F1 rxvt", "\x1b[11$", {0, 84}},
      {"Shift-F11 rxvt", "\x1b[23$", {0, 135}},
      {"Shift-F12 rxvt", "\x1b[24$", {0, 136}},
      {"Ctrl-F1 rxvt", "\x1b[11^", {0, 94}},
      {"Ctrl-F2 rxvt", "\x1b[12^", {0, 95}},
      {"Ctrl-F11 rxvt", "\x1b[23^", {0, 137}},
      {"Ctrl-F12 rxvt", "\x1b[24^", {0, 138}},
      {"Ctrl-Shift-F5 rxvt", "\x1b[15@", {0, 98}},
      {"Ctrl-Up rxvt: nothing", "\x1bOa", {}},
      {"Ctrl-Down rxvt: nothing", "\x1bOb", {}},
      {"Ctrl-Right rxvt: nothing", "\x1bOc", {}},
      {"Ctrl-Left rxvt: nothing", "\x1bOd", {}},
      // The Linux console's shifted function keys, 25~ to 34~, as Shift-F1
      // to Shift-F10 whatever the modifier says.
      {"linux 25~", "\x1b[25~", {0, 84}},
      {"linux 26~", "\x1b[26~", {0, 85}},
      {"linux 27~", "\x1b[27~", {0, 86}},
      {"linux 28~", "\x1b[28~", {0, 87}},
      {"linux 29~", "\x1b[29~", {0, 88}},
      {"linux 30~", "\x1b[30~", {0, 89}},
      {"linux 31~", "\x1b[31~", {0, 90}},
      {"linux 32~", "\x1b[32~", {0, 91}},
      {"linux 33~", "\x1b[33~", {0, 92}},
      {"linux 34~", "\x1b[34~", {0, 93}},
      {"linux 25~ with Ctrl", "\x1b[25;5~", {0, 84}},
      {"linux 34~ rxvt Ctrl", "\x1b[34^", {0, 93}},
      // Numbers no key has.
      {"0~", "\x1b[0~", {}},
      {"~ alone", "\x1b[~", {}},
      {"9~", "\x1b[9~", {}},
      {"16~", "\x1b[16~", {}},
      {"22~", "\x1b[22~", {}},
      {"35~", "\x1b[35~", {}},
      {"huge number", "\x1b[99999999999999999999~", {}},
      {"linux [[F", "\x1b[[F", {}},
      // Shift-Tab, whatever the modifier; the keypad in application mode
      // (VT220): Enter, digits and signs as typed.
      {"Shift-Tab", "\x1b[Z", {0, 15}},
      {"Shift-Tab with Ctrl", "\x1b[1;5Z", {0, 15}},
      {"Z after SS3: nothing", "\x1bOZ", {}},
      {"keypad Enter", "\x1bOM", {13}},
      {"keypad *", "\x1bOj", {'*'}},
      {"keypad +", "\x1bOk", {'+'}},
      {"keypad ,", "\x1bOl", {','}},
      {"keypad -", "\x1bOm", {'-'}},
      {"keypad .", "\x1bOn", {'.'}},
      {"keypad /", "\x1bOo", {'/'}},
      {"keypad 0", "\x1bOp", {'0'}},
      {"keypad 1", "\x1bOq", {'1'}},
      {"keypad 2", "\x1bOr", {'2'}},
      {"keypad 3", "\x1bOs", {'3'}},
      {"keypad 4", "\x1bOt", {'4'}},
      {"keypad 5", "\x1bOu", {'5'}},
      {"keypad 6", "\x1bOv", {'6'}},
      {"keypad 7", "\x1bOw", {'7'}},
      {"keypad 8", "\x1bOx", {'8'}},
      {"keypad 9", "\x1bOy", {'9'}},
      {"keypad = (X): nothing", "\x1bOX", {}},
      // Alt with a letter, a digit, minus and equals: Esc and the key.
      {"Alt-A", "\x1b" "a", {0, 30}},
      {"Alt-B", "\x1b" "b", {0, 48}},
      {"Alt-C", "\x1b" "c", {0, 46}},
      {"Alt-D", "\x1b" "d", {0, 32}},
      {"Alt-E", "\x1b" "e", {0, 18}},
      {"Alt-F", "\x1b" "f", {0, 33}},
      {"Alt-G", "\x1bg", {0, 34}},
      {"Alt-H", "\x1bh", {0, 35}},
      {"Alt-I", "\x1bi", {0, 23}},
      {"Alt-J", "\x1bj", {0, 36}},
      {"Alt-K", "\x1bk", {0, 37}},
      {"Alt-L", "\x1bl", {0, 38}},
      {"Alt-M", "\x1bm", {0, 50}},
      {"Alt-N", "\x1bn", {0, 49}},
      {"Alt-O", "\x1bo", {0, 24}},
      {"Alt-P", "\x1bp", {0, 25}},
      {"Alt-Q", "\x1bq", {0, 16}},
      {"Alt-R", "\x1br", {0, 19}},
      {"Alt-S", "\x1bs", {0, 31}},
      {"Alt-T", "\x1bt", {0, 20}},
      {"Alt-U", "\x1bu", {0, 22}},
      {"Alt-V", "\x1bv", {0, 47}},
      {"Alt-W", "\x1bw", {0, 17}},
      {"Alt-X", "\x1bx", {0, 45}},
      {"Alt-Y", "\x1by", {0, 21}},
      {"Alt-Z", "\x1bz", {0, 44}},
      {"Alt-Shift-Q", "\x1bQ", {0, 16}},
      {"Alt-Shift-M", "\x1bM", {0, 50}},
      {"Alt-1", "\x1b" "1", {0, 120}},
      {"Alt-2", "\x1b" "2", {0, 121}},
      {"Alt-3", "\x1b" "3", {0, 122}},
      {"Alt-4", "\x1b" "4", {0, 123}},
      {"Alt-5", "\x1b" "5", {0, 124}},
      {"Alt-6", "\x1b" "6", {0, 125}},
      {"Alt-7", "\x1b" "7", {0, 126}},
      {"Alt-8", "\x1b" "8", {0, 127}},
      {"Alt-9", "\x1b" "9", {0, 128}},
      {"Alt-0", "\x1b" "0", {0, 129}},
      {"Alt-minus", "\x1b-", {0, 130}},
      {"Alt-equals", "\x1b=", {0, 131}},
      // Sequences cut off by the end of the burst: Esc, the rest as typed;
      // ESC O is Alt-O, like Esc with any letter.
      {"Esc", "\x1b", {27}},
      {"Esc Esc", "\x1b\x1b", {27, 27}},
      {"Esc [", "\x1b[", {27, '['}},
      {"unfinished CSI", "\x1b[1;5", {27, '[', '1', ';', '5'}},
      {"ESC O: Alt-O", "\x1bO", {0, 24}},
      {"ESC O and a modifier", "\x1bO5", {0, 24, '5'}},
      {"unfinished X10 report", "\x1b[M!!", {27, '[', 'M', '!', '!'}},
      {"unfinished linux key", "\x1b[[", {27, '[', '['}},
      {"CSI broken by a control byte", "\x1b[1\x01", {27, '[', '1', 1}},
      {"Esc and a sign", "\x1b!", {27, '!'}},
      {"Esc and a blank", "\x1b ", {27, ' '}},
      {"SS3 with 0: nothing, the next byte typed", "\x1bO0A", {'A'}},
      {"unknown CSI", "\x1b[99x", {}},
      {"private CSI", "\x1b[?25h", {}},
      // Mouse reports give no key.
      {"SGR report", "\x1b[<0;5;5M", {}},
      {"X10 report", "\x1b[M !!", {}},
      // Control bytes: Backspace as 127 or 8, Enter as CR or LF, Ctrl-@ (0)
      // as an extended key, the others as they are.
      {"Ctrl-@", std::string(1, '\0'), {0, 3}},
      {"Backspace 127", "\x7f", {8}},
      {"Backspace 8", "\x08", {8}},
      {"Enter CR", "\r", {13}},
      {"Enter LF", "\n", {13}},
      {"Tab", "\t", {9}},
      {"Ctrl-A", "\x01", {1}},
      {"Ctrl-_", "\x1f", {31}},
      {"letters", "aZ~", {'a', 'Z', '~'}},
      // Text beyond ASCII in UTF-8: the code page 437 byte, or nothing.
      {"u umlaut", "\xc3\xbc", {0x81}},
      {"e acute", "\xc3\xa9", {0x82}},
      {"pound", "\xc2\xa3", {0x9C}},
      {"sharp s", "\xc3\x9f", {0xE1}},
      {"full block", "\xe2\x96\x88", {0xDB}},
      {"euro: none", "\xe2\x82\xac", {}},
      {"emoji: none", "\xf0\x9f\x98\x80", {}},
      {"broken byte", "\xff", {}},
      {"cut-off character", "\xc3", {}},
      {"character broken by a letter", "\xc3" "A", {'A'}},
  };
  return table;
}

TEST_F(KeyDecoder, EveryKeySequenceGivesItsCodes) {
  for (const KeyCase& c : KeyTable()) EXPECT_EQ(CodesOf(c.bytes), c.codes) << c.name;
}

// A sequence whose bytes come in several reads, each within the Esc wait of
// the one before, is still one key; so is a character.
class PiecesBackend : public Backend {
 public:
  std::deque<std::string> pieces;
  void present() override {}
  int read_input(uint8_t* buf, size_t size, int) override {
    if (pieces.empty()) return -1;
    const size_t n = std::min(size, pieces.front().size());
    std::copy_n(pieces.front().begin(), n, buf);
    pieces.pop_front();
    return static_cast<int>(n);
  }
  bool has_mouse() override { return true; }
  void pause(int) override {}
};

TEST_F(KeyDecoder, PiecesArrivingWithinTheWaitMakeOneKey) {
  PiecesBackend pieces;
  pieces.pieces = {"\x1b", "[", "1;", "5", "A", "\x1b", "O", "P",
                   "\xe2\x96", "\x88", "\x1b", "x", "z"};
  set_backend(&pieces);
  EXPECT_EQ(CodesBeforeZ(), (Codes{0, 141, 0, 59, 0xDB, 0, 45}));
}

TEST_F(KeyDecoder, OneByteCharactersAreLatin1) {
  set_utf8_terminal(false);
  EXPECT_EQ(CodesOf("\xfc\xe9\xa3"), (Codes{0x81, 0x82, 0x9C}));
  EXPECT_EQ(CodesOf("\x80"), Codes{});  // a C1 control has no character
}

// --- Mouse reports -----------------------------------------------------------

struct ReportCase {
  const char* name;
  std::string bytes;
  int buttons, col, row;  // what the driver holds afterwards
  int presses, releases;  // of the left button
};

std::string X10(int b, int col, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + b) + static_cast<char>(33 + col) +
         static_cast<char>(33 + row);
}

TEST_F(KeyDecoder, MouseReportsReachTheDriver) {
  const ReportCase cases[] = {
      {"SGR left", "\x1b[<0;5;6M", 1, 4, 5, 1, 0},
      {"SGR middle", "\x1b[<1;5;6M", 4, 4, 5, 0, 0},
      {"SGR right", "\x1b[<2;5;6M", 2, 4, 5, 0, 0},
      {"SGR click", "\x1b[<0;5;6M\x1b[<0;9;2m", 0, 8, 1, 1, 1},
      {"SGR right and left, right let go", "\x1b[<2;3;3M\x1b[<0;3;3M\x1b[<2;3;3m", 1, 2, 2, 1, 0},
      {"SGR motion held", "\x1b[<0;1;1M\x1b[<32;11;3M", 1, 10, 2, 1, 0},
      {"SGR wheel", "\x1b[<64;5;6M\x1b[<65;5;6M", 0, 0, 0, 0, 0},
      {"SGR beyond the screen", "\x1b[<0;90;3M", 0, 0, 0, 0, 0},
      {"SGR far beyond", "\x1b[<0;1234567;1M", 0, 0, 0, 0, 0},
      {"SGR with a fourth number", "\x1b[<0;5;6;9M", 1, 4, 5, 1, 0},
      {"SGR last cell", "\x1b[<0;80;25M", 1, 79, 24, 1, 0},
      {"X10 left", X10(0, 4, 5), 1, 4, 5, 1, 0},
      {"X10 middle", X10(1, 4, 5), 4, 4, 5, 0, 0},
      {"X10 right", X10(2, 4, 5), 2, 4, 5, 0, 0},
      {"X10 click", X10(0, 4, 5) + X10(3, 6, 7), 0, 6, 7, 1, 1},
      {"X10 release lets every button go", X10(0, 1, 1) + X10(2, 1, 1) + X10(3, 1, 1),
       0, 1, 1, 1, 1},
      {"X10 motion held", X10(0, 1, 1) + X10(32, 20, 10), 1, 20, 10, 1, 0},
      {"X10 wheel", X10(64, 4, 5), 0, 0, 0, 0, 0},
      {"X10 then SGR release", X10(0, 4, 5) + "\x1b[<0;5;6m", 0, 4, 5, 1, 1},
  };
  for (const ReportCase& c : cases) {
    reset_mouse_driver();
    script = ScriptedBackend();
    REGS16 r;
    set_backend(&script);
    int33(r);  // the reset finds the driver
    ASSERT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(CodesOf(c.bytes), Codes{}) << c.name;
    r = REGS16{};
    r.ax = 3;
    int33(r);
    EXPECT_EQ(r.bx, c.buttons) << c.name;
    EXPECT_EQ(r.cx, c.col * 8) << c.name;
    EXPECT_EQ(r.dx, c.row * 8) << c.name;
    r = REGS16{};
    r.ax = 5;
    int33(r);
    EXPECT_EQ(r.bx, c.presses) << c.name;
    r = REGS16{};
    r.ax = 6;
    int33(r);
    EXPECT_EQ(r.bx, c.releases) << c.name;
  }
}

}  // namespace
}  // namespace platform
