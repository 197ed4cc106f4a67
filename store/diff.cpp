// The lines that say how two file images differ, setting by setting.
#include "store/diff.h"

#include <algorithm>

#include "store/image.h"
#include "store/quoting.h"
#include "store/settings.h"
#include "store/values.h"

namespace yako {

namespace {

// A file image of at least 4096 bytes, zeros past the end.
std::vector<uint8_t> Padded(const std::vector<uint8_t>& file) {
  // Works on a copy, so the caller's vector keeps its real length, which BeyondDiffLine still
  // compares. A longer image keeps its tail.
  std::vector<uint8_t> out = file;
  if (out.size() < static_cast<size_t>(kCfgFileSize)) out.resize(kCfgFileSize, 0);
  return out;
}

// Reads both images up to offset + length with no bounds check, so both must already reach the
// setting's end. Callers pad them or test their sizes first.
bool SameBytes(const Setting& s, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  return std::equal(a.begin() + s.offset, a.begin() + s.offset + s.length, b.begin() + s.offset);
}

std::string UnusedDiffLine(const Setting& s, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  std::string line = std::string(s.key) + " (" + RangeText(s.offset, s.offset + s.length) + "): ";
  const uint8_t* was = a.data() + s.offset;
  const uint8_t* now = b.data() + s.offset;
  const size_t n = static_cast<size_t>(s.length);
  // Up to 16 bytes are written out in hex on both sides. A longer range gives only a count: 3
  // changed bytes in a range of 40 read "3 of 40 bytes differ".
  if (n <= 16) return line + HexText(was, n) + " -> " + HexText(now, n);
  size_t differing = 0;
  for (size_t i = 0; i < n; ++i) differing += was[i] != now[i];
  return line + std::to_string(differing) + " of " + std::to_string(n) + " bytes differ";
}

std::string ValueDiffLine(const Setting& s, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const std::string was = Quoted(ValueText(s, a));
  const std::string now = Quoted(ValueText(s, b));
  std::string line = std::string(s.key) + ": " + was + " -> " + now;
  // DiffLines calls this only when the bytes differ, so equal texts mean the difference is one the
  // shown value hides. The rest of the function says where it lies.
  if (was != now) return line;
  if (s.kind == Kind::kPath || s.kind == Kind::kFileName) {
    // Shown alike, stored apart: say what each slot holds up to its end.
    const std::string stored_was = Quoted(SlotText(a.data() + s.offset, s.length)),
                      stored_now = Quoted(SlotText(b.data() + s.offset, s.length));
    if (stored_was != stored_now) return line + " (stored " + stored_was + " -> " + stored_now + ")";
  }
  // A short field can show its bytes in full. decodeaccess, for one, gives "A" for both 0x00000002
  // and 0x00000003, because bit 0 belongs to no letter.
  if (s.length > 4) return line + " (other stored bytes differ)";
  const size_t n = static_cast<size_t>(s.length);
  return line + " (stored " + HexText(a.data() + s.offset, n) + " -> " + HexText(b.data() + s.offset, n) + ")";
}

// The one line about the length and what lies past byte 4095, or "". a and b
// are the padded forms of before and after.
std::string BeyondDiffLine(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                           const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Uses the unpadded images, since padding would hide a change from 2048 to 4096 bytes. Returning
  // here also means the loop below runs only when a and b are equally long.
  if (before.size() != after.size())
    return "length: " + std::to_string(before.size()) + " -> " + std::to_string(after.size()) + " bytes";
  size_t differing = 0;
  // Runs no rounds for files of 4096 bytes or fewer. With two files of 5000 bytes it compares the
  // last 904.
  for (size_t i = kCfgFileSize; i < a.size(); ++i) differing += a[i] != b[i];
  if (differing == 0) return "";
  return "bytes past 4095: " + std::to_string(differing) + " of " + std::to_string(a.size() - kCfgFileSize) +
         " differ";
}

}  // namespace

bool SettingDiffers(const Setting& s, const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  const size_t whole = static_cast<size_t>(kCfgFileSize);
  // Full-sized images are compared in place, without copies. Shorter ones are padded just as
  // DiffLines pads them, so the two functions agree on every setting.
  if (before.size() >= whole && after.size() >= whole) return !SameBytes(s, before, after);
  return !SameBytes(s, Padded(before), Padded(after));
}

std::vector<std::string> DiffLines(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  if (before == after) return {};  // the same length and bytes: no setting differs
  const std::vector<uint8_t> a = Padded(before), b = Padded(after);
  std::vector<std::string> lines;
  for (const Setting& s : Settings())
    if (!SameBytes(s, a, b)) lines.push_back(s.kind == Kind::kUnused ? UnusedDiffLine(s, a, b) : ValueDiffLine(s, a, b));
  const std::string beyond = BeyondDiffLine(before, after, a, b);
  if (!beyond.empty()) lines.push_back(beyond);
  return lines;
}

}  // namespace yako
