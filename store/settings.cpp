// The table of settings: built once from one row table per screen and the
// record lists, the unused ranges filled in between.
#include "store/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "platform/letters.h"
#include "store/image.h"
#include "store/lines.h"

namespace yako {

namespace {

using namespace lines;

// What no screen shows but the door reads: the count of nodes, which the
// editor sets from CONFIG.SL2's highest node when it reads 0.
constexpr Line kBoardLines[] = {
    {0, "total_nodes", "The count of nodes the chat is configured for", 0, 2, Kind::kCount, nullptr, false},
};

// --- The records ----------------------------------------------------------------

// The chooser texts of a record screen as settings name them, by record number.
template <size_t N>
std::vector<std::string> RecordTexts(const std::string_view (&labels)[N]) {
  std::vector<std::string> texts;
  for (std::string_view label : labels) texts.emplace_back(LabelText(label));
  return texts;
}

// (Functions, so that the table can be built during any other unit's start-up.)
const std::vector<std::string>& PublicRecords() {
  static const std::vector<std::string> names = RecordTexts(kPublicRecordLabels);
  return names;
}
const std::vector<std::string>& ClubRecords() {
  static const std::vector<std::string> names = RecordTexts(kClubRecordLabels);
  return names;
}
const std::vector<std::string>& SecurityRecords() {
  static const std::vector<std::string> names = RecordTexts(kSecurityRecordLabels);
  return names;
}
const std::vector<std::string>& NoRecords() {
  static const std::vector<std::string> names = {""};
  return names;
}

// The lines of one screen over its records.
struct Group {
  std::string_view screen;  // the key's first part
  char menu;
  long base;                // where its first record starts
  long recordsize;          // 0: the screen has no records
  const std::vector<std::string>& records;
  const Line* lines;
  size_t linecount;
  char parentrow;           // the line that opens these lines' screen, or 0
};

// In the screens' order.
std::vector<Group> Groups() {
  return {
      {"paths", 'A', kPathsOffset, 0, NoRecords(), kPathLines, std::size(kPathLines), 0},
      {"switches", 'B', kSwitchesOffset, 0, NoRecords(), kSwitchLines, std::size(kSwitchLines), 0},
      {"public", 'C', kPublicOffset, kPrefsRecordSize, PublicRecords(), kPublicLines, std::size(kPublicLines), 0},
      {"colors", 'C', kPublicOffset, kPrefsRecordSize, PublicRecords(), kColorLines, std::size(kColorLines),
       kColorsRow},
      {"club", 'D', kClubOffset, kPrefsRecordSize, ClubRecords(), kClubLines, std::size(kClubLines), 0},
      {"security", 'E', kAccessOffset, kAccessRecordSize, SecurityRecords(), kSecurityLines,
       std::size(kSecurityLines), 0},
      {"board", 0, kTotalNodesOffset, 0, NoRecords(), kBoardLines, std::size(kBoardLines), 0},
  };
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
  const std::vector<std::string>& shown;
};
std::vector<RecordTable> RecordTables() {
  return {
      {"access", kAccessOffset, kAccessRecordSize, kAccessRecords, SecurityRecords()},
      {"public/private", kPublicOffset, kPrefsRecordSize, kPrefsRecords, PublicRecords()},
      {"club", kClubOffset, kPrefsRecordSize, kPrefsRecords, ClubRecords()},
  };
}

// --- The table itself ---------------------------------------------------------------

struct Table {
  std::deque<std::string> texts;  // what the settings' views point into
  std::vector<Setting> settings;
  std::vector<const Setting*> at;
  std::unordered_map<std::string, const Setting*> bykey;

  std::string_view keep(std::string text) { return texts.emplace_back(std::move(text)); }
};

void AddGroup(Table& t, const Group& g) {
  for (size_t r = 0; r < g.records.size(); ++r)
    for (size_t k = 0; k < g.linecount; ++k) {
      const Line& line = g.lines[k];
      if (r == 0 && line.absentfromdefault && g.recordsize != 0) continue;
      const std::string& record = g.records[r];
      const long offset = g.base + static_cast<long>(r) * g.recordsize + static_cast<long>(line.offset);
      const char row = g.parentrow ? g.parentrow : line.row;
      const char subrow = g.parentrow ? line.row : 0;
      t.settings.push_back({t.keep(SettingKey(g.screen, RecordKey(record), line.name)), static_cast<int>(offset),
                            line.length, line.kind, line.words, g.menu, t.keep(record), static_cast<int>(r), row,
                            subrow, LabelText(line.label)});
    }
}

// Where an unused byte lies: an area's title, or a record of a table.
struct Place {
  std::string title;
  std::string record;
  int recordnumber = 0;
};

Place PlaceOf(long offset) {
  for (const RecordTable& table : RecordTables()) {
    if (offset < table.base || offset >= table.base + table.records * table.recordsize) continue;
    const long k = (offset - table.base) / table.recordsize;
    std::string record = std::string(table.name) + " record " + std::to_string(k);
    if (k < static_cast<long>(table.shown.size())) record += " (" + table.shown[k] + ")";
    return {"", record, static_cast<int>(k)};
  }
  std::string_view title;
  for (const Area& area : kAreas)
    if (area.offset <= offset) title = area.title;
  return {std::string(title), "", 0};
}

bool StartsARange(long offset) {
  for (const Area& area : kAreas)
    if (area.offset == offset) return true;
  for (const RecordTable& table : RecordTables())
    if (offset >= table.base && (offset - table.base) % table.recordsize == 0) return true;
  return false;
}

std::string UnusedKey(long offset) { return "unused." + OffsetDigits(offset); }

void AddUnusedRanges(Table& t) {
  std::vector<bool> covered(kCfgFileSize, false);
  for (const Setting& s : t.settings) std::fill_n(covered.begin() + s.offset, s.length, true);
  long offset = 0;
  while (offset < kCfgFileSize) {
    if (covered[offset]) {
      ++offset;
      continue;
    }
    long end = offset + 1;
    while (end < kCfgFileSize && !covered[end] && !StartsARange(end)) ++end;
    const Place place = PlaceOf(offset);
    t.settings.push_back({t.keep(UnusedKey(offset)), static_cast<int>(offset), static_cast<int>(end - offset),
                          Kind::kUnused, nullptr, 0, t.keep(place.record), place.recordnumber, 0, 0,
                          t.keep(place.title)});
    offset = end;
  }
}

Table BuildTable() {
  Table t;
  for (const Group& g : Groups()) AddGroup(t, g);
  AddUnusedRanges(t);
  t.at.assign(kCfgFileSize, nullptr);
  for (const Setting& s : t.settings) {
    std::fill_n(t.at.begin() + s.offset, s.length, &s);
    t.bykey.emplace(std::string(s.key), &s);
  }
  return t;
}

const Table& TheTable() {
  static const Table table = BuildTable();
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
  return TheTable().at[static_cast<size_t>(offset)];
}

const Setting* FindSetting(std::string_view key) {
  const auto& bykey = TheTable().bykey;
  const auto found = bykey.find(LowerCase(key));
  return found == bykey.end() ? nullptr : found->second;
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
  const size_t quote = chooser.find('"');
  if (quote != std::string_view::npos) {
    const size_t end = chooser.find('"', quote + 1);
    return "room_" + LowerCase(chooser.substr(quote + 1, end - quote - 1));
  }
  std::string key;
  size_t start = 0;
  while (start < chooser.size()) {
    size_t blank = chooser.find(' ', start);
    if (blank == std::string_view::npos) blank = chooser.size();
    const std::string word = LowerCase(chooser.substr(start, blank - start));
    if (!word.empty() && word != "all" && word != "settings" && word != "rooms")
      key += (key.empty() ? "" : "_") + word;
    start = blank + 1;
  }
  return key;
}

std::string SettingKey(std::string_view screen, std::string_view record, std::string_view line) {
  std::string key(screen);
  if (!record.empty()) key.append(".").append(record);
  return key.append(".").append(line);
}

}  // namespace yako
