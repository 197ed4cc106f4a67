// The key decoder: the bytes a terminal sends for a key become what the
// PC's BIOS gives for it, a character or 0 and a scan code. The sequences
// come from xterm's control sequences (CSI and SS3 keys with a modifier
// parameter), the VT220 (editing keypad, function keys, application keypad),
// rxvt's reference (its own Shift and Ctrl forms) and the Linux
// console_codes manual (its F1 to F5 and shifted function keys); each is in
// one of the tables below.
#include "platform/keyboard.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/letters.h"
#include "platform/mousedrv.h"
#include "platform/mousereport.h"
#include "platform/textcodec.h"

namespace platform {

namespace {

// --- What the keys give ------------------------------------------------------

// Scan codes of the PC keyboard, as getch gives them after a 0.
enum Scan : uint8_t {
  kScanCtrlAt = 3, kScanShiftTab = 15,
  kScanF1 = 59,  // to F10, 68
  kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75, kScanRight = 77,
  kScanEnd = 79, kScanDown = 80, kScanPgDn = 81, kScanIns = 82, kScanDel = 83,
  kScanShiftF1 = 84,  // to Shift-F10, 93
  kScanCtrlF1 = 94,   // to Ctrl-F10, 103
  kScanAltF1 = 104,   // to Alt-F10, 113
  kScanCtrlLeft = 115, kScanCtrlRight = 116, kScanCtrlEnd = 117, kScanCtrlPgDn = 118,
  kScanCtrlHome = 119,
  kScanAlt1 = 120,  // Alt with the digit row 1 ... 9, 0, then minus and equals: to 131
  kScanCtrlPgUp = 132,
  kScanF11 = 133, kScanShiftF11 = 135, kScanCtrlF11 = 137, kScanAltF11 = 139,  // F12 one above each
  kScanCtrlUp = 141, kScanCtrlDown = 145, kScanCtrlIns = 146, kScanCtrlDel = 147,
  kScanAltHome = 151, kScanAltUp = 152, kScanAltPgUp = 153, kScanAltLeft = 155,
  kScanAltRight = 157, kScanAltEnd = 159, kScanAltDown = 160, kScanAltPgDn = 161,
  kScanAltIns = 162, kScanAltDel = 163,
};

// Scan codes of Alt with a letter, by letter.
constexpr uint8_t kScanAltLetter[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// The keys after kScanAlt1, in the order of their scan codes.
constexpr std::string_view kAltDigitRow = "1234567890-=";

// The modifier held with a key; kAsSent in a table: the one the sequence names.
enum Mod : uint8_t { kPlain, kShift, kCtrl, kAlt, kAsSent };

// A key's scan codes plain, with Shift, with Ctrl and with Alt. The cursor
// and editing keys keep their plain code with Shift, as on the PC.
struct KeyCodes {
  uint8_t with[4];
};

constexpr KeyCodes kUp = {{kScanUp, kScanUp, kScanCtrlUp, kScanAltUp}};
constexpr KeyCodes kDown = {{kScanDown, kScanDown, kScanCtrlDown, kScanAltDown}};
constexpr KeyCodes kRight = {{kScanRight, kScanRight, kScanCtrlRight, kScanAltRight}};
constexpr KeyCodes kLeft = {{kScanLeft, kScanLeft, kScanCtrlLeft, kScanAltLeft}};
constexpr KeyCodes kHome = {{kScanHome, kScanHome, kScanCtrlHome, kScanAltHome}};
constexpr KeyCodes kEnd = {{kScanEnd, kScanEnd, kScanCtrlEnd, kScanAltEnd}};
constexpr KeyCodes kPgUp = {{kScanPgUp, kScanPgUp, kScanCtrlPgUp, kScanAltPgUp}};
constexpr KeyCodes kPgDn = {{kScanPgDn, kScanPgDn, kScanCtrlPgDn, kScanAltPgDn}};
constexpr KeyCodes kIns = {{kScanIns, kScanIns, kScanCtrlIns, kScanAltIns}};
constexpr KeyCodes kDel = {{kScanDel, kScanDel, kScanCtrlDel, kScanAltDel}};
constexpr KeyCodes kShiftTab = {{kScanShiftTab, kScanShiftTab, kScanShiftTab, kScanShiftTab}};

// Function key n, 1 to 12. F11 and F12 came later and have codes of their own.
constexpr KeyCodes function_key(int n) {
  const bool late = n > 10;
  const auto code = [&](int f1, int f11) {
    return static_cast<uint8_t>(late ? f11 + n - 11 : f1 + n - 1);
  };
  return {{code(kScanF1, kScanF11), code(kScanShiftF1, kScanShiftF11),
           code(kScanCtrlF1, kScanCtrlF11), code(kScanAltF1, kScanAltF11)}};
}

// --- Which sequence is which key ---------------------------------------------

// A key by what names it in its sequence (a final byte or a number), with
// the modifier it always has, or kAsSent.
struct SeqKey {
  int seq;
  KeyCodes key;
  Mod mod;
};

// Final bytes that end CSI and SS3 sequences alike: xterm's cursor keys,
// Home and End, and PF1 to PF4 (VT100), which xterm sends for F1 to F4.
constexpr SeqKey kSharedFinals[] = {
    {'A', kUp, kAsSent},             {'B', kDown, kAsSent},
    {'C', kRight, kAsSent},          {'D', kLeft, kAsSent},
    {'H', kHome, kAsSent},           {'F', kEnd, kAsSent},
    {'P', function_key(1), kAsSent}, {'Q', function_key(2), kAsSent},
    {'R', function_key(3), kAsSent}, {'S', function_key(4), kAsSent},
};

// Final bytes only after CSI: Shift-Tab (xterm; the same code whatever else
// is held), and rxvt's Shift with an arrow.
constexpr SeqKey kCsiFinals[] = {
    {'Z', kShiftTab, kPlain}, {'a', kUp, kShift},    {'b', kDown, kShift},
    {'c', kRight, kShift},    {'d', kLeft, kShift},
};

// Numbered keys, CSI n ~: the VT220's editing keypad (Find as Home, Insert,
// Remove as Del, Select as End, Prev, Next), rxvt's Home and End, the VT220
// function keys as xterm sends F1 to F12, and the Linux console's shifted
// function keys, taken as Shift-F1 to Shift-F10 whatever is held.
constexpr SeqKey kNumberKeys[] = {
    {1, kHome, kAsSent},  {2, kIns, kAsSent},   {3, kDel, kAsSent},   {4, kEnd, kAsSent},
    {5, kPgUp, kAsSent},  {6, kPgDn, kAsSent},  {7, kHome, kAsSent},  {8, kEnd, kAsSent},
    {11, function_key(1), kAsSent},  {12, function_key(2), kAsSent},
    {13, function_key(3), kAsSent},  {14, function_key(4), kAsSent},
    {15, function_key(5), kAsSent},  {17, function_key(6), kAsSent},
    {18, function_key(7), kAsSent},  {19, function_key(8), kAsSent},
    {20, function_key(9), kAsSent},  {21, function_key(10), kAsSent},
    {23, function_key(11), kAsSent}, {24, function_key(12), kAsSent},
    {25, function_key(1), kShift},   {26, function_key(2), kShift},
    {27, function_key(3), kShift},   {28, function_key(4), kShift},
    {29, function_key(5), kShift},   {30, function_key(6), kShift},
    {31, function_key(7), kShift},   {32, function_key(8), kShift},
    {33, function_key(9), kShift},   {34, function_key(10), kShift},
};

// The final byte of a numbered key: ~ with the modifier as its second
// number (VT220, xterm), or rxvt's $ with Shift, ^ with Ctrl and @ with
// both, taken as Ctrl (Ctrl wins, as in modifier_of).
struct NumberFinal {
  int seq;
  Mod mod;
};
constexpr NumberFinal kNumberFinals[] = {{'~', kAsSent}, {'$', kShift}, {'^', kCtrl}, {'@', kCtrl}};

// Bracketed paste: the terminal sends ESC [ 200 ~ before pasted text and
// ESC [ 201 ~ after it (xterm's mode 2004; terminfo's PS and PE).
constexpr int kPasteStart = 200;
constexpr int kPasteEnd = 201;
constexpr std::string_view kPasteEndMarker = "\x1b[201~";

// The VT220's application keypad after SS3: Enter as M, the signs and
// digits as j to y.
constexpr char kKeypadEnter = 'M';
constexpr char kKeypadFirst = 'j';
constexpr std::string_view kKeypadTyped = "*+,-./0123456789";

// The entry of a table whose sequence byte or number is `seq`, or null.
template <typename Entry, size_t N>
const Entry* look_up(const Entry (&table)[N], int seq) {
  for (const Entry& e : table)
    if (e.seq == seq) return &e;
  return nullptr;
}

// The modifier of xterm's parameter: 1 none, then 1 plus the bits 1 Shift,
// 2 Alt, 4 Ctrl (8 Meta, ignored); of several, Ctrl before Alt before Shift.
Mod modifier_of(int param) {
  const int bits = param > 1 ? param - 1 : 0;
  if (bits & 4) return kCtrl;
  if (bits & 2) return kAlt;
  if (bits & 1) return kShift;
  return kPlain;
}

Mod pick_modifier(Mod fixed, Mod sent) { return fixed == kAsSent ? sent : fixed; }

// The numbers of a CSI sequence's parameters (ESC [ 1 ; 5 A: 1 and 5), 0
// where one is missing: digits make a number, held below a million; ';'
// starts the next; other bytes ('<', '?') count for nothing; numbers past
// the third are ignored.
using Params = std::array<int, 3>;
Params read_params(std::string_view text) {
  Params p{};
  size_t k = 0;
  for (const char ch : text) {
    if (ch == ';') {
      if (++k == p.size()) break;
    } else if (ch >= '0' && ch <= '9' && p[k] < 100000) {
      p[k] = p[k] * 10 + (ch - '0');
    }
  }
  return p;
}

// --- The decoder ---------------------------------------------------------------

// Keys that reach getch only where they are taken (set_paste_typed,
// set_wheel_scrolls): typed in a paste, or made by a turn of the wheel.
enum Mark : uint8_t { kTyped = 0, kPasted = 1, kWheel = 2 };

// One piece of decoded input: a BIOS byte, or a mouse report.
struct Decoded {
  bool is_report = false;
  uint8_t byte = 0;
  ButtonReport report;
  uint8_t mark = kTyped;
};

// A BIOS byte for getch, with its mark above it.
using Key = uint16_t;

struct Keyboard {
  std::deque<Key> keys;         // BIOS bytes for getch: characters, or 0 and a scan code
  std::deque<Decoded> decoded;  // decoded, not yet passed on; in the order it came
  std::string pending;          // terminal bytes not yet decoded
  unsigned long looks_at_step = 0;  // button_looks() when input was last passed on
  bool gone = false;            // the input has gone for good
  bool pasting = false;         // between the terminal's paste markers
  bool paste_typed = false;     // pasted keys reach getch (a text field waits)
  bool wheel_scrolls = false;   // the wheel's keys reach getch (a list waits)
  bool last_from_wheel = false; // the key getch gave last came from the wheel
};

Keyboard kb;

constexpr uint8_t kEsc = 27;

// A byte decoded in a paste is marked as pasted.
void put_char(uint8_t c, uint8_t mark) { kb.decoded.push_back({false, c, {}, mark}); }
void put_char(uint8_t c) { put_char(c, kb.pasting ? kPasted : kTyped); }
void put_scan(uint8_t scan) {
  put_char(0);
  put_char(scan);
}
void put_key(const KeyCodes& key, Mod mod) { put_scan(key.with[mod]); }
void put_seq_key(const SeqKey& k, Mod sent) { put_key(k.key, pick_modifier(k.mod, sent)); }
void put_report(const std::optional<ButtonReport>& report) {
  if (report) kb.decoded.push_back({true, 0, *report});
}

// A mouse report with its button code: a turn of the wheel (64 up, 65
// down; 66 and 67, sideways, give nothing) is Up or Down marked as the
// wheel's, which only a list that scrolls takes.
constexpr int kWheelCode = 64;
void put_report_or_wheel(int code, const std::optional<ButtonReport>& report) {
  if (!(code & kWheelCode)) return put_report(report);
  if ((code & 3) > 1) return;
  const uint8_t scan = (code & 1) ? kScanDown : kScanUp;
  put_char(0, kWheel);
  put_char(scan, kWheel);
}

// Alt with a letter (either case), a digit, minus or equals; false for any
// other byte.
bool put_alt(uint8_t c) {
  c = yako::UpperAtoZ(c);
  if (c >= 'A' && c <= 'Z') {
    put_scan(kScanAltLetter[c - 'A']);
    return true;
  }
  const size_t at = kAltDigitRow.find(static_cast<char>(c));
  if (at == std::string_view::npos) return false;
  put_scan(static_cast<uint8_t>(kScanAlt1 + at));
  return true;
}

// Esc as typed: with the byte after it Alt and that key where it makes one
// (2 bytes taken), else Esc alone (1 byte), whatever follows read as typed.
size_t put_typed_esc() {
  if (kb.pending.size() >= 2 && put_alt(static_cast<uint8_t>(kb.pending[1]))) return 2;
  put_char(kEsc);
  return 1;
}

// A sequence not complete yet. While its burst lasts (bytes keep coming
// within esc_delay_ms of each other) the rest may still come: 0, wait. Once
// the burst has ended its bytes were typed as they are (put_typed_esc).
size_t decode_unfinished(bool complete) { return complete ? put_typed_esc() : 0; }

// ESC O, a modifier digit or none, and the final byte: the keys CSI has
// too, Enter and the application keypad.
void put_ss3_key(char final, Mod sent) {
  if (const SeqKey* k = look_up(kSharedFinals, final)) return put_seq_key(*k, sent);
  if (final == kKeypadEnter) return put_char('\r');
  const auto at = static_cast<size_t>(final - kKeypadFirst);  // below j: far past the end
  if (at < kKeypadTyped.size()) put_char(static_cast<uint8_t>(kKeypadTyped[at]));
}

size_t decode_ss3(bool complete) {
  const std::string& s = kb.pending;
  size_t at = 2;
  Mod sent = kPlain;
  if (at < s.size() && s[at] >= '1' && s[at] <= '9') sent = modifier_of(s[at++] - '0');
  if (at >= s.size()) return decode_unfinished(complete);
  put_ss3_key(s[at], sent);
  return at + 1;
}

// ESC [ params final, a key; a final byte no key has gives nothing.
void put_csi_key(const Params& p, char final) {
  Mod sent = modifier_of(p[1]);
  const SeqKey* k = look_up(kSharedFinals, final);
  if (!k) k = look_up(kCsiFinals, final);
  if (!k) {
    const NumberFinal* f = look_up(kNumberFinals, final);
    if (!f) return;
    sent = pick_modifier(f->mod, sent);
    k = look_up(kNumberKeys, p[0]);
  }
  if (k) put_seq_key(*k, sent);
}

// Where the final byte of the CSI sequence at the start of `s` stands, or
// npos when the bytes there end first. Parameter and intermediate bytes are
// 0x20 to 0x3F; rxvt ends its Shift keys in '$' after a digit, which is no
// final byte by those rules.
size_t csi_final_at(const std::string& s) {
  for (size_t i = 2; i < s.size(); ++i) {
    const auto b = static_cast<uint8_t>(s[i]);
    const bool rxvt_end = b == '$' && i > 2 && s[i - 1] >= '0' && s[i - 1] <= '9';
    if (b < 0x20 || b > 0x3F || rxvt_end) return i;
  }
  return std::string::npos;
}

// ESC [ params final: a key, or a mouse report in the SGR form.
size_t decode_csi_params(bool complete) {
  const std::string& s = kb.pending;
  const size_t at = csi_final_at(s);
  if (at == std::string::npos) return decode_unfinished(complete);
  const char final = s[at];
  const bool final_byte = (final >= 0x40 && final <= 0x7E) || final == '$';
  if (!final_byte) return put_typed_esc();  // broken: the rest as typed
  const std::string_view params(s.data() + 2, at - 2);
  const Params p = read_params(params);
  if (!params.empty() && params[0] == '<' && (final == 'M' || final == 'm'))
    put_report_or_wheel(p[0], sgr_report(p[0], p[1], p[2], final == 'm'));
  else if (final == '~' && (p[0] == kPasteStart || p[0] == kPasteEnd))
    kb.pasting = p[0] == kPasteStart;
  else
    put_csi_key(p, final);
  return at + 1;
}

// ESC [ M b x y, a mouse report in the X10 form; ESC [ [ A to E, the Linux
// console's F1 to F5; else ESC [ params final.
size_t decode_csi(bool complete) {
  const std::string& s = kb.pending;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const char third = s.size() > 2 ? s[2] : 0;
  if (third == 'M') {
    if (s.size() < 6) return decode_unfinished(complete);
    put_report_or_wheel(byte(3) - 32, x10_report(byte(3), byte(4), byte(5)));
    return 6;
  }
  if (third == '[') {
    if (s.size() < 4) return decode_unfinished(complete);
    if (s[3] >= 'A' && s[3] <= 'E') put_key(function_key(s[3] - 'A' + 1), kPlain);
    return 4;
  }
  return decode_csi_params(complete);
}

// ESC and what follows it: a CSI or an SS3 sequence, or Esc as typed.
size_t decode_escape(bool complete) {
  if (kb.pending.size() < 2) return decode_unfinished(complete);
  if (kb.pending[1] == '[') return decode_csi(complete);
  if (kb.pending[1] == 'O') return decode_ss3(complete);
  return put_typed_esc();
}

// A character beyond ASCII as the terminal encodes it: its code page 437
// byte, or nothing when it has none.
size_t decode_text(bool complete) {
  char32_t u = 0;
  const int n = decode_text_char(kb.pending, u, complete);
  const int c = u ? unicode_to_cp437(u) : -1;
  if (n > 0 && c >= 0x80) put_char(static_cast<uint8_t>(c));
  return static_cast<size_t>(n);
}

// Backspace as 8 whether the terminal sends 127 or 8, Enter as 13 whether
// it sends CR or LF, Ctrl-@ (0) as the PC's extended key 3.
void put_control_or_char(uint8_t b) {
  if (b == 0x7F || b == 8) return put_char(8);
  if (b == '\n' || b == '\r') return put_char('\r');
  if (b == 0) return put_scan(kScanCtrlAt);
  put_char(b);
}

// In a paste: the end marker, or Esc, which a paste does not type (a key
// sequence copied with the text is dropped byte by byte, as plain text).
size_t decode_pasted_escape(bool complete) {
  const std::string_view s(kb.pending);
  const std::string_view end = kPasteEndMarker.substr(0, std::min(s.size(), kPasteEndMarker.size()));
  if (s.substr(0, end.size()) != end) return 1;
  if (end.size() < kPasteEndMarker.size()) return complete ? 1 : 0;
  kb.pasting = false;
  return kPasteEndMarker.size();
}

// A line end in a paste: CR, LF or CR LF, one Enter each (a CR at the end
// of a burst still going on waits for an LF after it).
size_t decode_pasted_line_end(bool complete) {
  if (kb.pending.size() == 1 && kb.pending[0] == '\r' && !complete) return 0;
  put_char('\r');
  return kb.pending.size() >= 2 && kb.pending[0] == '\r' && kb.pending[1] == '\n' ? 2 : 1;
}

// The key at the start of `pending`: the bytes it took, 0 while unfinished.
// In a paste every byte is text, a line end Enter.
size_t decode_key(bool complete) {
  const auto b = static_cast<uint8_t>(kb.pending[0]);
  if (kb.pasting && b == kEsc) return decode_pasted_escape(complete);
  if (kb.pasting && (b == '\r' || b == '\n')) return decode_pasted_line_end(complete);
  if (b == kEsc) return decode_escape(complete);
  if (b >= 0x80) return decode_text(complete);
  put_control_or_char(b);
  return 1;
}

// Decodes as much of `pending` as can be told apart. With `complete`, the
// burst has ended and nothing may stay pending.
void decode(bool complete) {
  while (!kb.pending.empty()) {
    const size_t used = decode_key(complete);
    if (used == 0) return;
    kb.pending.erase(0, used);
  }
}

// --- Input from the backend ------------------------------------------------------

// Reads what the backend has within timeout_ms into `pending`: the number
// of bytes, 0 when the time ran out, -1 when the input is gone.
int take_in(int timeout_ms) {
  if (!backend()) return -1;
  uint8_t buf[512];
  const int n = backend()->read_input(buf, sizeof buf, timeout_ms);
  if (n > 0) kb.pending.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
  return n;
}

// Takes in a burst from the backend: waits up to timeout_ms for its first
// bytes, then for the rest of an unfinished sequence, and decodes it.
void take_in_burst(int timeout_ms) {
  int n = take_in(timeout_ms);
  while (n > 0) {
    decode(false);
    if (kb.pending.empty()) return;
    n = take_in(esc_delay_ms());
  }
  decode(true);
  if (n < 0) set_input_gone();
}

// The keys at the front of `decoded`, for getch.
Key key_of(const Decoded& d) { return static_cast<Key>(d.byte | d.mark << 8); }

void pass_on_keys() {
  while (!kb.decoded.empty() && !kb.decoded.front().is_report) {
    kb.keys.push_back(key_of(kb.decoded.front()));
    kb.decoded.pop_front();
  }
}

// Whether a key is one no one takes here.
bool unwanted(Key key) {
  const int mark = key >> 8;
  return ((mark & kPasted) && !kb.paste_typed) || ((mark & kWheel) && !kb.wheel_scrolls);
}

// The keys at the front that no one takes here: dropped.
void drop_unwanted() {
  while (!kb.keys.empty() && unwanted(kb.keys.front())) kb.keys.pop_front();
}

// The reports at the front of `decoded`, to the driver: presses together (a
// chord), any other report alone.
void pass_on_reports() {
  bool first = true;
  while (!kb.decoded.empty() && kb.decoded.front().is_report) {
    const ButtonReport report = kb.decoded.front().report;
    if (!report.press && !first) return;
    tell_driver(report);
    kb.decoded.pop_front();
    if (!report.press) return;
    first = false;
  }
}

// Passes decoded input on one step at a time, as if each step had come in a
// read of its own: the keys at the front, or mouse reports. Reports wait until
// the program has looked at the buttons since the last step (or waits for
// input without a limit), so that a press and its release that came in one
// read are one click, as when they come apart, and a key that came first is
// taken first.
void pass_on(bool waiting) {
  if (kb.decoded.empty()) return;
  if (!kb.decoded.front().is_report) {
    pass_on_keys();
  } else {
    if (!waiting && button_looks() == kb.looks_at_step) return;
    pass_on_reports();
  }
  kb.looks_at_step = button_looks();
}

// Takes in input from the backend when none is left to pass on, and passes
// on the next step of it.
void pump(int timeout_ms) {
  if (kb.decoded.empty() && !kb.gone) take_in_burst(timeout_ms);
  pass_on(timeout_ms < 0);
}

void show_screen() {
  if (backend()) backend()->present();
}

}  // namespace

int esc_delay_ms() {
  static int value = [] {
    const char* v = std::getenv("ESCDELAY");
    if (v && *v) {
      char* end = nullptr;
      long ms = std::strtol(v, &end, 10);
      if (end && *end == 0 && ms >= 0 && ms <= 10000) return static_cast<int>(ms);
    }
    return 25;
  }();
  return value;
}

int kbhit() {
  drop_unwanted();
  if (kb.keys.empty()) pump(0);
  drop_unwanted();
  return !kb.keys.empty() || kb.gone;
}

int getch() {
  drop_unwanted();
  while (kb.keys.empty()) {
    if (kb.gone) return kEsc;
    show_screen();
    pump(-1);
    drop_unwanted();
  }
  const uint8_t c = static_cast<uint8_t>(kb.keys.front());
  kb.last_from_wheel = (kb.keys.front() >> 8) & kWheel;
  kb.keys.pop_front();
  return c;
}

int ungetch(int c) {
  kb.keys.push_front(static_cast<uint8_t>(c));
  return c;
}

void delay(unsigned ms) {
  if (backend()) backend()->pause(static_cast<int>(ms));
}

void wait_input() {
  show_screen();
  drop_unwanted();
  while (kb.keys.empty() && !kb.gone && !mouse_news()) {
    pump(-1);
    drop_unwanted();
  }
}

bool set_paste_typed(bool typed) { return std::exchange(kb.paste_typed, typed); }
bool set_wheel_scrolls(bool scrolls) { return std::exchange(kb.wheel_scrolls, scrolls); }
bool key_from_wheel() { return kb.last_from_wheel; }

void wait_mouse() {
  show_screen();
  while (!kb.gone && !mouse_news()) pump(-1);
}

bool input_gone() { return kb.gone; }

void set_input_gone() {
  kb.gone = true;
  kb.pending.clear();
  // The keys decoded stay for getch; the reports count for nothing now.
  for (const Decoded& d : kb.decoded)
    if (!d.is_report) kb.keys.push_back(key_of(d));
  kb.decoded.clear();
  release_mouse_buttons();
}

void reset_keyboard() {
  kb = Keyboard{};
  forget_mouse_buttons();
}

}  // namespace platform
