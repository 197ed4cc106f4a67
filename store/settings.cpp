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

namespace yako {

namespace {

// --- The screens and their lines ---------------------------------------------

struct ScreenName {
  char menu;
  std::string_view title;
};
constexpr ScreenName kScreens[] = {
    {'A', "File Pathnames Setup"},  {'B', "Global Pref. Switches"}, {'C', "Public/Private Prefs"},
    {'D', "Club YAKO Preferences"}, {'E', "Security Attributes"},
};

// One line of a screen: where its bytes lie from the start of the record
// (or of the screen's part of the file) and how they are shown.
struct Line {
  char row;
  std::string_view name;   // the last part of the key
  std::string_view title;  // the line's text without its dot leader
  size_t offset;
  int length;
  Kind kind;
  const WordList* words;
  bool notondefault;  // record 0 shows n/a here and no screen edits it
};

constexpr int kSlot = kPathSlotSize;
constexpr Line kPathLines[] = {
    {'A', "program", "YAKO.EXE & .OVL File Path", 0 * kSlot, kSlot, Kind::kPath, nullptr, false},
    {'B', "language", "Y.A.K.O. Language File Path", 1 * kSlot, kSlot, Kind::kPath, nullptr, false},
    {'C', "action_words", "Action Word File Path", 2 * kSlot, kSlot, Kind::kPath, nullptr, false},
    {'D', "help", "Y.A.K.O. Help File Path", 3 * kSlot, kSlot, Kind::kPath, nullptr, false},
    {'E', "chat", "Y.A.K.O. Chat File Path", 4 * kSlot, kSlot, Kind::kPath, nullptr, false},
};

// Offsets are switch numbers.
constexpr Line kSwitchLines[] = {
    {'A', "yako_lite", "Use YAKO Lite?", 0, 1, Kind::kYesNo, &kYesNo, false},
    {'B', "lite_room_letter", "YAKO Lite public room letter", 1, 1, Kind::kStep, &kLiteRooms, false},
    {'C', "lite_club_room", "YAKO Lite Club YAKO room number", 2, 1, Kind::kStep, &kLiteClubRooms, false},
    {'D', "room_icons", "Draw public room icons?", 4, 1, Kind::kYesNo, &kYesNo, false},
    {'E', "closed_room_icons", "Draw icons for closed rooms?", 11, 1, Kind::kYesNo, &kYesNo, false},
    {'F', "icon_names", "Default or Custom Icon names?", 8, 1, Kind::kTwoWords, &kIconNames, false},
    {'G', "autojoin", "Enable Autojoin on YAKO entry?", 7, 1, Kind::kYesNo, &kYesNo, false},
    {'H', "sysop_chat", "Emulate SL's Sysop chat?", 13, 1, Kind::kYesNo, &kYesNo, false},
    {'I', "override_availability", "Override chat non-availability?", 14, 1, Kind::kYesNo, &kYesNo, false},
    {'J', "sysop_available", "Sysop Available Method", 9, 1, Kind::kStep, &kSysopMethods, false},
    {'K', "sysop_invisible", "Sysop invisible on remote login?", 6, 1, Kind::kYesNo, &kYesNo, false},
    {'L', "debug", "Enable DEBUG mode?", 5, 1, Kind::kYesNo, &kYesNo, false},
};

namespace fl = field::flag;
namespace pub = field::pub;
namespace club = field::club;
namespace acc = field::acc;

constexpr Line kPublicLines[] = {
    {'B', "use_default", "Use default settings?", fl::usedefault, 1, Kind::kYesNo, &kYesNo, true},
    {'C', "action_words", "Enable Action Words?", pub::useaction, 1, Kind::kYesNo, &kYesNo, false},
    {'D', "action_word_file", "Action Word filename", pub::actionwords, sizeof(PublicPrefs::actionwords),
     Kind::kFileName, nullptr, false},
    {'E', "action_comments", "Show Action Word comments?", pub::actioncomments, 1, Kind::kYesNo, &kYesNo,
     false},
    {'F', "delete_empty", "Delete empty rooms?", fl::delete_empty, 1, Kind::kYesNo, &kYesNo, false},
    {'G', "tearbar", "Draw tearbar between comments?", pub::tearbar, 1, Kind::kYesNo, &kYesNo, false},
    {'H', "review_method", "Review Method", pub::review_method, 1, Kind::kTwoWords, &kReviewMethods, false},
    {'I', "express_exit", "Allow express exit from room?", fl::express_exit, 1, Kind::kYesNo, &kYesNo, false},
    {'J', "allow_replies", "Allow replies to invitations?", fl::allow_replies, 1, Kind::kYesNo, &kYesNo, false},
    {'K', "allow_whisper", "Allow whispering?", fl::allow_whisper, 1, Kind::kYesNo, &kYesNo, false},
    {'L', "allow_invite", "Allow invitations to others?", fl::allow_invite, 1, Kind::kYesNo, &kYesNo, false},
};

// The room colours screen, opened from line M of a public/private record.
constexpr char kColorsRow = 'M';
constexpr Line kColorLines[] = {
    {'A', "yako_text", "[** YAKO] text color", pub::colors + 0, 1, Kind::kColor, &kColorNames, false},
    {'B', "action_word", "Action Word color", pub::colors + 1, 1, Kind::kColor, &kColorNames, false},
    {'C', "message_1", "Message color 1", pub::colors + 2, 1, Kind::kColor, &kColorNames, false},
    {'D', "message_2", "Message color 2", pub::colors + 3, 1, Kind::kColor, &kColorNames, false},
    {'E', "whisper", "Whisper text color", pub::colors + 4, 1, Kind::kColor, &kColorNames, false},
    {'F', "tearbar", "Tearbar color", pub::colors + 5, 1, Kind::kColor, &kColorNames, false},
    {'G', "time_remaining", "Time remaining color", pub::colors + 6, 1, Kind::kColor, &kColorNames, false},
    {'H', "border", "Border Color", pub::colors + 7, 1, Kind::kColor, &kColorNames, false},
};

constexpr Line kClubLines[] = {
    {'B', "room_type", "Room Type", club::roomtype, 1, Kind::kStep, &kRoomTypes, true},
    {'C', "use_default", "Use default settings?", fl::usedefault, 1, Kind::kYesNo, &kYesNo, true},
    {'D', "express_exit", "Allow express exit?", fl::express_exit, 1, Kind::kYesNo, &kYesNo, false},
    {'E', "allow_replies", "Allow replies to invitations?", fl::allow_replies, 1, Kind::kYesNo, &kYesNo, false},
    {'F', "allow_whisper", "Allow whispering?", fl::allow_whisper, 1, Kind::kYesNo, &kYesNo, false},
    {'G', "allow_invite", "Allow Invitations?", fl::allow_invite, 1, Kind::kYesNo, &kYesNo, false},
    {'H', "window_1_color", "Window 1 color", club::colors + 0, 1, Kind::kColor, &kColorNames, false},
    {'I', "window_2_color", "Window 2 color", club::colors + 1, 1, Kind::kColor, &kColorNames, false},
    {'J', "window_3_color", "Window 3 color", club::colors + 2, 1, Kind::kColor, &kColorNames, false},
    {'K', "window_4_color", "Window 4 color", club::colors + 3, 1, Kind::kColor, &kColorNames, false},
    {'L', "window_5_color", "Window 5 color", club::colors + 4, 1, Kind::kColor, &kColorNames, false},
    {'M', "window_6_color", "Window 6 color", club::colors + 5, 1, Kind::kColor, &kColorNames, false},
    {'N', "time_remaining_color", "Time remaining color", club::colors + 6, 1, Kind::kColor, &kColorNames,
     false},
};

constexpr Line kSecurityLines[] = {
    {'B', "use_default", "Use Default Settings?", acc::usedefault, 1, Kind::kYesNo, &kYesNo, true},
    {'C', "min_level", "Minimum Access Level", acc::minlevel, 2, Kind::kLevel, nullptr, false},
    {'D', "max_level", "Maximum Access Level", acc::maxlevel, 2, Kind::kLevel, nullptr, false},
    {'E', "required_attr", "Require Security Attrib", acc::required_attr, 4, Kind::kLetters, nullptr, false},
    {'F', "exclude_attr", "Exclude Security Attrib", acc::exclude_attr, 4, Kind::kLetters, nullptr, false},
    {'G', "required_pref", "Require Preference Attrib", acc::required_pref, 4, Kind::kLetters, nullptr,
     false},
    {'H', "exclude_pref", "Exclude Preference Attrib", acc::exclude_pref, 4, Kind::kLetters, nullptr, false},
};

// What no screen shows but the door reads: the count of nodes, which the
// editor sets from CONFIG.SL2's highest node when it reads 0.
constexpr Line kBoardLines[] = {
    {0, "total_nodes", "The count of nodes the chat is configured for", 0, 2, Kind::kCount, nullptr, false},
};

// --- The records ----------------------------------------------------------------

std::vector<std::string> RoomNames(const std::string& prefix, char first, int count) {
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back(prefix + " \"" + static_cast<char>(first + k) + "\"");
  return names;
}

std::vector<std::string> Joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The chooser texts of each record screen, by record number. (Functions, so
// that the table can be built during any other unit's start-up.)
const std::vector<std::string>& PublicRecords() {
  static const std::vector<std::string> names =
      Joined({{"Default Settings"}, RoomNames("Public Room", 'A', 10), {"All Private Rooms"}});
  return names;
}
const std::vector<std::string>& ClubRecords() {
  static const std::vector<std::string> names = Joined({{"Default Settings"}, RoomNames("Club YAKO Room", '1', 8)});
  return names;
}
const std::vector<std::string>& SecurityRecords() {
  static const std::vector<std::string> names =
      Joined({{"Default Settings"}, RoomNames("Public Room", 'A', 10), RoomNames("Club YAKO Room", '1', 8),
              {"Send Instant Message", "Create Private Room", "Enter Private Room", "Page Sysop"}});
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
      {"access", kAccessOffset, kAccessRecordSize, 32, SecurityRecords()},
      {"public/private", kPublicOffset, kPrefsRecordSize, 16, PublicRecords()},
      {"club", kClubOffset, kPrefsRecordSize, 16, ClubRecords()},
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
      if (r == 0 && line.notondefault && g.recordsize != 0) continue;
      const std::string& record = g.records[r];
      const long offset = g.base + static_cast<long>(r) * g.recordsize + static_cast<long>(line.offset);
      const char row = g.parentrow ? g.parentrow : line.row;
      const char subrow = g.parentrow ? line.row : 0;
      t.settings.push_back({t.keep(SettingKey(g.screen, RecordKey(record), line.name)), static_cast<int>(offset),
                            line.length, line.kind, line.words, g.menu, t.keep(record), row, subrow, line.title});
    }
}

// Where the unused byte at `offset` lies: an area's title, or the record.
std::pair<std::string, std::string> PlaceOf(long offset) {
  for (const RecordTable& table : RecordTables()) {
    if (offset < table.base || offset >= table.base + table.records * table.recordsize) continue;
    const long k = (offset - table.base) / table.recordsize;
    std::string record = std::string(table.name) + " record " + std::to_string(k);
    if (k < static_cast<long>(table.shown.size())) record += " (" + table.shown[k] + ")";
    return {"", record};
  }
  std::string_view title;
  for (const Area& area : kAreas)
    if (area.offset <= offset) title = area.title;
  return {std::string(title), ""};
}

bool StartsARange(long offset) {
  for (const Area& area : kAreas)
    if (area.offset == offset) return true;
  for (const RecordTable& table : RecordTables())
    if (offset >= table.base && (offset - table.base) % table.recordsize == 0) return true;
  return false;
}

std::string UnusedKey(long offset) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04ld", offset);
  return std::string("unused.") + digits;
}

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
    const auto [title, record] = PlaceOf(offset);
    t.settings.push_back({t.keep(UnusedKey(offset)), static_cast<int>(offset), static_cast<int>(end - offset),
                          Kind::kUnused, nullptr, 0, t.keep(record), 0, 0, t.keep(title)});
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
  for (const ScreenName& screen : kScreens)
    if (screen.menu == menu) return screen.title;
  return "";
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
  if (!record.empty()) key += "." + std::string(record);
  return key + "." + std::string(line);
}

}  // namespace yako
