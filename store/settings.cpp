// The table of settings, made by the compiler from one row table per screen
// and the record lists, the unused ranges filled in between: nothing of it
// is built or torn down while the program runs.
#include "store/settings.h"

#include <algorithm>
#include <array>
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

// Places of the key index: a power of two, well above the settings' count.
constexpr size_t kKeySlots = 2048;

// A setting as it is built: its key, and an unused range's record name, as
// places in the text the table writes.
struct Row {
  size_t keystart = 0, keylength = 0;
  int offset = 0;
  int length = 0;
  Kind kind = Kind::kUnused;
  const WordList* words = nullptr;
  char menu = 0;
  std::string_view record;  // a record chooser's text; empty when the name is in the text
  size_t recordstart = 0, recordlength = 0;
  int recordnumber = 0;
  char row = 0;
  char subrow = 0;
  std::string_view title;
};

// The table as the compiler builds it, in arrays of `Rows` settings and
// `Text` characters: each of the keys and the unused ranges' record names one
// after the other.
template <size_t Rows, size_t Text>
struct Built {
  Row rows[Rows] = {};
  size_t rowcount = 0;
  char text[Text] = {};
  size_t used = 0;
  uint16_t at[kCfgFileSize] = {};   // 1 + the index of the setting that holds each byte
  uint16_t byslot[kKeySlots] = {};  // 1 + the setting's index; 0 an empty place

  // Text added at the end of `text`.
  struct Writer {
    Built& t;
    size_t start = t.used;
    constexpr void put(char c) {
      if (t.used == Text) throw "the table's text is too small";  // stops the compilation
      t.text[t.used++] = c;
    }
    constexpr void put(std::string_view s) {
      for (char c : s) put(c);
    }
    constexpr void put_number(long n, int digits) {
      char reversed[24] = {};
      int count = 0;
      do {
        reversed[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
      } while (n > 0 || count < digits);
      while (count > 0) put(reversed[--count]);
    }
    constexpr size_t length() const { return t.used - start; }
  };

  constexpr Row& add() {
    if (rowcount == Rows) throw "the table has too few rows";  // stops the compilation
    return rows[rowcount++];
  }
};

constexpr uint32_t KeyHash(std::string_view key) {
  uint32_t h = 2166136261u;
  for (char c : key) h = (h ^ static_cast<uint8_t>(LowerAtoZ(c))) * 16777619u;
  return h;
}

constexpr bool SameKey(std::string_view stored, std::string_view asked) {
  if (stored.size() != asked.size()) return false;
  for (size_t k = 0; k < stored.size(); ++k)
    if (stored[k] != LowerAtoZ(asked[k])) return false;
  return true;
}

// The key naming rule, written out through `out` (a record's part, see RecordKey).
template <typename Out>
constexpr void WriteRecordKey(std::string_view chooser, Out& out) {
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

template <typename T>
constexpr void AddGroup(T& t, const Group& g) {
  for (size_t r = 0; r < g.records.count; ++r)
    for (size_t k = 0; k < g.linecount; ++k) {
      const Line& line = g.lines[k];
      if (r == 0 && line.absentfromdefault && g.recordsize != 0) continue;
      const std::string_view record = LabelText(g.records.labels[r]);
      typename T::Writer key{t};
      key.put(g.screen);
      key.put('.');
      if (!record.empty()) {
        WriteRecordKey(record, key);
        key.put('.');
      }
      key.put(line.name);
      Row& row = t.add();
      row.keystart = key.start;
      row.keylength = key.length();
      row.offset = static_cast<int>(g.base + static_cast<long>(r) * g.recordsize + static_cast<long>(line.offset));
      row.length = line.length;
      row.kind = line.kind;
      row.words = line.words;
      row.menu = g.menu;
      row.record = record;
      row.recordnumber = static_cast<int>(r);
      row.row = g.parentrow ? g.parentrow : line.row;
      row.subrow = g.parentrow ? line.row : 0;
      row.title = LabelText(line.label);
    }
}

// The name of the record an unused byte lies in, and its number, written
// into the text; nothing outside the record tables.
template <typename T>
constexpr void WriteRecordOf(T& t, long offset, Row& row) {
  for (const RecordTable& table : kRecordTables) {
    if (offset < table.base || offset >= table.base + table.records * table.recordsize) continue;
    const long k = (offset - table.base) / table.recordsize;
    typename T::Writer record{t};
    record.put(table.name);
    record.put(" record ");
    record.put_number(k, 1);
    if (k < static_cast<long>(table.shown.count)) {
      record.put(" (");
      record.put(LabelText(table.shown.labels[k]));
      record.put(')');
    }
    row.recordstart = record.start;
    row.recordlength = record.length();
    row.recordnumber = static_cast<int>(k);
    return;
  }
}

constexpr std::string_view AreaTitle(long offset, bool in_record) {
  std::string_view title;
  if (!in_record)
    for (const Area& area : kAreas)
      if (area.offset <= offset) title = area.title;
  return title;
}

constexpr bool StartsARange(long offset) {
  for (const Area& area : kAreas)
    if (area.offset == offset) return true;
  for (const RecordTable& table : kRecordTables)
    if (offset >= table.base && (offset - table.base) % table.recordsize == 0) return true;
  return false;
}

template <typename T>
constexpr void MarkBytes(T& t) {
  for (size_t k = 0; k < t.rowcount; ++k)
    for (int b = 0; b < t.rows[k].length; ++b) t.at[t.rows[k].offset + b] = static_cast<uint16_t>(k + 1);
}

// Each range of bytes no setting holds (t.at marks the held ones): it never
// crosses into the next part of the file.
template <typename T>
constexpr void AddUnusedRanges(T& t) {
  long offset = 0;
  while (offset < kCfgFileSize) {
    if (t.at[offset]) {
      ++offset;
      continue;
    }
    long end = offset + 1;
    while (end < kCfgFileSize && !t.at[end] && !StartsARange(end)) ++end;
    typename T::Writer key{t};
    key.put("unused.");
    key.put_number(offset, 4);
    Row& row = t.add();
    row.keystart = key.start;
    row.keylength = key.length();
    row.offset = static_cast<int>(offset);
    row.length = static_cast<int>(end - offset);
    WriteRecordOf(t, offset, row);
    row.title = AreaTitle(offset, row.recordlength != 0);
    offset = end;
  }
}

template <typename T>
constexpr void IndexKeys(T& t) {
  for (size_t k = 0; k < t.rowcount; ++k) {
    const std::string_view key(t.text + t.rows[k].keystart, t.rows[k].keylength);
    size_t slot = KeyHash(key) & (kKeySlots - 1);
    while (t.byslot[slot] != 0) slot = (slot + 1) & (kKeySlots - 1);
    t.byslot[slot] = static_cast<uint16_t>(k + 1);
  }
}

template <size_t Rows, size_t Text>
constexpr Built<Rows, Text> Build() {
  Built<Rows, Text> t;
  for (const Group& g : kGroups) AddGroup(t, g);
  MarkBytes(t);
  AddUnusedRanges(t);
  MarkBytes(t);
  IndexKeys(t);
  return t;
}

// Built once at a size it cannot outgrow, for the sizes; then at those.
struct Sizes {
  size_t rows, text;
};
constexpr Sizes kSizes = [] {
  const auto t = Build<4096, 64 * 1024>();
  return Sizes{t.rowcount, t.used};
}();
static_assert(kSizes.rows < kKeySlots / 2 && kSizes.rows <= UINT16_MAX, "the key index is too small");

constexpr auto kBuilt = Build<kSizes.rows, kSizes.text>();

template <typename T, size_t N>
constexpr std::array<T, N> ArrayOf(const T (&from)[N]) {
  std::array<T, N> to{};
  for (size_t k = 0; k < N; ++k) to[k] = from[k];
  return to;
}
// What the program keeps of it: the text, the bytes' and keys' indexes, and the settings.
constexpr auto kText = ArrayOf(kBuilt.text);
constexpr auto kAt = ArrayOf(kBuilt.at);
constexpr auto kBySlot = ArrayOf(kBuilt.byslot);

constexpr std::array<Setting, kSizes.rows> MakeSettings() {
  std::array<Setting, kSizes.rows> settings{};
  for (size_t k = 0; k < kSizes.rows; ++k) {
    const Row& r = kBuilt.rows[k];
    const std::string_view record =
        r.recordlength ? std::string_view(kText.data() + r.recordstart, r.recordlength) : r.record;
    settings[k] = {std::string_view(kText.data() + r.keystart, r.keylength), r.offset, r.length, r.kind, r.words,
                   r.menu, record, r.recordnumber, r.row, r.subrow, r.title};
  }
  return settings;
}
constexpr std::array<Setting, kSizes.rows> kSettings = MakeSettings();

}  // namespace

// --- Interface ---------------------------------------------------------------------------------

int LongestWord(const WordList& words) {
  size_t longest = 0;
  for (int k = 0; k < words.count; ++k) longest = std::max(longest, std::strlen(words.word[k]));
  return static_cast<int>(longest);
}

std::span<const Setting> Settings() { return kSettings; }

const Setting* SettingAt(long offset) {
  if (offset < 0 || offset >= kCfgFileSize) return nullptr;
  return &kSettings[kAt[static_cast<size_t>(offset)] - 1u];
}

const Setting* FindSetting(std::string_view key) {
  for (size_t slot = KeyHash(key) & (kKeySlots - 1); kBySlot[slot] != 0; slot = (slot + 1) & (kKeySlots - 1)) {
    const Setting& s = kSettings[kBySlot[slot] - 1u];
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
