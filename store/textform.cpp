// The text form of "YAKO.CFG". Settings are written in the table's order, a
// section wherever the key's record changes; the unused ranges follow in
// [unused], keyed by the offset of each line's first byte, then the length
// and the bytes past 4095 of a longer file.
#include "store/textform.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/letters.h"
#include "platform/bytes.h"
#include "store/image.h"
#include "store/quoting.h"
#include "store/settings.h"
#include "store/values.h"

namespace yako {

namespace {

// ExportText writes this with the version number after it, and VersionTrouble and IsTextForm match
// it byte for byte. The leading semicolon lets ReadLine take the line as a comment.
constexpr std::string_view kVersionLine = "; YAKO.CFG text form ";
constexpr std::string_view kUnusedSection = "unused";
// The whole key, as ApplyUnused compares it. UnusedText writes only the part after the dot, since
// its line stands under [unused].
constexpr std::string_view kLengthKey = "unused.length";
constexpr size_t kBytesPerLine = 16;
constexpr long kLongestFile = kLongestCfgFile;

// --- Writing ------------------------------------------------------------------

std::string_view SectionOf(std::string_view key) { return key.substr(0, key.rfind('.')); }
// For a key without a dot, rfind gives npos and npos + 1 wraps to 0, so the whole key comes back.
std::string_view NameOf(std::string_view key) { return key.substr(key.rfind('.') + 1); }

// "C Public/Private Prefs, Public Room "C", line K: Allow whispering?"
void PutWhereShown(const Setting& s, std::string& out) {
  if (s.menu == 0) {
    out.append(s.title).append("; no screen shows it");
    return;
  }
  out.append(1, s.menu).append(" ").append(ScreenTitle(s.menu));
  if (!s.record.empty()) out.append(", ").append(s.record);
  out.append(", line ").append(1, s.row);
  if (s.subrow) out.append(", then line ").append(1, s.subrow);
  out.append(": ").append(s.title);
}

// The hex lines of bytes [from, to): one line when they are all alike,
// otherwise 16 bytes a line.
void PutHexLines(const std::vector<uint8_t>& file, long from, long to, std::string& out) {
  const uint8_t* bytes = file.data();
  const bool alike = std::all_of(bytes + from, bytes + to, [&](uint8_t b) { return b == bytes[from]; });
  const long step = alike ? to - from : static_cast<long>(kBytesPerLine);
  for (long at = from; at < to; at += step) {
    const long end = std::min(to, at + step);
    out.append(OffsetDigits(at)).append(" = ").append(HexText(bytes + at, static_cast<size_t>(end - at))).append("\n");
  }
}

std::string RangeComment(long from, long to, std::string_view what) {
  // The range is half-open but printed inclusive: from 230 to 512 reads "bytes 230-511".
  const std::string range = to - from == 1 ? "byte " + std::to_string(from)
                                           : "bytes " + std::to_string(from) + "-" + std::to_string(to - 1);
  return "; " + range + ": " + std::string(what) + "\n";
}

std::string UnusedText(const std::vector<uint8_t>& file) {
  std::string out = "\n[" + std::string(kUnusedSection) + "]\n";
  out += "; The bytes no screen shows, as the file holds them, in hex (\"00*282\" is 282\n";
  out += "; zero bytes). An import puts back exactly the bytes these lines give.\n";
  for (const Setting& s : Settings()) {
    if (s.kind != Kind::kUnused) continue;
    out += RangeComment(s.offset, s.offset + s.length, s.record.empty() ? s.title : "in " + std::string(s.record));
    PutHexLines(file, s.offset, s.offset + s.length, out);
  }
  const long length = static_cast<long>(file.size());
  out += "; The file's length in bytes; the door reads bytes 0-4095 only. A text without\n";
  out += "; it leaves a file's own length and bytes past 4095 as they are.\n";
  out += std::string(NameOf(kLengthKey)) + " = " + std::to_string(length) + "\n";
  if (length > kCfgFileSize) PutHexLines(file, kCfgFileSize, length, out);
  return out;
}

// --- Reading --------------------------------------------------------------------

std::string_view Trimmed(std::string_view text) {
  // Only blanks and tabs count here; the carriage return of a line end is taken off in
  // ReadTextForm.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}


// Every section a key may stand in: each dotted beginning of a key. The
// table keeps the keys of a record together, so only a key whose section
// is not the one before adds it, and of its beginnings those the section
// before lacks: a short list, a name or two at a time.
const std::vector<std::string_view>& Sections() {
  static const std::vector<std::string_view> sections = [] {
    std::vector<std::string_view> all{kUnusedSection};
    std::string_view before;
    for (const Setting& s : Settings()) {
      const size_t last = s.key.rfind('.');
      if (last == std::string_view::npos || s.key.substr(0, last) == before) continue;
      const std::string_view section = s.key.substr(0, last);
      for (size_t dot = section.find('.'); dot != std::string_view::npos; dot = section.find('.', dot + 1))
        if (before.substr(0, dot + 1) != section.substr(0, dot + 1)) all.push_back(section.substr(0, dot));
      all.push_back(section);
      before = section;
    }
    return all;
  }();
  return sections;
}

// Whether a name in lower case is a section.
bool KnownSection(std::string_view lower) {
  return std::find(Sections().begin(), Sections().end(), lower) != Sections().end();
}

// The full key of a key line: its section's name, a dot and the key in lower case.
std::string FullKey(std::string_view section, std::string_view name) {
  std::string key(section.size() + (section.empty() ? 0 : 1) + name.size(), '.');
  std::transform(name.begin(), name.end(), std::copy(section.begin(), section.end(), key.begin()) + (section.empty() ? 0 : 1),
                 LowerAtoZ);
  return key;
}

// The version line, when the first line is one, must name this version.
std::string VersionTrouble(std::string_view line) {
  // A first line that is some other comment passes, so a text needs no version line to be read.
  if (line.substr(0, kVersionLine.size()) != kVersionLine) return "";
  int version = 0;
  const std::string_view rest = Trimmed(line.substr(kVersionLine.size()));
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), version);
  if (error == std::errc() && version == kTextFormVersion) return "";
  return "this is text form " + std::string(rest) + "; this yakocfg reads text form " +
         std::to_string(kTextFormVersion);
}

// Where a text is being read: the section the lines are in, and whether it is one.
struct TextPlace {
  std::shared_ptr<const std::string> name;
  int number = 0;
  std::string section;
  bool known = true;
};

// What one line of a text holds. Returns an error, or "" (then a section line
// sets the section, a key line adds to `list`).
std::string ReadLine(std::string_view line, TextPlace& at, std::vector<Assignment>& list) {
  line = Trimmed(line);
  if (line.empty()) return "";
  if (line[0] == ';' || line[0] == '#') return at.number == 1 ? VersionTrouble(line) : "";
  if (line[0] == '[') {
    at.known = false;
    if (line.back() != ']') return "a section line is \"[name]\"";
    const std::string_view name = Trimmed(line.substr(1, line.size() - 2));
    at.section.assign(name.size(), ' ');
    std::transform(name.begin(), name.end(), at.section.begin(), LowerAtoZ);
    at.known = KnownSection(at.section);
    return at.known ? "" : "unknown section [" + at.section + "]";
  }
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return "not a [section] line nor a \"key = value\" line";
  const std::string_view key = Trimmed(line.substr(0, equals));
  if (key.empty()) return "no key before \"=\"";
  if (at.known)
    list.push_back({GivenAt(at.name, at.number), FullKey(at.section, key), std::string(Trimmed(line.substr(equals + 1)))});
  return "";
}

// --- Applying ---------------------------------------------------------------------

// An access record whose levels were given: the minimum's setting, where
// the last of them was given, and whether one was given as stored bytes.
struct LevelsGiven {
  const Setting* minimum;
  const GivenAt* where;
  bool exact;
};

// What the assignments gave so far: keys and the byte ranges of hex lines.
// Each "where" points into the assignments applied.
struct Given {
  // Where each key of the table was given, by the setting's place in it; a
  // key written otherwise ("unused.512" for "unused.0512") in `other_keys`.
  std::vector<const GivenAt*> table_keys = std::vector<const GivenAt*>(Settings().size(), nullptr);
  std::unordered_map<std::string_view, const GivenAt*> other_keys;
  std::map<long, std::pair<long, const GivenAt*>> ranges;  // first byte: end, where
  long length = -1;
  std::vector<std::pair<long, std::vector<uint8_t>>> past;  // bytes past 4095
  // The access records whose levels were given.
  std::vector<LevelsGiven> levels;
  size_t next = 0;  // the place in the table after the key found last
  std::vector<uint8_t> hex;  // the bytes of the hex line read last
};

size_t PlaceOf(const Setting* s) { return static_cast<size_t>(s - &Settings().front()); }

// The setting or unused range of a key, and whether the key is written as
// the table has it. A text gives its keys in the table's order, as the
// export writes them, so the one after the key found last is tried first:
// the table holds each key once, so a key written as it has it is that setting.
const Setting* SettingOf(std::string_view key, Given& given, bool& as_in_table) {
  const auto& table = Settings();
  as_in_table = given.next < table.size() && table[given.next].key == key;
  const Setting* s = as_in_table ? &table[given.next] : FindSetting(key);
  if (!s) return nullptr;
  as_in_table = as_in_table || s->key == key;
  given.next = PlaceOf(s) + 1;
  return s;
}

// Where a key was given first: null the first time, when it is now taken as given.
const GivenAt* GivenBefore(const Assignment& a, const Setting* s, bool as_in_table, Given& given) {
  const GivenAt*& first = as_in_table ? given.table_keys[PlaceOf(s)] : given.other_keys[a.key];
  if (first) return first;
  first = &a.where;
  return nullptr;
}

// The earlier hex line whose bytes overlap [from, to), or null.
const GivenAt* Overlapping(const Given& given, long from, long to) {
  auto next = given.ranges.lower_bound(from);
  if (next != given.ranges.end() && next->first < to) return next->second.second;
  if (next == given.ranges.begin()) return nullptr;
  const auto before = std::prev(next);
  return before->second.first > from ? before->second.second : nullptr;
}

std::string ApplyLength(const Assignment& a, Given& given) {
  long length = 0;
  const auto [end, error] = std::from_chars(a.value.data(), a.value.data() + a.value.size(), length);
  // The number must use up the whole value, so "4096 bytes" is refused.
  if (error != std::errc() || end != a.value.data() + a.value.size() || length < kCfgFileSize ||
      length > kLongestFile)
    return "the length is a number of bytes from 4096 to " + std::to_string(kLongestFile);
  given.length = length;
  return "";
}

std::string ApplyHex(const Assignment& a, long offset, std::vector<uint8_t>& file, Given& given) {
  std::vector<uint8_t>& bytes = given.hex;
  if (!HexBytes(a.value, bytes)) return "\"" + a.value + "\" is no run of hex bytes (\"00 1f\", \"00*20\")";
  const long end = offset + static_cast<long>(bytes.size());
  if (const GivenAt* earlier = Overlapping(given, offset, end))
    return "bytes " + std::to_string(offset) + "-" + std::to_string(end - 1) + " are given twice (also at " +
           WhereText(*earlier) + ")";
  given.ranges[offset] = {end, &a.where};
  if (offset >= kCfgFileSize) {
    given.past.emplace_back(offset, std::move(bytes));
    return "";
  }
  return PutUnusedBytes(offset, bytes, file);
}

// An "unused." key: the length, or the offset of a hex line.
std::string ApplyUnused(const Assignment& a, std::vector<uint8_t>& file, Given& given) {
  if (a.key == kLengthKey) return ApplyLength(a, given);
  const std::string_view digits = std::string_view(a.key).substr(kUnusedSection.size() + 1);
  long offset = 0;
  // Read as decimal, leading zeros and all: "unused.230" and "unused.0230" are two keys to Apply
  // but one offset here, and the overlap check in ApplyHex finds the repeat.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), offset);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || offset > kLongestFile)
    return "unknown key " + a.key + " (an unused line's key is the offset of its first byte)";
  return ApplyHex(a, offset, file, given);
}

// Whether a value as written is the door's bytes as they are: printable
// ASCII, not in quotes.
bool PlainValue(std::string_view text) {
  return (text.empty() || text.front() != '"') &&
         std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ApplySetting(const Assignment& a, const Setting* s, std::vector<uint8_t>& file, Given& given) {
  if (!s) return "unknown key " + a.key;
  const bool plain = PlainValue(a.value);
  std::string typed, unquoted, error;
  if (!plain) {
    if (!TypedAsDoorBytes(a.value, typed, error)) return a.key + ": " + error;
    if (!Unquoted(typed, unquoted))
      return a.key + ": a quoted value ends with \" and escapes only \\\", \\\\ and \\xNN";
  }
  const std::string_view value = plain ? std::string_view(a.value) : std::string_view(unquoted);
  if (std::string error = PutValue(*s, value, file); !error.empty()) return a.key + ": " + error;
  if (s->kind == Kind::kLevel) {
    const long record = s->offset - (s->offset - kAccessOffset) % static_cast<long>(kAccessRecordSize);
    const Setting* minimum = SettingAt(record + static_cast<long>(field::acc::minlevel));
    auto levels = std::find_if(given.levels.begin(), given.levels.end(),
                               [&](const LevelsGiven& l) { return l.minimum == minimum; });
    if (levels == given.levels.end()) levels = given.levels.insert(levels, {minimum, nullptr, false});
    levels->where = &a.where;
    levels->exact = levels->exact || GivenExactly(value);
  }
  return "";
}

std::string Apply(const Assignment& a, std::vector<uint8_t>& file, Given& given) {
  bool as_in_table = false;
  const Setting* s = SettingOf(a.key, given, as_in_table);
  if (const GivenAt* first = GivenBefore(a, s, as_in_table, given))
    return a.key + " is given twice (first at " + WhereText(*first) + ")";
  const std::string_view key = a.key;
  const bool unused = key.substr(0, kUnusedSection.size()) == kUnusedSection && key.size() > kUnusedSection.size() &&
                      key[kUnusedSection.size()] == '.';
  return unused ? ApplyUnused(a, file, given) : ApplySetting(a, s, file, given);
}

// A level range the text turned upside down (unless it gave the bytes as stored).
void CheckLevelOrder(const Given& given, const std::vector<uint8_t>& file, std::vector<std::string>& errors) {
  // In the table's order.
  std::vector<LevelsGiven> levels = given.levels;
  std::sort(levels.begin(), levels.end(),
            [](const LevelsGiven& a, const LevelsGiven& b) { return std::less<>()(a.minimum, b.minimum); });
  for (const auto& [minimum, where, exact] : levels) {
    const Setting* maximum = SettingAt(minimum->offset + minimum->length);
    const auto level = [&](const Setting* l) { return static_cast<int16_t>(GetLE16(file.data() + l->offset)); };
    if (exact || level(minimum) <= level(maximum)) continue;
    errors.push_back(WhereText(*where) + ": " + std::string(minimum->key) + " " + ValueText(*minimum, file) +
                     " is above " + std::string(maximum->key) + " " + ValueText(*maximum, file));
  }
}

// The bytes past 4095 a text gave that lie past the length the file is to have.
void CheckBeyond(const Given& given, size_t length, std::vector<std::string>& errors) {
  for (const auto& [offset, bytes] : given.past)
    if (static_cast<size_t>(offset) + bytes.size() > length)
      errors.push_back(WhereText(*given.ranges.at(offset).second) + ": these bytes lie past the length, " +
                       std::to_string(length));
}

// The length and the bytes past 4095 a text gave.
void TakeBeyond(const Given& given, size_t length, std::vector<uint8_t>& file) {
  file.resize(length, 0);
  for (const auto& [offset, bytes] : given.past) std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
}

}  // namespace

namespace {

// The settings' sections, those in `section` only (all when it is empty).
std::string SettingsText(const std::vector<uint8_t>& file, std::string_view section) {
  std::string out;
  std::string_view current;
  for (const Setting& s : Settings()) {
    if (s.kind == Kind::kUnused || !KeyUnder(s.key, section)) continue;
    if (SectionOf(s.key) != current) {
      current = SectionOf(s.key);
      out.append("\n[").append(current).append("]\n");
    }
    out.append("; ");
    PutWhereShown(s, out);
    out.append("\n");
    if (s.kind == Kind::kCount) out += "; 0: the editor sets it from CONFIG.SL2's highest node when it reads the file\n";
    if (const std::string fault = StoredFault(s, file); !fault.empty()) out += "; note: " + fault + "\n";
    out.append(NameOf(s.key)).append(" = ").append(Quoted(ExactValueText(s, file))).append("\n");
  }
  return out;
}

}  // namespace

std::string ExportText(const std::vector<uint8_t>& file, const std::vector<std::string>& notes) {
  std::string out = std::string(kVersionLine) + std::to_string(kTextFormVersion) + "\n";
  for (const std::string& note : notes) out += "; " + note + "\n";
  out += "; On import every key may be left out: only the keys given change.\n";
  out += SettingsText(file, "");
  out += UnusedText(file);
  return out;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  return text;
}

std::string WhereText(const GivenAt& at) {
  return at.line == 0 ? *at.name : *at.name + ":" + std::to_string(at.line);
}

// The dot after the name keeps whole parts apart: "public.room_c" covers
// "public.room_c.review_method" but not "public.room_cx". An empty name covers every key.
bool KeyUnder(std::string_view key, std::string_view name) {
  return name.empty() || key == name ||
         (key.size() > name.size() && key.substr(0, name.size()) == name && key[name.size()] == '.');
}

bool IsSection(std::string_view name) { return KnownSection(LowerCase(name)); }

std::string SectionText(const std::vector<uint8_t>& file, std::string_view section) {
  const std::string lower = LowerCase(section);
  const std::string text = lower == kUnusedSection ? UnusedText(file) : SettingsText(file, lower);
  // Drops the blank line that parts a section from the one before it.
  return text.empty() || text[0] != '\n' ? text : text.substr(1);
}

bool IsTextForm(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= kVersionLine.size() && std::equal(kVersionLine.begin(), kVersionLine.end(), bytes.begin());
}

std::string NotTextTrouble(std::string_view text) {
  if (text.find('\0') != std::string_view::npos)
    return "it holds zero bytes: a binary file (a YAKO.CFG?), not a text (--diff compares one)";
  text = WithoutByteOrderMark(text);
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line == "\r" || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[' || line.find('=') != std::string_view::npos) return "";
    return "it is neither the text form nor its JSON (its first line of content is no [section] nor "
           "\"key = value\" line)";
  }
  return "";
}

std::vector<Assignment> ReadTextForm(std::string_view text, const std::string& name, std::vector<std::string>& errors) {
  text = WithoutByteOrderMark(text);
  std::vector<Assignment> list;
  // Room for as many assignments as an export holds, never for more than
  // the text has lines of at least "k=" and its line end.
  list.reserve(std::min(Settings().size() * 3 / 2, (text.size() + 1) / 3));
  TextPlace at{std::make_shared<const std::string>(name), 0, {}, true};
  while (!text.empty() || at.number == 0) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++at.number;
    if (std::string error = ReadLine(line, at, list); !error.empty())
      errors.push_back(WhereText(GivenAt(at.name, at.number)) + ": " + error);
  }
  return list;
}

// There are no sections here, so each key must be the full dotted one.
std::vector<Assignment> ReadSetArguments(const std::vector<std::string>& args, std::vector<std::string>& errors) {
  std::vector<Assignment> list;
  for (const std::string& arg : args) {
    const size_t equals = arg.find('=');
    const std::string where = "--set " + arg;
    if (equals == std::string::npos) {
      errors.push_back(where + ": not KEY=VALUE");
      continue;
    }
    list.push_back({where, LowerCase(Trimmed(std::string_view(arg).substr(0, equals))),
                    std::string(Trimmed(std::string_view(arg).substr(equals + 1)))});
  }
  return list;
}

void ApplyAssignments(const std::vector<Assignment>& list, std::vector<uint8_t>& file,
                      std::vector<std::string>& errors) {
  // Every setting and unused range lies in bytes 0-4095: they are worked
  // on in a copy of those alone, and what lies past them is taken at the end.
  std::vector<uint8_t> work(file.begin(), file.begin() + kCfgFileSize);
  Given given;
  for (const Assignment& a : list)
    if (std::string error = Apply(a, work, given); !error.empty()) errors.push_back(WhereText(a.where) + ": " + error);
  CheckLevelOrder(given, work, errors);
  const size_t length = given.length >= 0 ? static_cast<size_t>(given.length) : file.size();
  CheckBeyond(given, length, errors);
  if (!errors.empty()) return;
  std::copy(work.begin(), work.end(), file.begin());
  TakeBeyond(given, length, file);
}

}  // namespace yako
