// Values as one line of text holds them, and bytes in hex.
#include "store/quoting.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace yako {

std::string ByteEscape(unsigned char byte) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02x", byte);
  return escape;
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

std::string ControlBytesShown(std::string_view text) {
  std::string out;
  for (char c : text) out += IsControl(c) ? ByteEscape(static_cast<unsigned char>(c)) : std::string(1, c);
  return out;
}

std::string Quoted(std::string_view value) {
  const bool plain = !value.empty() && value.front() != ' ' && value.back() != ' ' && value.front() != '"' &&
                     std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  if (plain) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += ByteEscape(byte);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool Unquoted(std::string_view text, std::string& value) {
  value.clear();
  if (text.empty() || text.front() != '"') {
    value = text;
    return true;
  }
  if (text.size() < 2 || text.back() != '"') return false;
  const std::string_view inner = text.substr(1, text.size() - 2);
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '"') return false;
    if (inner[i] != '\\') {
      value += inner[i];
      continue;
    }
    if (++i >= inner.size()) return false;
    if (inner[i] == '"' || inner[i] == '\\') {
      value += inner[i];
      continue;
    }
    unsigned byte = 0;
    if (inner[i] != 'x' || i + 3 > inner.size()) return false;
    const auto [end, error] = std::from_chars(inner.data() + i + 1, inner.data() + i + 3, byte, 16);
    if (error != std::errc() || end != inner.data() + i + 3) return false;
    value += static_cast<char>(byte);
    i += 2;
  }
  return true;
}

std::string HexText(const uint8_t* bytes, size_t n) {
  std::string out;
  for (size_t i = 0; i < n;) {
    size_t run = 1;
    while (i + run < n && bytes[i + run] == bytes[i]) ++run;
    char token[24];
    if (run >= 4) {
      std::snprintf(token, sizeof token, "%02x*%zu", bytes[i], run);
    } else {
      std::snprintf(token, sizeof token, "%02x", bytes[i]);
      run = 1;
    }
    if (!out.empty()) out += ' ';
    out += token;
    i += run;
  }
  return out;
}

bool HexBytes(std::string_view text, std::vector<uint8_t>& bytes) {
  constexpr size_t kMostBytes = 1 << 20;
  bytes.clear();
  size_t i = 0;
  auto hex = [&](size_t at, unsigned& v) {
    return at + 2 <= text.size() && std::isxdigit(static_cast<unsigned char>(text[at])) &&
           std::isxdigit(static_cast<unsigned char>(text[at + 1])) &&
           std::from_chars(text.data() + at, text.data() + at + 2, v, 16).ec == std::errc();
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
    if (i < text.size() && text[i] == '*') {
      const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + text.size(), count);
      if (error != std::errc() || count == 0 || count > kMostBytes) return false;
      i = static_cast<size_t>(end - text.data());
    }
    if (bytes.size() + count > kMostBytes) return false;
    bytes.insert(bytes.end(), count, static_cast<uint8_t>(byte));
  }
  return !bytes.empty();
}

}  // namespace yako
