// The table of settings: made once, in place and without a string of its
// own, from one row table per screen and the record lists, the unused ranges
// filled in between; never torn down.
#include "store/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "platform/letters.h"
#include "store/image.h"
#include "store/lines.h"

namespace yako {

namespace {

using namespace lines;

// What no screen shows but the door reads: the count of nodes, which the
// editor sets from CONFIG.SL2's highest node when it reads 0.
constexpr Line kBoardLines[] = {
    {0, "total_nodes", "The count of nodes the chat is configured for", 0, 2, Kind::kCount, nullptr, false, 0},
};

// --- The records ----------------------------------------------------------------

// The chooser labels of a screen's records, by record number.
struct Records {
  const std::string_view* labels;
  size_t count;
};
template <size_t N>
constexpr Records RecordsOf(const std::string_view (&labels)[N]) {
  return {labels, N};
}
constexpr std::string_view kOneRecord[] = {""};  // a screen without records

// The lines of one screen over its records.
struct Group {
  std::string_view screen;  // the key's first part
  char menu;
  long base;                // where its first record starts
  long recordsize;          // 0: the screen has no records
  Records records;
  const Line* lines;
  size_t linecount;
  char parentrow;           // the line that opens these lines' screen, or 0
};

// In the screens' order.
constexpr Group kGroups[] = {
    {"paths", 'A', kPathsOffset, 0, RecordsOf(kOneRecord), kPathLines, std::size(kPathLines), 0},
    {"switches", 'B', kSwitchesOffset, 0, RecordsOf(kOneRecord), kSwitchLines, std::size(kSwitchLines), 0},
    {"public", 'C', kPublicOffset, kPrefsRecordSize, RecordsOf(kPublicRecordLabels), kPublicLines,
     std::size(kPublicLines), 0},
    {"colors", 'C', kPublicOffset, kPrefsRecordSize, RecordsOf(kPublicRecordLabels), kColorLines,
     std::size(kColorLines), kColorsRow},
    {"club", 'D', kClubOffset, kPrefsRecordSize, RecordsOf(kClubRecordLabels), kClubLines, std::size(kClubLines),
     0},
    {"security", 'E', kAccessOffset, kAccessRecordSize, RecordsOf(kSecurityRecordLabels), kSecurityLines,
     std::size(kSecurityLines), 0},
    {"board", 0, kTotalNodesOffset, 0, RecordsOf(kOneRecord), kBoardLines, std::size(kBoardLines), 0},
};

// The settings the screens' lines make over their records.
constexpr size_t ShownSettings() {
  size_t count = 0;
  for (const Group& g : kGroups)
    for (size_t r = 0; r < g.records.count; ++r)
      for (size_t k = 0; k < g.linecount; ++k)
        if (!(r == 0 && g.lines[k].absentfromdefault && g.recordsize != 0)) ++count;
  return count;
}

// --- What the unused ranges are called -------------------------------------------

// The parts of the file outside the record tables; an unused range never
// crosses from one to the next.
struct Area {
  long offset;
  std::string_view title;
};
constexpr Area kAreas[] = {
    {kPathsOffset, "the path slots"},
    {kPathsOffset + kPathSlotsStored * kPathSlotSize, "after the path slots"},
    {kTotalNodesOffset + 2, "before the switches"},
    {kSwitchesOffset, "switches no screen shows"},
    {kSwitchesOffset + sizeof switches, "after the switches"},
    {kColorsOffset, "the door's own colours"},
    {kColorsOffset + sizeof colors, "before the access records"},
};

// A record table, for the names of its unused ranges.
struct RecordTable {
  std::string_view name;
  long base;
  long recordsize;
  int records;
  Records shown;
};
constexpr RecordTable kRecordTables[] = {
    {"access", kAccessOffset, kAccessRecordSize, kAccessRecords, RecordsOf(kSecurityRecordLabels)},
    {"public/private", kPublicOffset, kPrefsRecordSize, kPrefsRecords, RecordsOf(kPublicRecordLabels)},
    {"club", kClubOffset, kPrefsRecordSize, kPrefsRecords, RecordsOf(kClubRecordLabels)},
};

// --- The table itself ---------------------------------------------------------------

// The keys and the unused ranges' record names, one after the other.
constexpr size_t kTextBytes = 32 * 1024;
// Places of the key index: a power of two, well above the settings' count.
constexpr size_t kKeySlots = 2048;

// Made once, in place, and never torn down: the settings' one vector and
// fixed arrays for everything else.
struct Table {
  std::vector<Setting> settings;
  uint16_t at[kCfgFileSize] = {};   // 1 + the index of the setting that holds each byte
  char text[kTextBytes];
  size_t used = 0;
  uint16_t byslot[kKeySlots] = {};  // 1 + the setting's index; 0 an empty place

  // Text added at the end of `text`.
  struct Writer {
    Table& t;
    size_t start = t.used;
    void put(char c) {
      if (t.used == kTextBytes) std::abort();  // kTextBytes is too small for the table
      t.text[t.used++] = c;
    }
    void put(std::string_view s) {
      for (char c : s) put(c);
    }
    std::string_view done() const { return {t.text + start, t.used - start}; }
  };
};

uint32_t KeyHash(std::string_view key) {
  uint32_t h = 2166136261u;
  for (char c : key) h = (h ^ static_cast<uint8_t>(LowerAtoZ(c))) * 16777619u;
  return h;
}

bool SameKey(std::string_view stored, std::string_view asked) {
  if (stored.size() != asked.size()) return false;
  for (size_t k = 0; k < stored.size(); ++k)
    if (stored[k] != LowerAtoZ(asked[k])) return false;
  return true;
}

// The key naming rule, written out through `out` (a record's part, see RecordKey).
template <typename Out>
void WriteRecordKey(std::string_view chooser, Out& out) {
  const size_t quote = chooser.find('"');
  if (quote != std::string_view::npos) {
    const size_t end = chooser.find('"', quote + 1);
    out.put("room_");
    for (char c : chooser.substr(quote + 1, end - quote - 1)) out.put(LowerAtoZ(c));
    return;
  }
  bool first = true;
  size_t start = 0;
  while (start < chooser.size()) {
    size_t blank = chooser.find(' ', start);
    if (blank == std::string_view::npos) blank = chooser.size();
    const std::string_view word = chooser.substr(start, blank - start);
    if (!word.empty() && !SameKey("all", word) && !SameKey("settings", word) && !SameKey("rooms", word)) {
      if (!first) out.put('_');
      for (char c : word) out.put(LowerAtoZ(c));
      first = false;
    }
    start = blank + 1;
  }
}

void AddGroup(Table& t, const Group& g) {
  for (size_t r = 0; r < g.records.count; ++r)
    for (size_t k = 0; k < g.linecount; ++k) {
      const Line& line = g.lines[k];
      if (r == 0 && line.absentfromdefault && g.recordsize != 0) continue;
      const std::string_view record = LabelText(g.records.labels[r]);
      const long offset = g.base + static_cast<long>(r) * g.recordsize + static_cast<long>(line.offset);
      const char row = g.parentrow ? g.parentrow : line.row;
      const char subrow = g.parentrow ? line.row : 0;
      Table::Writer key{t};
      key.put(g.screen);
      key.put('.');
      if (!record.empty()) {
        WriteRecordKey(record, key);
        key.put('.');
      }
      key.put(line.name);
      t.settings.push_back({key.done(), static_cast<int>(offset), line.length, line.kind, line.words, g.menu, record,
                            static_cast<int>(r), row, subrow, LabelText(line.label)});
    }
}

// The name of the record an unused byte lies in, and its number; an empty
// name outside the record tables.
std::string_view WriteRecordOf(Table& t, long offset, int& number) {
  for (const RecordTable& table : kRecordTables) {
    if (offset < table.base || offset >= table.base + table.records * table.recordsize) continue;
    const long k = (offset - table.base) / table.recordsize;
    char digits[24];
    std::snprintf(digits, sizeof digits, "%ld", k);
    Table::Writer record{t};
    record.put(table.name);
    record.put(" record ");
    record.put(digits);
    if (k < static_cast<long>(table.shown.count)) {
      record.put(" (");
      record.put(LabelText(table.shown.labels[k]));
      record.put(')');
    }
    number = static_cast<int>(k);
    return record.done();
  }
  number = 0;
  return {};
}

std::string_view AreaTitle(long offset, bool in_record) {
  std::string_view title;
  if (!in_record)
    for (const Area& area : kAreas)
      if (area.offset <= offset) title = area.title;
  return title;
}

bool StartsARange(long offset) {
  for (const Area& area : kAreas)
    if (area.offset == offset) return true;
  for (const RecordTable& table : kRecordTables)
    if (offset >= table.base && (offset - table.base) % table.recordsize == 0) return true;
  return false;
}

// Each range of bytes no setting holds (t.at marks the held ones), as
// (offset, end): it never crosses into the next part of the file.
template <typename Fn>
void ForEachUnusedRange(const Table& t, Fn fn) {
  long offset = 0;
  while (offset < kCfgFileSize) {
    if (t.at[offset]) {
      ++offset;
      continue;
    }
    long end = offset + 1;
    while (end < kCfgFileSize && !t.at[end] && !StartsARange(end)) ++end;
    fn(offset, end);
    offset = end;
  }
}

void AddUnusedRange(Table& t, long offset, long end) {
  Table::Writer key{t};
  key.put("unused.");
  key.put(OffsetDigits(offset));
  const std::string_view name = key.done();
  int number = 0;
  const std::string_view record = WriteRecordOf(t, offset, number);
  t.settings.push_back({name, static_cast<int>(offset), static_cast<int>(end - offset), Kind::kUnused, nullptr, 0,
                        record, number, 0, 0, AreaTitle(offset, !record.empty())});
}

void MarkBytes(Table& t, size_t from) {
  for (size_t k = from; k < t.settings.size(); ++k) {
    const Setting& s = t.settings[k];
    std::fill_n(t.at + s.offset, s.length, static_cast<uint16_t>(k + 1));
  }
}

void IndexKeys(Table& t) {
  for (size_t k = 0; k < t.settings.size(); ++k) {
    size_t slot = KeyHash(t.settings[k].key) & (kKeySlots - 1);
    while (t.byslot[slot] != 0) slot = (slot + 1) & (kKeySlots - 1);
    t.byslot[slot] = static_cast<uint16_t>(k + 1);
  }
}

Table& BuildTable(Table& t) {
  t.settings.reserve(ShownSettings());
  for (const Group& g : kGroups) AddGroup(t, g);
  MarkBytes(t, 0);
  size_t unused = 0;
  ForEachUnusedRange(t, [&unused](long, long) { ++unused; });
  // The one allocation of its exact size; the bytes are marked again after it.
  t.settings.reserve(t.settings.size() + unused);
  ForEachUnusedRange(t, [&t](long offset, long end) { AddUnusedRange(t, offset, end); });
  MarkBytes(t, 0);
  IndexKeys(t);
  return t;
}

const Table& TheTable() {
  static Table& table = BuildTable(*new Table);  // never torn down: the program ends with it
  return table;
}

}  // namespace

// --- Interface ---------------------------------------------------------------------------------

int LongestWord(const WordList& words) {
  size_t longest = 0;
  for (int k = 0; k < words.count; ++k) longest = std::max(longest, std::strlen(words.word[k]));
  return static_cast<int>(longest);
}

const std::vector<Setting>& Settings() { return TheTable().settings; }

const Setting* SettingAt(long offset) {
  if (offset < 0 || offset >= kCfgFileSize) return nullptr;
  const Table& t = TheTable();
  return &t.settings[t.at[static_cast<size_t>(offset)] - 1u];
}

const Setting* FindSetting(std::string_view key) {
  const Table& t = TheTable();
  for (size_t slot = KeyHash(key) & (kKeySlots - 1); t.byslot[slot] != 0; slot = (slot + 1) & (kKeySlots - 1)) {
    const Setting& s = t.settings[t.byslot[slot] - 1u];
    if (SameKey(s.key, key)) return &s;
  }
  return nullptr;
}

std::string_view ScreenTitle(char menu) {
  for (const Screen& screen : kScreens)
    if (screen.menu == menu) return LabelText(screen.label);
  return "";
}

std::string OffsetDigits(long offset) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%04ld", offset);
  return digits;
}

std::string RecordKey(std::string_view chooser) {
  struct {
    std::string text;
    void put(char c) { text += c; }
    void put(std::string_view s) { text += s; }
  } key;
  WriteRecordKey(chooser, key);
  return key.text;
}

std::string SettingKey(std::string_view screen, std::string_view record, std::string_view line) {
  std::string key(screen);
  if (!record.empty()) key.append(".").append(record);
  return key.append(".").append(line);
}

}  // namespace yako
