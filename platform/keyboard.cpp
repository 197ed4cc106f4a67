#include "platform/keyboard.h"

#include <cstdlib>
#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/mousedrv.h"
#include "platform/textcodec.h"

namespace dos {

namespace {

Backend* current_backend = nullptr;
std::deque<uint8_t> keys;     // BIOS bytes: characters, or 0 and a scan code
std::string pending;          // terminal bytes not yet decoded
bool gone = false;

void put_char(uint8_t c) { keys.push_back(c); }
void put_scan(int scan) {
  keys.push_back(0);
  keys.push_back(static_cast<uint8_t>(scan));
}

// Scan codes of Alt with a letter, by letter.
constexpr uint8_t kAltLetter[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Modifier of an xterm sequence parameter: 1 none, 2 shift, 3 alt, 5 ctrl, ...
enum Mod { kNone, kShift, kAlt, kCtrl };
Mod modifier_of(int param) {
  if (param <= 1) return kNone;
  const int bits = param - 1;
  if (bits & 4) return kCtrl;
  if (bits & 2) return kAlt;
  if (bits & 1) return kShift;
  return kNone;
}

// Function key n (1-12) with a modifier.
void put_function_key(int n, Mod mod) {
  if (n < 1 || n > 12) return;
  if (n <= 10) {
    static constexpr int base[] = {59, 84, 104, 94};  // plain, shift, alt, ctrl
    put_scan(base[mod] + n - 1);
    return;
  }
  static constexpr int f11[] = {133, 135, 139, 137};
  put_scan(f11[mod] + (n - 11));
}

// A cursor or editing key by its plain scan code, with a modifier.
void put_cursor_key(int scan, Mod mod) {
  if (mod == kNone || mod == kShift) {
    put_scan(scan);
    return;
  }
  int code = 0;
  if (mod == kCtrl) {
    switch (scan) {
      case 72: code = 141; break;
      case 80: code = 145; break;
      case 75: code = 115; break;
      case 77: code = 116; break;
      case 71: code = 119; break;
      case 79: code = 117; break;
      case 73: code = 132; break;
      case 81: code = 118; break;
      case 82: code = 146; break;
      case 83: code = 147; break;
    }
  } else {
    switch (scan) {
      case 72: code = 152; break;
      case 80: code = 160; break;
      case 75: code = 155; break;
      case 77: code = 157; break;
      case 71: code = 151; break;
      case 79: code = 159; break;
      case 73: code = 153; break;
      case 81: code = 161; break;
      case 82: code = 162; break;
      case 83: code = 163; break;
    }
  }
  if (code) put_scan(code);
}

void put_alt(uint8_t c) {
  if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') {
    put_scan(kAltLetter[c - 'A']);
  } else if (c >= '1' && c <= '9') {
    put_scan(120 + (c - '1'));
  } else if (c == '0') {
    put_scan(129);
  } else if (c == '-') {  // the two keys right of the digit row: 130, 131
    put_scan(130);
  } else if (c == '=') {
    put_scan(131);
  }
}

// Mouse report in the X10 form: ESC [ M b x y, each plus 32.
void x10_mouse(uint8_t b, uint8_t x, uint8_t y, int& held) {
  const int code = b - 32;
  const int col = x - 33, row = y - 33;
  if (code & 64) return;  // wheel
  const int which = code & 3;
  if (code & 32) {  // motion with a button held
    mouse_report(held, col, row);
    return;
  }
  if (which == 3) {
    held = 0;  // release (X10 does not say of which button)
  } else {
    held |= (which == 0 ? 1 : which == 1 ? 4 : 2);
  }
  mouse_report(held, col, row);
}

int mouse_held = 0;  // buttons the terminal has reported held

// SGR form: ESC [ < b ; x ; y M (press or motion) or m (release).
void sgr_mouse(int code, int x, int y, bool release) {
  if (code & 64) return;  // wheel
  const int which = code & 3;
  const int bit = which == 0 ? 1 : which == 1 ? 4 : which == 2 ? 2 : 0;
  if (code & 32) {
    mouse_report(mouse_held, x - 1, y - 1);
    return;
  }
  if (release)
    mouse_held &= ~bit;
  else
    mouse_held |= bit;
  mouse_report(mouse_held, x - 1, y - 1);
}

// The final letters CSI and SS3 sequences share: the cursor keys, Home,
// End and F1 to F4. Returns false for any other letter.
bool put_letter_key(char final, Mod mod) {
  switch (final) {
    case 'A': put_cursor_key(72, mod); return true;
    case 'B': put_cursor_key(80, mod); return true;
    case 'C': put_cursor_key(77, mod); return true;
    case 'D': put_cursor_key(75, mod); return true;
    case 'H': put_cursor_key(71, mod); return true;
    case 'F': put_cursor_key(79, mod); return true;
    case 'P': put_function_key(1, mod); return true;
    case 'Q': put_function_key(2, mod); return true;
    case 'R': put_function_key(3, mod); return true;
    case 'S': put_function_key(4, mod); return true;
    default:
      return false;
  }
}

// A CSI sequence: ESC [ params final; `params` is what stands between.
void csi(const std::string& params, char final) {
  int p[8] = {0};
  int np = 0;
  bool any = false;
  for (char ch : params) {
    if (ch >= '0' && ch <= '9') {
      if (np < 8) p[np] = p[np] * 10 + (ch - '0');
      any = true;
    } else if (ch == ';') {
      if (np < 7) ++np;
    }
  }
  if (any || np) ++np;
  Mod mod = np >= 2 ? modifier_of(p[1]) : kNone;
  if (put_letter_key(final, mod)) return;
  switch (final) {
    case 'Z': put_scan(15); return;
    // rxvt: Shift with an arrow is ESC [ a to d, and the modifier of an
    // editing or function key is its last byte: $ Shift, ^ Ctrl, @ both
    // (taken as Ctrl, which wins here as in modifier_of).
    case 'a': put_cursor_key(72, kShift); return;
    case 'b': put_cursor_key(80, kShift); return;
    case 'c': put_cursor_key(77, kShift); return;
    case 'd': put_cursor_key(75, kShift); return;
    case '$': mod = kShift; break;
    case '^':
    case '@': mod = kCtrl; break;
    case '~':
      break;
    default:
      return;  // a sequence this program has no use for
  }
  switch (p[0]) {
    case 1: case 7: put_cursor_key(71, mod); return;
    case 2: put_cursor_key(82, mod); return;
    case 3: put_cursor_key(83, mod); return;
    case 4: case 8: put_cursor_key(79, mod); return;
    case 5: put_cursor_key(73, mod); return;
    case 6: put_cursor_key(81, mod); return;
    case 11: case 12: case 13: case 14: case 15: put_function_key(p[0] - 10, mod); return;
    case 17: case 18: case 19: case 20: case 21: put_function_key(p[0] - 11, mod); return;
    case 23: case 24: put_function_key(p[0] - 12, mod); return;
    default:
      if (p[0] >= 25 && p[0] <= 34) put_scan(84 + (p[0] - 25));  // shifted keys of the Linux console
      return;
  }
}

// SS3 sequence: ESC O final.
void ss3(char mod_digit, char final) {
  const Mod mod = mod_digit ? modifier_of(mod_digit - '0') : kNone;
  if (put_letter_key(final, mod)) return;
  switch (final) {
    case 'M': put_char(13); return;
    default:
      // keypad in application mode: digits and signs
      if (final >= 'j' && final <= 'y') put_char(static_cast<uint8_t>("*+,-./0123456789"[final - 'j']));
      return;
  }
}

// Decodes one ESC sequence at the start of `pending`. Returns the number of
// bytes taken, or 0 when more bytes are needed to tell.
size_t decode_escape(bool complete) {
  const std::string& s = pending;
  if (s.size() == 1) {
    if (!complete) return 0;
    put_char(27);
    return 1;
  }
  const uint8_t second = static_cast<uint8_t>(s[1]);
  if (second == '[') {
    if (s.size() >= 3 && s[2] == 'M') {  // X10 mouse
      if (s.size() < 6) {
        if (!complete) return 0;
        put_char(27);
        return 1;
      }
      x10_mouse(static_cast<uint8_t>(s[3]), static_cast<uint8_t>(s[4]), static_cast<uint8_t>(s[5]),
                mouse_held);
      return 6;
    }
    if (s.size() >= 3 && s[2] == '[') {  // Linux console F1-F5: ESC [ [ A-E
      if (s.size() < 4) {
        if (!complete) return 0;
        put_char(27);
        return 1;
      }
      const char f = s[3];
      if (f >= 'A' && f <= 'E') put_function_key(f - 'A' + 1, kNone);
      return 4;
    }
    // ESC [ params final, params 0x30-0x3F, intermediates 0x20-0x2F, final 0x40-0x7E
    size_t i = 2;
    // rxvt ends some keys with '$', which is no final byte by the rules.
    const auto rxvt_end = [&](size_t at) { return s[at] == '$' && at > 2 && s[at - 1] >= '0' && s[at - 1] <= '9'; };
    while (i < s.size() && static_cast<uint8_t>(s[i]) >= 0x20 && static_cast<uint8_t>(s[i]) <= 0x3F &&
           !rxvt_end(i))
      ++i;
    if (i >= s.size()) {
      if (!complete) return 0;
      put_char(27);
      return 1;
    }
    const uint8_t final = static_cast<uint8_t>(s[i]);
    if ((final < 0x40 || final > 0x7E) && final != '$') {  // broken: Esc, and the rest as typed
      put_char(27);
      return 1;
    }
    std::string params = s.substr(2, i - 2);
    if (!params.empty() && params[0] == '<' && (final == 'M' || final == 'm')) {
      int v[3] = {0, 0, 0};
      int k = 0;
      for (size_t j = 1; j < params.size(); ++j) {
        if (params[j] == ';') {
          if (++k > 2) break;
        } else if (params[j] >= '0' && params[j] <= '9') {
          if (v[k] < 100000) v[k] = v[k] * 10 + (params[j] - '0');
        }
      }
      sgr_mouse(v[0], v[1], v[2], final == 'm');
    } else {
      csi(params, static_cast<char>(final));
    }
    return i + 1;
  }
  if (second == 'O') {
    if (s.size() < 3) {
      if (!complete) return 0;
      put_alt('O');
      return 2;
    }
    char mod = 0;
    size_t i = 2;
    if (s[i] >= '1' && s[i] <= '9') {
      mod = s[i];
      ++i;
      if (i >= s.size()) {
        if (!complete) return 0;
        put_alt('O');
        return 2;
      }
    }
    ss3(mod, s[i]);
    return i + 1;
  }
  if ((second >= 'a' && second <= 'z') || (second >= 'A' && second <= 'Z') ||
      (second >= '0' && second <= '9') || second == '-' || second == '=') {
    put_alt(second);
    return 2;
  }
  // Esc followed by anything else: Esc, then that byte as typed.
  put_char(27);
  return 1;
}

// Decodes as much of `pending` as can be told apart. With `complete`, the
// burst has ended and nothing may stay pending.
void decode(bool complete) {
  while (!pending.empty()) {
    const uint8_t b = static_cast<uint8_t>(pending[0]);
    size_t used = 1;
    if (b == 27) {
      used = decode_escape(complete);
      if (used == 0) return;
    } else if (b == 0x7F || b == 8) {
      put_char(8);
    } else if (b == 10 || b == 13) {
      put_char(13);
    } else if (b == 0) {
      put_scan(3);  // Ctrl-@
    } else if (b < 0x80) {
      put_char(b);
    } else {
      char32_t u = 0;
      const int n = decode_text_char(pending, u, complete);
      if (n == 0) return;  // the rest of the character is still to come
      used = static_cast<size_t>(n);
      const int c = u ? unicode_to_cp437(u) : -1;
      if (c >= 0x80) put_char(static_cast<uint8_t>(c));
    }
    pending.erase(0, used);
  }
}

// Takes in input from the backend: waits up to timeout_ms for a first burst,
// then for the rest of an unfinished sequence.
void pump(int timeout_ms) {
  if (gone) return;
  if (!current_backend) {
    set_input_gone();
    return;
  }
  uint8_t buf[512];
  int n = current_backend->read_input(buf, sizeof buf, timeout_ms);
  if (n < 0) {
    set_input_gone();
    return;
  }
  if (n == 0) return;
  pending.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
  decode(false);
  while (!pending.empty()) {
    n = current_backend->read_input(buf, sizeof buf, esc_delay_ms());
    if (n > 0) {
      pending.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
      decode(false);
      continue;
    }
    decode(true);
    if (n < 0) set_input_gone();
    break;
  }
}

}  // namespace

void set_backend(Backend* b) { current_backend = b; }
Backend* backend() { return current_backend; }

void start_full_screen() {
  if (current_backend) current_backend->start();
}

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
  if (keys.empty()) pump(0);
  return !keys.empty() || gone;
}

int getch() {
  while (keys.empty()) {
    if (gone) return 27;
    if (current_backend) current_backend->present();
    pump(-1);
  }
  const uint8_t c = keys.front();
  keys.pop_front();
  return c;
}

int ungetch(int c) {
  keys.push_front(static_cast<uint8_t>(c));
  return c;
}

void delay(unsigned ms) {
  if (current_backend) current_backend->pause(static_cast<int>(ms));
}

void wait_input() {
  if (current_backend) current_backend->present();
  while (keys.empty() && !gone && !mouse_news()) pump(-1);
}

void wait_mouse() {
  if (current_backend) current_backend->present();
  while (!gone && !mouse_news()) pump(-1);
}

bool input_gone() { return gone; }

void set_input_gone() {
  gone = true;
  pending.clear();
  mouse_held = 0;
  mouse_report(0, -1, -1);  // every button comes up
}

void reset_keyboard() {
  keys.clear();
  pending.clear();
  gone = false;
  mouse_held = 0;
}

}  // namespace dos
