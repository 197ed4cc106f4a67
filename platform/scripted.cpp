/*
 * Turns key names, text and mouse actions into terminal byte sequences and plays them back through
 * read_input. The builder calls append to a queue of bursts or to a separate type-ahead string,
 * and return the object so that a script can be chained. Reads drain the type-ahead first; the
 * queue is touched only by a wait without limit.
 */
#include "platform/scripted.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

namespace platform {

std::string key_sequence(const std::string& name) {
  static const std::map<std::string, std::string> table = {
      {"Enter", "\r"},        {"Esc", "\x1b"},        {"Tab", "\t"},
      {"Backspace", "\x7f"},  {"Space", " "},         {"Up", "\x1b[A"},
      {"Down", "\x1b[B"},     {"Right", "\x1b[C"},    {"Left", "\x1b[D"},
      {"Home", "\x1b[H"},     {"End", "\x1b[F"},      {"Ins", "\x1b[2~"},
      {"Del", "\x1b[3~"},     {"PgUp", "\x1b[5~"},    {"PgDn", "\x1b[6~"},
      {"F1", "\x1bOP"},       {"F2", "\x1bOQ"},       {"F3", "\x1bOR"},
      {"F4", "\x1bOS"},       {"F5", "\x1b[15~"},     {"F6", "\x1b[17~"},
      {"F7", "\x1b[18~"},     {"F8", "\x1b[19~"},     {"F9", "\x1b[20~"},
      {"F10", "\x1b[21~"},    {"F11", "\x1b[23~"},    {"F12", "\x1b[24~"},
      {"ShiftTab", "\x1b[Z"}, {"CtrlU", "\x15"},      {"CtrlE", "\x05"},
      {"ShiftF1", "\x1b[1;2P"}, {"CtrlRight", "\x1b[1;5C"}, {"AltF1", "\x1b[1;3P"},
  };
  auto it = table.find(name);
  return it == table.end() ? std::string() : it->second;
}

ScriptedBackend& ScriptedBackend::keys(const std::string& bytes) {
  // An empty burst would make an unlimited wait return 0 bytes, so it is never queued.
  if (!bytes.empty()) bursts_.push_back(bytes);
  return *this;
}

ScriptedBackend& ScriptedBackend::text(const std::string& chars) {
  for (char c : chars) bursts_.push_back(std::string(1, c));
  return *this;
}

ScriptedBackend& ScriptedBackend::key(const std::string& name) {
  const std::string seq = key_sequence(name);
  // Without the throw, keys() would drop the empty sequence and a misspelt name would pass
  // unnoticed.
  if (seq.empty()) throw std::invalid_argument("unknown key name: " + name);
  return keys(seq);
}

ScriptedBackend& ScriptedBackend::type_ahead(const std::string& bytes) {
  ahead_ += bytes;
  return *this;
}

// Cells are 0-based here but 1-based in the report: code 0, col 4, row 2 and 'M' give ESC
// [<0;5;3M. A final 'M' is a press or motion, 'm' a release.
static std::string sgr(int code, int col, int row, char final) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col + 1) + ";" +
         std::to_string(row + 1) + final;
}

ScriptedBackend& ScriptedBackend::press(int col, int row, int button) {
  return keys(sgr(button, col, row, 'M'));
}
ScriptedBackend& ScriptedBackend::release(int col, int row, int button) {
  return keys(sgr(button, col, row, 'm'));
}
ScriptedBackend& ScriptedBackend::move(int col, int row, int held_button) {
  // Adding 32 marks the report as motion, so a drag with button 2 is sent as 34.
  return keys(sgr(32 + held_button, col, row, 'M'));
}
ScriptedBackend& ScriptedBackend::click(int col, int row, int button) {
  return press(col, row, button).release(col, row, button);
}
ScriptedBackend& ScriptedBackend::click_x10(int col, int row, int button) {
  std::string down = "\x1b[M";
  down += static_cast<char>(32 + button);
  // X10 packs each value into one byte offset by 32, plus 1 for the 1-based cell: col 4 becomes
  // 37. Columns and rows above 222 do not fit.
  down += static_cast<char>(33 + col);
  down += static_cast<char>(33 + row);
  std::string up = "\x1b[M";
  // X10 releases carry code 3 whatever the button was.
  up += static_cast<char>(32 + 3);
  up += static_cast<char>(33 + col);
  up += static_cast<char>(33 + row);
  return keys(down).keys(up);
}

int ScriptedBackend::read_input(uint8_t* buf, size_t size, int timeout_ms) {
  std::string* src = nullptr;
  bool from_script = false;
  if (!ahead_.empty()) {
    src = &ahead_;
  } else if (timeout_ms < 0) {
    if (bursts_.empty()) {
      ++waits_after_end;
      return -1;
    }
    src = &bursts_.front();
    from_script = true;
  } else {
    return 0;  // nothing more arrives within a timed wait: bursts stay apart
  }
  // A burst longer than the buffer is split: three bytes read with size 2 leave one at the front
  // for the next unlimited wait.
  const size_t n = std::min(size, src->size());
  std::memcpy(buf, src->data(), n);
  src->erase(0, n);
  if (from_script && src->empty()) bursts_.pop_front();
  return static_cast<int>(n);
}

}  // namespace platform
