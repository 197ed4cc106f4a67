// The table of settings: built once from one row table per screen and the
// record lists, the unused ranges filled in between; and the rules by which
// each kind of setting is shown, given a new value and found damaged.
#include "store/settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "platform/bytes.h"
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
    {kTotalNodesOffset, "the node count (0: the host's highest node)"},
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

// --- Text helpers ----------------------------------------------------------------------

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string LowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Lower(x) == Lower(y);
         });
}

// A whole number: an optional sign, then one to six digits and nothing else.
bool NumberOf(std::string_view text, long& value) {
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (negative || text[0] == '+')) text.remove_prefix(1);
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), digit)) return false;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (negative) value = -value;
  return true;
}

std::string Printed(std::string_view text) { return Quoted(std::string(text)); }

// --- The kinds -----------------------------------------------------------------------------

int8_t ByteAt(const uint8_t* at) { return static_cast<int8_t>(at[0]); }
int16_t LevelAt(const uint8_t* at) { return static_cast<int16_t>(GetLE16(at)); }

// The number a value is given by: the shown one for words numbered from 1.
long NumberFor(const WordList& words, int value) { return words.numbered ? value + 1L : value; }

std::string OfferedWords(const WordList& words) {
  const std::string numbers = std::to_string(NumberFor(words, 0)) + " to " +
                              std::to_string(NumberFor(words, words.count - 1));
  if (words.numbered) return numbers;
  std::string list;
  if (words.count <= 4) {
    for (int k = 0; k < words.count; ++k) list += (k ? ", " : "") + std::string(words.word[k]);
  } else {
    list = std::string(words.word[0]) + " to " + words.word[words.count - 1];
  }
  return list + " (or " + numbers + ")";
}

// The text of a slot: up to its terminator, never more than `most` characters.
std::string SlotText(const uint8_t* at, int most) {
  const char* text = reinterpret_cast<const char*>(at);
  return std::string(text, strnlen(text, static_cast<size_t>(most)));
}

std::string ShownPath(const Setting&, const uint8_t* at) {
  const std::string text = SlotText(at, kPathSlotSize - 1);
  return text.empty() ? ".\\" : text;
}

std::string ShownFileName(const Setting&, const uint8_t* at) { return SlotText(at, kFileNameWidth); }

std::string ShownFlag(const Setting& s, const uint8_t* at) { return s.words->word[ByteAt(at) != 0 ? 1 : 0]; }

std::string ShownWord(const Setting& s, const uint8_t* at) {
  const char* word = WordOf(*s.words, ByteAt(at));
  return word ? word : std::to_string(NumberFor(*s.words, ByteAt(at)));
}

std::string ShownLevel(const Setting&, const uint8_t* at) { return std::to_string(LevelAt(at)); }

std::string ShownLetters(const Setting&, const uint8_t* at) {
  char letters[kAttributeLetters + 1];
  return decodeaccess(GetLE32(at), letters);
}

std::string ShownBytes(const Setting& s, const uint8_t* at) { return HexText(at, static_cast<size_t>(s.length)); }

// A text that a slot cannot hold.
std::string TextTrouble(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return "a text cannot hold a zero byte (\\x00)";
  return "";
}

std::string PutPath(const Setting&, std::string_view text, uint8_t* at) {
  if (std::string trouble = TextTrouble(text); !trouble.empty()) return trouble;
  if (text.size() > static_cast<size_t>(kPathWidth))
    return "a path has at most " + std::to_string(kPathWidth) + " characters";
  StoreDirectory(reinterpret_cast<char*>(at), std::string(text).c_str());
  return "";
}

std::string PutFileName(const Setting&, std::string_view text, uint8_t* at) {
  if (std::string trouble = TextTrouble(text); !trouble.empty()) return trouble;
  StoreFileName(reinterpret_cast<char*>(at), std::string(text).c_str());
  return "";
}

// The value a word or a number for it stands for; -1 when none.
int WordIndex(const WordList& words, std::string_view text) {
  for (int k = 0; k < words.count; ++k)
    if (EqualNoCase(text, words.word[k])) return k;
  long number = 0;
  if (!NumberOf(text, number)) return -1;
  const long value = words.numbered ? number - 1 : number;
  return value >= 0 && value < words.count ? static_cast<int>(value) : -1;
}

std::string PutWord(const Setting& s, std::string_view text, uint8_t* at) {
  const int value = WordIndex(*s.words, text);
  if (value < 0) return Printed(text) + " is not one of " + OfferedWords(*s.words);
  at[0] = static_cast<uint8_t>(value);
  return "";
}

std::string LevelRange() { return std::to_string(kLowestLevel) + " to " + std::to_string(kHighestLevel); }

std::string PutLevel(const Setting&, std::string_view text, uint8_t* at) {
  long level = 0;
  if (!NumberOf(text, level) || level < kLowestLevel || level > kHighestLevel)
    return Printed(text) + " is no access level: a number from " + LevelRange();
  PutLE16(at, static_cast<uint16_t>(level));
  return "";
}

std::string PutLetters(const Setting&, std::string_view text, uint8_t* at) {
  std::string letters(text);
  if (!EqualNoCase(letters, "ALL"))
    for (char c : letters)
      if (std::toupper(static_cast<unsigned char>(c)) < 'A' ||
          std::toupper(static_cast<unsigned char>(c)) >= 'A' + kAttributeLetters)
        return Printed(text) + " is no set of attribute letters: letters A to X, or ALL";
  PutLE32(at, encodeaccess(letters.data()));
  return "";
}

std::string PutBytes(const Setting& s, std::string_view text, uint8_t* at) {
  std::vector<uint8_t> bytes;
  if (!HexBytes(text, bytes)) return Printed(text) + " is no run of hex bytes";
  if (bytes.size() > static_cast<size_t>(s.length))
    return std::to_string(bytes.size()) + " bytes given for a range of " + std::to_string(s.length);
  std::copy(bytes.begin(), bytes.end(), at);
  return "";
}

std::string NoFault(const Setting&, const uint8_t*) { return ""; }

std::string PathFault(const Setting&, const uint8_t* at) {
  const std::string text = SlotText(at, kPathSlotSize);
  if (text.size() == static_cast<size_t>(kPathSlotSize))
    return "the path has no terminating zero in its " + std::to_string(kPathSlotSize) + " bytes";
  if (!text.empty() && text.back() != '\\') return "the path " + Printed(text) + " does not end with a backslash";
  return "";
}

std::string FileNameFault(const Setting&, const uint8_t* at) {
  if (SlotText(at, kFileNameWidth + 1).size() > static_cast<size_t>(kFileNameWidth))
    return "the file name is longer than " + std::to_string(kFileNameWidth) + " characters";
  return "";
}

std::string ShownAt(const Setting& s, const uint8_t* at);

// "holds 5 (shown as Yes), not one of No, Yes (or 0 to 1)"
std::string Holds(const Setting& s, long stored, const std::string& offered, const uint8_t* at) {
  const std::string shown = ShownAt(s, at);
  std::string text = "holds " + std::to_string(stored);
  if (shown != std::to_string(stored)) text += " (shown as " + shown + ")";
  return text + ", not one of " + offered;
}

std::string FlagFault(const Setting& s, const uint8_t* at) {
  return ByteAt(at) == 0 || ByteAt(at) == 1 ? "" : Holds(s, ByteAt(at), OfferedWords(*s.words), at);
}

std::string WordFault(const Setting& s, const uint8_t* at) {
  return WordOf(*s.words, ByteAt(at)) ? "" : Holds(s, ByteAt(at), OfferedWords(*s.words), at);
}

std::string LevelFault(const Setting& s, const uint8_t* at) {
  const int level = LevelAt(at);
  return level >= kLowestLevel && level <= kHighestLevel ? "" : Holds(s, level, LevelRange(), at);
}

std::string LettersFault(const Setting&, const uint8_t* at) {
  const uint32_t set = GetLE32(at);
  if ((set & ~kAllAttributes) == 0) return "";
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(set));
  return std::string("holds ") + hex + ", with bits that are no letter A to X";
}

struct KindRules {
  std::string (*shown)(const Setting&, const uint8_t*);
  std::string (*put)(const Setting&, std::string_view, uint8_t*);
  std::string (*fault)(const Setting&, const uint8_t*);
};

// By Kind.
constexpr KindRules kRules[] = {
    {ShownBytes, PutBytes, NoFault},           {ShownPath, PutPath, PathFault},
    {ShownFileName, PutFileName, FileNameFault}, {ShownFlag, PutWord, FlagFault},
    {ShownFlag, PutWord, FlagFault},           {ShownWord, PutWord, WordFault},
    {ShownWord, PutWord, WordFault},           {ShownLevel, PutLevel, LevelFault},
    {ShownLetters, PutLetters, LettersFault},
};
static_assert(std::size(kRules) == static_cast<size_t>(Kind::kLetters) + 1);

const KindRules& RulesOf(const Setting& s) { return kRules[static_cast<size_t>(s.kind)]; }
std::string ShownAt(const Setting& s, const uint8_t* at) { return RulesOf(s).shown(s, at); }

// A file image of at least 4096 bytes, zeros past the end.
std::vector<uint8_t> Padded(const std::vector<uint8_t>& file) {
  std::vector<uint8_t> out = file;
  if (out.size() < static_cast<size_t>(kCfgFileSize)) out.resize(kCfgFileSize, 0);
  return out;
}

bool SameBytes(const Setting& s, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  return std::equal(a.begin() + s.offset, a.begin() + s.offset + s.length, b.begin() + s.offset);
}

std::string RangeText(long first, long end) {
  return "bytes " + std::to_string(first) + "-" + std::to_string(end - 1);
}

std::string UnusedDiffLine(const Setting& s, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  std::string line = std::string(s.key) + " (" + RangeText(s.offset, s.offset + s.length) + "): ";
  const uint8_t* was = a.data() + s.offset;
  const uint8_t* now = b.data() + s.offset;
  const size_t n = static_cast<size_t>(s.length);
  if (n <= 16) return line + HexText(was, n) + " -> " + HexText(now, n);
  size_t differing = 0;
  for (size_t i = 0; i < n; ++i) differing += was[i] != now[i];
  return line + std::to_string(differing) + " of " + std::to_string(n) + " bytes differ";
}

// A text slot's characters up to its terminator (or its end).
std::string SlotText(const Setting& s, const std::vector<uint8_t>& bytes) {
  const char* text = reinterpret_cast<const char*>(bytes.data() + s.offset);
  return std::string(text, strnlen(text, static_cast<size_t>(s.length)));
}

std::string ValueDiffLine(const Setting& s, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const std::string was = Quoted(ValueText(s, a));
  const std::string now = Quoted(ValueText(s, b));
  std::string line = std::string(s.key) + ": " + was + " -> " + now;
  if (was != now) return line;
  if (s.kind == Kind::kPath || s.kind == Kind::kFileName) {
    // Shown alike, stored apart: say what each slot holds up to its end.
    const std::string stored_was = Quoted(SlotText(s, a)), stored_now = Quoted(SlotText(s, b));
    if (stored_was != stored_now) return line + " (stored " + stored_was + " -> " + stored_now + ")";
  }
  if (s.length > 4) return line + " (other stored bytes differ)";
  const size_t n = static_cast<size_t>(s.length);
  return line + " (stored " + HexText(a.data() + s.offset, n) + " -> " + HexText(b.data() + s.offset, n) + ")";
}

// The one line about the length and what lies past byte 4095, or "". a and b
// are the padded forms of before and after.
std::string BeyondDiffLine(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                           const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (before.size() != after.size())
    return "length: " + std::to_string(before.size()) + " -> " + std::to_string(after.size()) + " bytes";
  size_t differing = 0;
  for (size_t i = kCfgFileSize; i < a.size(); ++i) differing += a[i] != b[i];
  if (differing == 0) return "";
  return "bytes past 4095: " + std::to_string(differing) + " of " + std::to_string(a.size() - kCfgFileSize) +
         " differ";
}

}  // namespace

// --- Interface ---------------------------------------------------------------------------------

int LongestWord(const WordList& words) {
  size_t longest = 0;
  for (int k = 0; k < words.count; ++k) longest = std::max(longest, std::strlen(words.word[k]));
  return static_cast<int>(longest);
}

void StoreDirectory(char* slot, const char* text) {
  constexpr int kSlotText = kPathSlotSize - 1;  // characters a slot holds besides its zero
  int length = static_cast<int>(strnlen(text, kSlotText));
  std::memcpy(slot, text, length);
  if (length == 0) slot[length++] = '.';
  if (slot[length - 1] != '\\') {
    if (length > kSlotText - 1) length = kSlotText - 1;
    slot[length++] = '\\';
  }
  slot[length] = 0;
  UpperCaseAtoZ(slot, static_cast<size_t>(length));
}

void StoreFileName(char* name, const char* text) {
  const size_t length = strnlen(text, kFileNameWidth);
  std::memcpy(name, text, length);
  name[length] = 0;
  UpperCaseAtoZ(name, length);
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

std::string ValueText(const Setting& s, const std::vector<uint8_t>& file) {
  return RulesOf(s).shown(s, file.data() + s.offset);
}

std::string PutValue(const Setting& s, std::string_view text, std::vector<uint8_t>& file) {
  const std::string now = ValueText(s, file);
  if (EqualNoCase(text, now)) return "";
  std::vector<uint8_t> trial(file.begin() + s.offset, file.begin() + s.offset + s.length);
  if (std::string error = RulesOf(s).put(s, text, trial.data()); !error.empty()) return error;
  if (RulesOf(s).shown(s, trial.data()) != now) std::copy(trial.begin(), trial.end(), file.begin() + s.offset);
  return "";
}

std::string PutUnusedBytes(long offset, const std::vector<uint8_t>& bytes, std::vector<uint8_t>& file) {
  const Setting* s = SettingAt(offset);
  const long end = offset + static_cast<long>(bytes.size());
  if (!s || s->kind != Kind::kUnused || end > s->offset + s->length)
    return RangeText(offset, end) + " do not lie in one unused range";
  std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
  return "";
}

std::string StoredFault(const Setting& s, const std::vector<uint8_t>& file) {
  return RulesOf(s).fault(s, file.data() + s.offset);
}

void KeepLevelOrder(const Setting& level, std::vector<uint8_t>& file) {
  const long record = level.offset - (level.offset - kAccessOffset) % static_cast<long>(kAccessRecordSize);
  uint8_t* low = file.data() + record + acc::minlevel;
  uint8_t* high = file.data() + record + acc::maxlevel;
  if (LevelAt(high) < LevelAt(low)) std::swap_ranges(low, low + 2, high);
}

std::string Quoted(const std::string& value) {
  const bool plain = !value.empty() && value.front() != ' ' && value.back() != ' ' && value.front() != '"' &&
                     std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  if (plain) return value;
  std::string out = "\"";
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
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
    out += (out.empty() ? "" : " ") + std::string(token);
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

std::vector<std::string> DiffLines(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  const std::vector<uint8_t> a = Padded(before), b = Padded(after);
  std::vector<std::string> lines;
  for (const Setting& s : Settings())
    if (!SameBytes(s, a, b)) lines.push_back(s.kind == Kind::kUnused ? UnusedDiffLine(s, a, b) : ValueDiffLine(s, a, b));
  const std::string beyond = BeyondDiffLine(before, after, a, b);
  if (!beyond.empty()) lines.push_back(beyond);
  return lines;
}

}  // namespace yako
