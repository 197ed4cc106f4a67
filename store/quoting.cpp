// Values as one line of text holds them, and bytes in hex.
#include "store/quoting.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/cp437.h"

namespace yako {

namespace {

// Read through ShownAsCharacter by Quoted and DoorBytesInUtf8Where, so one call to UseCharset
// changes what both write. It starts as kBytes: until a caller chooses otherwise, bytes of 128 and
// above come out as escapes.
Charset charset_in_use = Charset::kBytes;

// Byte 255 is a no-break space: unseen at a line's end, it stays \xff.
bool ShownAsCharacter(unsigned char byte) { return charset_in_use == Charset::kUtf8 && byte >= 0x80 && byte < 0xFF; }

// The UTF-8 character at the start of text: its code point and length, or 0
// when the bytes begin none (a stray byte, a sequence cut short or too long).
size_t Utf8Character(std::string_view text, char32_t& u) {
  const auto b0 = static_cast<unsigned char>(text[0]);
  // C0 and C1 could only begin overlong forms and 80 to BF only continue a character, so they give
  // 0. A byte of F5 or above falls through to 3 here, which is why the next line has to turn it
  // away by itself.
  const size_t length = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
  if (length == 0 || b0 >= 0xF5 || text.size() < length) return 0;
  // The mask keeps the lead byte's payload bits: 1F for two bytes, 0F for three, 07 for four.
  u = b0 & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return 0;
    u = u << 6 | (b & 0x3F);
  }
  // Bit patterns alone let through E0 80 80, which decodes to 0 in three bytes; the least value
  // for each length refuses such overlong forms. Surrogates and values past 10FFFF go the same
  // way.
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (u < least || u > 0x10FFFF || (u >= 0xD800 && u < 0xE000)) return 0;
  return length;
}

}  // namespace

void UseCharset(Charset charset) { charset_in_use = charset; }
Charset CharsetInUse() { return charset_in_use; }

// For example U+00E9 takes the two-byte branch: E9 >> 6 is 3, giving C3, and E9 & 3F is 29, giving
// A9.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string DoorBytesInUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    AppendUtf8(out, byte < 0x80 ? char32_t{byte} : platform::cp437_to_unicode(byte));
  }
  return out;
}

// On failure bytes keeps what was converted before the refused character; on success error is left
// as it was.
bool TypedAsDoorBytes(std::string_view typed, std::string& bytes, std::string& error) {
  bytes.clear();
  for (size_t i = 0; i < typed.size();) {
    char32_t u = 0;
    // ASCII gets length 0 without decoding, and so shares the copying branch below with stray
    // bytes.
    const size_t length = static_cast<unsigned char>(typed[i]) < 0x80 ? 0 : Utf8Character(typed.substr(i), u);
    if (length == 0) {
      bytes += typed[i++];
      continue;
    }
    const int byte = platform::unicode_to_cp437(u);
    // A decoded u is at least 80 hex, so a result below 80 is never the character itself: it is
    // negative for no match, or a low byte that only shares its glyph.
    if (byte < 0x80) {
      char number[16];
      std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(u));
      // A control byte's glyph (U+263A for 01) is no character a value holds either.
      error = "the character " + std::string(typed.substr(i, length)) + " (" + number + ") " +
              (byte < 0 ? "is not in code page 437, the door's characters" : "stands for a control byte") +
              " (\\xNN gives any byte)";
      return false;
    }
    bytes += static_cast<char>(byte);
    i += length;
  }
  return true;
}

std::string ByteEscape(unsigned char byte) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02x", byte);
  return escape;
}

// The cast matters where char is signed: a byte of 128 or above would otherwise be negative and
// count as below 0x20.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

std::string ControlBytesShown(std::string_view text) {
  std::string out;
  for (char c : text) out += IsControl(c) ? ByteEscape(static_cast<unsigned char>(c)) : std::string(1, c);
  return out;
}

namespace {

// The bytes shown as characters in UTF-8, the rest as they are.
std::string DoorBytesInUtf8Where(std::string_view value) {
  std::string out;
  for (char c : value)
    if (ShownAsCharacter(static_cast<unsigned char>(c))) AppendUtf8(out, platform::cp437_to_unicode(static_cast<unsigned char>(c)));
    else out += c;
  return out;
}

}  // namespace

std::string Quoted(std::string_view value) {
  const auto printable = [](char c) {
    return (c >= 0x20 && c < 0x7F) || ShownAsCharacter(static_cast<unsigned char>(c));
  };
  // A backslash or a quote further in does not force quotes, because Unquoted takes text without a
  // leading quote literally: C:\DOOR goes out and comes back unchanged.
  const bool plain = !value.empty() && value.front() != ' ' && value.back() != ' ' && value.front() != '"' &&
                     std::all_of(value.begin(), value.end(), printable);
  if (plain) return DoorBytesInUtf8Where(value);
  std::string out = "\"";
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (ShownAsCharacter(byte)) {
      AppendUtf8(out, platform::cp437_to_unicode(byte));
    } else if (byte < 0x20 || byte >= 0x7F) {
      // Two digits are written even for small bytes, and Unquoted reads exactly two, so a digit
      // that follows in the value is not drawn into the escape.
      out += ByteEscape(byte);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Quoted takes its charset from the shared variable, so that is switched for the call and put
// back; a return added in between would leave it switched.
std::string QuotedAsBytes(std::string_view value) {
  const Charset was = charset_in_use;
  charset_in_use = Charset::kBytes;
  std::string out = Quoted(value);
  charset_in_use = was;
  return out;
}

// Characters in UTF-8 are copied byte for byte, not turned into code page 437; that is
// TypedAsDoorBytes' work. On false, value may hold the part decoded so far.
bool Unquoted(std::string_view text, std::string& value) {
  value.clear();
  if (text.empty() || text.front() != '"') {
    value = text;
    return true;
  }
  // The length test is for a lone quote, which is its own first and last character.
  if (text.size() < 2 || text.back() != '"') return false;
  const std::string_view inner = text.substr(1, text.size() - 2);
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '"') return false;
    if (inner[i] != '\\') {
      value += inner[i];
      continue;
    }
    // Reached when the closing quote was itself escaped, as in "abc\": with the outer quotes cut
    // off, the backslash has nothing after it.
    if (++i >= inner.size()) return false;
    if (inner[i] == '"' || inner[i] == '\\') {
      value += inner[i];
      continue;
    }
    unsigned byte = 0;
    if (inner[i] != 'x' || i + 3 > inner.size()) return false;
    const auto [end, error] = std::from_chars(inner.data() + i + 1, inner.data() + i + 3, byte, 16);
    // from_chars succeeds after a single digit, so \x1g is caught only by where it stopped.
    if (error != std::errc() || end != inner.data() + i + 3) return false;
    value += static_cast<char>(byte);
    // Leaves i on the second digit; the loop's own step moves past it.
    i += 2;
  }
  return true;
}

std::string HexText(const uint8_t* bytes, size_t n) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n;) {
    size_t run = 1;
    while (i + run < n && bytes[i + run] == bytes[i]) ++run;
    if (!out.empty()) out += ' ';
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xF];
    // Five zeros and ff become "00*5 ff". A shorter run is written one byte at a time: run goes
    // back to 1 and the next pass counts the rest again.
    if (run >= 4) {
      char count[24];
      out += '*';
      out.append(count, std::to_chars(count, count + sizeof count, run).ptr);
    } else {
      run = 1;
    }
    i += run;
  }
  return out;
}

bool HexBytes(std::string_view text, std::vector<uint8_t>& bytes) {
  // Bounds a single run as well as the total, so a few characters such as 00*99999999 cannot
  // demand a huge buffer.
  constexpr size_t kMostBytes = 1 << 20;
  bytes.clear();
  bytes.reserve(std::min(text.size() / 3 + 1, kMostBytes));  // "00 " a byte, unless runs are given
  size_t i = 0;
  const auto digit = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  };
  auto hex = [&](size_t at, unsigned& v) {
    if (at + 2 > text.size() || digit(text[at]) < 0 || digit(text[at + 1]) < 0) return false;
    v = static_cast<unsigned>(digit(text[at]) * 16 + digit(text[at + 1]));
    return true;
  };
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    unsigned byte = 0;
    if (!hex(i, byte)) return false;
    i += 2;
    size_t count = 1;
    // The star must follow its byte directly, since "00 *5" leaves a star where a hex digit is
    // due. A blank is needed after the count if a decimal digit comes next: "00*341" is 341 zeros,
    // "00*3 41" three zeros and 41.
    if (i < text.size() && text[i] == '*') {
      const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + text.size(), count);
      if (error != std::errc() || count == 0 || count > kMostBytes) return false;
      i = static_cast<size_t>(end - text.data());
    }
    // The sum cannot wrap, as both terms are at most kMostBytes by now.
    if (bytes.size() + count > kMostBytes) return false;
    bytes.insert(bytes.end(), count, static_cast<uint8_t>(byte));
  }
  // Text that is empty or all blanks is refused, so HexText's output for no bytes does not read
  // back. After any false, bytes may hold a part.
  return !bytes.empty();
}

}  // namespace yako
