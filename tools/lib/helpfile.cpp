// The help compiler's reading of the sources and making of the file.
#include "tools/lib/helpfile.h"

#include <cstdint>
#include <cstdio>

namespace yako {

namespace {

// sizeof counts the closing zero too, hence the "- 1" where the length, 6, is needed.
constexpr char kHeader[] = "entry:";
// Held as a char to compare equal with the bytes of a line: where char is signed, 0xFE reads as -2
// and never equals 254.
constexpr char kEndMark = static_cast<char>(kHelpEndMark);

std::string where(const std::string& name, int line) {
  return name + ":" + std::to_string(line) + ": ";
}

// The source's lines without their line ends (LF or CR LF).
std::vector<std::string> split_lines(const std::string& text) {
  // A line end closes a line and opens none: "a\nb\n" gives two lines, "a\n\n" gives "a" and an
  // empty one, and an empty text gives none.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Takes off spaces only; a trailing tab stays and is reported by line_fault.
void drop_trailing_blanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

// kNumber says only that a whole number was read; ParseHelpSource checks its range.
enum HeaderKind { kNoHeader, kNotANumber, kNumber };

// Reads a header line "entry: N": its kind, the number (capped, so that a
// long one still reads as out of range) and the number as written.
HeaderKind read_header(const std::string& line, long* number, std::string* written) {
  if (line.compare(0, sizeof kHeader - 1, kHeader) != 0) return kNoHeader;
  size_t i = sizeof kHeader - 1;
  while (i < line.size() && line[i] == ' ') ++i;
  const size_t start = i;
  if (i < line.size() && line[i] == '-') ++i;
  const size_t digits = i;
  long n = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    // Digits past the cap are read but not added, so n never exceeds 999999 and cannot overflow:
    // 99999999999999 ends as 999999.
    if (n < 100000) n = n * 10 + (line[i] - '0');
    ++i;
  }
  // Catches a header without digits, a lone "-", and anything after the digits, as in "1a".
  if (i == digits || i != line.size()) return kNotANumber;
  *written = line.substr(start);
  *number = line[start] == '-' ? -n : n;
  return kNumber;
}

// What is wrong with one shown line (the title or a text line); empty when
// nothing is.
std::string line_fault(const std::string& line) {
  // Comes before the loop, which would otherwise report a leading 0xFE as merely unprintable.
  // Later in a line the byte gets that general message.
  if (!line.empty() && line[0] == kEndMark)
    return "line starts with byte 0xFE, which ends an entry";
  for (char c : line) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b > 126) {
      char what[64];
      std::snprintf(what, sizeof what, "byte 0x%02X is not a printable ASCII character", b);
      return what;
    }
  }
  if (static_cast<int>(line.size()) > kHelpLineMax)
    return "line is " + std::to_string(line.size()) + " characters long, more than " +
           std::to_string(kHelpLineMax);
  return std::string();
}

}  // namespace

// The checks run from the header down and the first fault ends them. `entry` is written only after
// all have passed, so a rejected source leaves it as it was.
bool ParseHelpSource(const std::string& name, const std::string& text, HelpEntry* entry,
                     std::string* error) {
  std::vector<std::string> lines = split_lines(text);
  // Must come before the loop below, which drops only empty lines: a line of blanks at the end
  // becomes empty here first.
  for (std::string& line : lines) drop_trailing_blanks(line);
  while (lines.size() > 2 && lines.back().empty()) lines.pop_back();

  long number = 0;
  std::string written;
  const HeaderKind kind = lines.empty() ? kNoHeader : read_header(lines[0], &number, &written);
  if (kind == kNoHeader) {
    *error = where(name, 1) + "missing entry header (\"entry: N\" on the first line)";
    return false;
  }
  if (kind == kNotANumber) {
    *error = where(name, 1) + "entry header does not hold a number: \"" + lines[0] + "\"";
    return false;
  }
  // The message shows the number as written, since `number` may be capped.
  if (number < 1 || number >= kHelpSlots) {
    *error = where(name, 1) + "entry number " + written + " is outside 1-" +
             std::to_string(kHelpSlots - 1);
    return false;
  }
  if (lines.size() < 2 || lines[1].empty()) {
    *error = where(name, 2) + "missing title (the line after the entry header)";
    return false;
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string fault = line_fault(lines[i]);
    if (!fault.empty()) {
      *error = where(name, static_cast<int>(i) + 1) + fault;
      return false;
    }
  }
  // Cannot wrap below zero, as the title check has made sure of two lines.
  const size_t text_lines = lines.size() - 2;
  if (text_lines > static_cast<size_t>(kHelpTextLinesMax)) {
    *error = where(name, kHelpTextLinesMax + 3) + "more than " +
             std::to_string(kHelpTextLinesMax) + " lines of text after the title";
    return false;
  }

  entry->number = static_cast<int>(number);
  entry->title = lines[1];
  entry->lines.assign(lines.begin() + 2, lines.end());
  entry->source = name;
  return true;
}

bool BuildHelpFile(const std::vector<HelpEntry>& entries, std::string* image,
                   std::string* error) {
  // Holds pointers into `entries`, indexed by number without a range check here; ParseHelpSource
  // lets only 1 to 255 through.
  std::vector<const HelpEntry*> by_number(kHelpSlots, nullptr);
  for (const HelpEntry& e : entries) {
    const HelpEntry*& slot = by_number[static_cast<size_t>(e.number)];
    if (slot) {
      *error = where(e.source, 1) + "entry " + std::to_string(e.number) +
               " is already given by " + slot->source;
      return false;
    }
    slot = &e;
  }

  // With the index reserved first, out.size() is the file offset of the next entry, and slots left
  // alone stay 0.
  std::string out(kHelpIndexSize, '\0');
  for (int n = 0; n < kHelpSlots; ++n) {
    const HelpEntry* e = by_number[static_cast<size_t>(n)];
    if (!e) continue;
    // The slot is set before the title is added, while the size still marks the entry's start. Its
    // address is taken afresh each time because appending may move the string's buffer.
    PutHelpSlot(reinterpret_cast<uint8_t*>(&out[HelpSlotAt(n)]), static_cast<uint32_t>(out.size()));
    out += e->title + "\n";
    for (const std::string& line : e->lines) out += line + "\n";
    out += kEndMark;
    out += "\n";
  }
  *image = out;
  return true;
}

}  // namespace yako
