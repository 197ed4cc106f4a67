// The table of settings: every byte once, the fixed keys, agreement with the
// store's record layouts and with the screens' own tables (titles, records,
// switch numbers, colour fields).
#include <algorithm>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "console/prompts.h"
#include "store/image.h"
#include "store/settings.h"
#include "tests/store/storefix.h"
#include "tests/support/freshstore.h"

namespace yako::test {
namespace {

// A label as its line reads: without the leading blank and the dot leader.
std::string Trimmed(const char* label) {
  // The label is copied because strip and the loop below edit the text in place; the table behind
  // the pointer stays as it is.
  std::string text = label;
  // Erases the given characters at both ends. A text of nothing else becomes empty: the first
  // erase takes all of it, and find_last_not_of then gives npos, which plus 1 wraps to 0.
  const auto strip = [&](const char* chars) {
    text.erase(0, text.find_first_not_of(chars) == std::string::npos ? text.size() : text.find_first_not_of(chars));
    text.erase(text.find_last_not_of(chars) + 1);
  };
  // Blanks behind the dot leader would hide the dots from the loop, so they go first. The second
  // strip takes the blank between text and dots: " Border ... " becomes "Border ...", then "Border
  // ", then "Border".
  strip(" ");
  while (!text.empty() && text.back() == '.') text.pop_back();
  strip(" ");
  return text;
}

// Each case starts from a fresh store.
class SettingsTable : public StoreTest {};

// Counts how many settings claim each byte, which shows gaps and overlaps alike, and checks
// SettingAt against the same ranges.
TEST_F(SettingsTable, HoldsEveryByteOfTheFileOnce) {
  std::vector<int> holders(kCfgFileSize, 0);
  bool unused_seen = false;
  // Starts below every valid offset, so that an unused range at byte 0 would pass the strict
  // comparison.
  long last_unused = -1;
  for (const Setting& s : Settings()) {
    // The bounds are asserted, not just expected, because the loop below indexes holders with them
    // and would otherwise write outside the vector.
    ASSERT_GE(s.offset, 0) << s.key;
    ASSERT_LE(s.offset + s.length, kCfgFileSize) << s.key;
    ASSERT_GT(s.length, 0) << s.key;
    for (int i = s.offset; i < s.offset + s.length; ++i) {
      ++holders[i];
      // This compares addresses: SettingAt must return the table's own entry, so the loop variable
      // has to stay a reference and not become a copy.
      EXPECT_EQ(SettingAt(i), &s) << i;
    }
    // The settings first, then the unused ranges in file order.
    if (s.kind == Kind::kUnused) {
      EXPECT_GT(s.offset, last_unused) << s.key;
      last_unused = s.offset;
      unused_seen = true;
    } else {
      EXPECT_FALSE(unused_seen) << s.key << " comes after an unused range";
    }
  }
  // A count of 0 is a byte no setting holds, 2 or more a byte that settings share.
  for (int i = 0; i < kCfgFileSize; ++i) EXPECT_EQ(holders[i], 1) << "byte " << i;
  EXPECT_EQ(SettingAt(-1), nullptr);
  EXPECT_EQ(SettingAt(kCfgFileSize), nullptr);
}

// A lookup must give back the entry itself, compared by address, even when the key is typed all in
// capitals.
TEST_F(SettingsTable, KeysAreLowerCaseUniqueAndFoundInAnyCase) {
  std::set<std::string_view> keys;
  for (const Setting& s : Settings()) {
    // insert reports false in second when an earlier setting already had the key.
    EXPECT_TRUE(keys.insert(s.key).second) << s.key;
    EXPECT_EQ(std::count_if(s.key.begin(), s.key.end(), [](char c) { return c >= 'A' && c <= 'Z'; }), 0) << s.key;
    std::string upper(s.key);
    // toupper is undefined for negative values other than EOF, hence the detour through unsigned
    // char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(FindSetting(upper), &s) << s.key;
  }
  // A key cut off after its record names no setting, so the lookup must not accept a mere
  // beginning of a key.
  EXPECT_EQ(FindSetting("public.room_c"), nullptr);
  EXPECT_EQ(FindSetting(""), nullptr);
}

// Pins keys to offsets written out as numbers, so that a shift of the table shows. Each sum reads
// as start of the record table, record size times record number, then the place in the record:
// public.room_c.review_method is 2048 + 64 * 3 + 15 = 2255.
TEST_F(SettingsTable, FixedKeysStandWhereTheFileHoldsThem) {
  struct Case {
    const char* key;
    long offset;
    int length;
    Kind kind;
  };
  // The public and colors keys of one room lie in the same 64-byte record: colors.room_c.whisper
  // is at 2048 + 192 + 16 + 4 = 2260, five bytes after that room's review_method.
  const Case cases[] = {
      {"paths.program", 0, 46, Kind::kPath},
      {"switches.yako_lite", 523, 1, Kind::kYesNo},
      {"public.default.allow_whisper", 2048 + 3, 1, Kind::kYesNo},
      {"public.room_c.review_method", 2048 + 64 * 3 + 15, 1, Kind::kTwoWords},
      {"public.private.action_word_file", 2048 + 64 * 11 + 31, 13, Kind::kFileName},
      {"colors.room_c.whisper", 2048 + 64 * 3 + 16 + 4, 1, Kind::kColor},
      {"club.room_3.room_type", 3072 + 64 * 3 + 26, 1, Kind::kStep},
      {"security.default.min_level", 1024 + 1, 2, Kind::kLevel},
      {"security.page_sysop.required_attr", 1024 + 32 * 22 + 5, 4, Kind::kLetters},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const Setting* s = FindSetting(c.key);
    // Stops the test here, since the lines below read through the pointer.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->offset, c.offset);
    EXPECT_EQ(s->length, c.length);
    EXPECT_EQ(s->kind, c.kind);
  }
}

// What no screen edits is an unused range: the use-default byte of each
// record 0, club record 0's room type, the switches without a line, the node
// count, the door's colours, the records no chooser offers.
TEST_F(SettingsTable, BytesNoScreenEditsAreUnused) {
  // 523 + n is the byte of switch n. 1024 + 32 * 23 = 1760 begins access record 23, the one after
  // page_sysop's record 22.
  const long unused[] = {1024, 2048, 3072, 3072 + 26, 523 + 3, 523 + 10, 523 + 12, 523 + 15, 514, 575,
                         1024 + 32 * 23, 2048 + 64 * 12, 3072 + 64 * 9, 2048 + 64 + 6, 2048 + 64 + 24};
  for (long offset : unused) {
    ASSERT_NE(SettingAt(offset), nullptr);
    EXPECT_EQ(SettingAt(offset)->kind, Kind::kUnused) << offset << " is " << SettingAt(offset)->key;
  }
  // The same rule seen from the keys: these names exist for other records (club.room_3.room_type),
  // but record 0 must not answer to them.
  for (const char* key : {"public.default.use_default", "club.default.room_type", "security.default.use_default"})
    EXPECT_EQ(FindSetting(key), nullptr) << key;
  // The node count has a key of its own, though no screen shows it.
  ASSERT_NE(FindSetting("board.total_nodes"), nullptr);
  EXPECT_EQ(FindSetting("board.total_nodes")->offset, 512);
  EXPECT_EQ(FindSetting("board.total_nodes")->kind, Kind::kCount);
  // Menu 0 marks a setting without a screen. The tests below skip such settings, because they turn
  // the menu letter into a table index.
  EXPECT_EQ(FindSetting("board.total_nodes")->menu, 0);
}

// The record part of a key is derived from the chooser's text: lower case, blanks as underscores,
// no quotes, and the words before "Room" dropped for a lettered or numbered room.
TEST_F(SettingsTable, RecordKeysFollowTheChooserTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"Default Settings", "default"},       {"Public Room \"C\"", "room_c"},
      {"All Private Rooms", "private"},      {"Club YAKO Room \"3\"", "room_3"},
      {"Send Instant Message", "send_instant_message"}, {"Create Private Room", "create_private_room"},
      {"Page Sysop", "page_sysop"},
  };
  for (const auto& [chooser, key] : cases) EXPECT_EQ(RecordKey(chooser), key) << chooser;
  // An empty record part drops out together with its dot, which leaves two parts instead of
  // "paths..program".
  EXPECT_EQ(SettingKey("paths", "", "program"), "paths.program");
  EXPECT_EQ(SettingKey("public", "room_c", "review_method"), "public.room_c.review_method");
}

// --- Agreement with the screens' tables -------------------------------------------

// The first part of a setting's key: "paths", "colors", "security" ...
std::string_view ScreenOf(const Setting& s) { return s.key.substr(0, s.key.find('.')); }

// Menu, row and subrow are letters counted from 'A', so each becomes an index into a prompt table
// by subtracting 'A'.
TEST_F(SettingsTable, LinesTitlesAndRecordsAreThoseTheScreensShow) {
  for (const Setting& s : Settings()) {
    if (s.kind == Kind::kUnused || s.menu == 0) continue;
    SCOPED_TRACE(std::string(s.key));
    const ScreenPrompts* t = PromptsOf(s.menu);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ScreenTitle(s.menu), Trimmed(prompt1[s.menu - 'A'].label));
    // Checked before the row is used as an index just below.
    ASSERT_LT(s.row - 'A', PromptRows(t->rows));
    // Without a subrow the row's own label is the title. With one, the row only opens the colour
    // list, and the title comes from the pubcolor line the subrow names.
    if (s.subrow == 0) {
      EXPECT_EQ(s.title, Trimmed(t->rows[s.row - 'A'].label));
    } else {
      EXPECT_EQ(Trimmed(t->rows[s.row - 'A'].label), "Room Colors [...]");
      EXPECT_EQ(s.title, Trimmed(pubcolor[s.subrow - 'A'].label));
    }
    // A screen without a record chooser must leave the record fields at 0 and empty; KeyPattern
    // relies on the empty record to leave such keys alone.
    if (t->records == nullptr) {
      EXPECT_EQ(s.recordnumber, 0);
      EXPECT_EQ(s.record, "");
    } else {
      ASSERT_GE(s.recordnumber, 0);
      ASSERT_LT(s.recordnumber, PromptRows(t->records));
      EXPECT_EQ(Trimmed(t->records[s.recordnumber].label), s.record);
    }
  }
}

// Which bytes of the file form change when `mark` changes one member of the
// image: the image is laid over zero bytes before and after.
std::pair<int, int> BytesMarked(const std::function<void()>& mark) {
  // The result is half open, {first changed byte, one past the last}, or {-1, -1} when nothing
  // changed. It is a span: an unchanged byte between two changed ones does not show.
  ResetImage();
  Bytes before(kCfgFileSize, 0), after(kCfgFileSize, 0);
  PutImage(before);
  mark();
  PutImage(after);
  int first = -1, end = -1;
  for (int i = 0; i < kCfgFileSize; ++i)
    if (before[i] != after[i]) {
      if (first < 0) first = i;
      end = i + 1;
    }
  return {first, end};
}

// The overloads fill every byte of a member with a nonzero value. If an outer byte kept its old
// value, the span BytesMarked finds would come out too short.
void Mark(int8_t& byte) { byte = 0x5A; }
void Mark(int16_t& level) { level = 0x5A5A; }
void Mark(uint32_t& set) { set = 0x5A5A5A5A; }
// Taking the array by reference keeps its size N, so the whole member is filled, its last byte
// included, with no room left for a terminator.
template <size_t N>
void Mark(char (&text)[N]) { std::memset(text, 'Z', N); }

// Marks the member of record r that a line of a record screen names.
void MarkPublic(PublicPrefs& p, std::string_view name) {
  // A name found in neither this list nor the check after it marks nothing; BytesMarked then gives
  // {-1, -1} and the caller's comparison with the offset fails.
  const std::pair<std::string_view, int8_t PublicPrefs::*> flags[] = {
      {"use_default", &PublicPrefs::usedefault},       {"action_words", &PublicPrefs::useaction},
      {"action_comments", &PublicPrefs::actioncomments}, {"delete_empty", &PublicPrefs::delete_empty},
      {"tearbar", &PublicPrefs::tearbar},                {"review_method", &PublicPrefs::review_method},
      {"express_exit", &PublicPrefs::express_exit},      {"allow_replies", &PublicPrefs::allow_replies},
      {"allow_whisper", &PublicPrefs::allow_whisper},    {"allow_invite", &PublicPrefs::allow_invite}};
  for (const auto& [n, member] : flags)
    if (n == name) Mark(p.*member);
  // Kept apart because this member is a character array and the list holds pointers to int8_t
  // members.
  if (name == "action_word_file") Mark(p.actionwords);
}

void MarkClub(ClubYAKOPrefs& p, std::string_view name) {
  const std::pair<std::string_view, int8_t ClubYAKOPrefs::*> flags[] = {
      {"room_type", &ClubYAKOPrefs::roomtype},         {"use_default", &ClubYAKOPrefs::usedefault},
      {"express_exit", &ClubYAKOPrefs::express_exit},  {"allow_replies", &ClubYAKOPrefs::allow_replies},
      {"allow_whisper", &ClubYAKOPrefs::allow_whisper}, {"allow_invite", &ClubYAKOPrefs::allow_invite}};
  for (const auto& [n, member] : flags)
    if (n == name) Mark(p.*member);
  // The place of a name in this list is its index in colors, so the order matters: window_3_color
  // is colors[2].
  const std::string_view colours[] = {"window_1_color", "window_2_color", "window_3_color", "window_4_color",
                                      "window_5_color", "window_6_color", "time_remaining_color"};
  for (size_t k = 0; k < std::size(colours); ++k)
    if (colours[k] == name) Mark(p.colors[k]);
}

// The members differ in type, so plain comparisons stand in for a list of member pointers, and
// overloading picks the Mark of the right width.
void MarkAccess(accesslevels& a, std::string_view name) {
  if (name == "use_default") Mark(a.usedefault);
  if (name == "min_level") Mark(a.minlevel);
  if (name == "max_level") Mark(a.maxlevel);
  if (name == "required_attr") Mark(a.required_attr);
  if (name == "exclude_attr") Mark(a.exclude_attr);
  if (name == "required_pref") Mark(a.required_pref);
  if (name == "exclude_pref") Mark(a.exclude_pref);
}

// The member of the image a setting stands for, by the screens' own tables:
// paths by line, switches by the field numbers of prompt3, colours by those
// of pubcolor, record members by name.
std::function<void()> MarkerOf(const Setting& s) {
  const std::string_view screen = ScreenOf(s);
  // The last part of the key. The view outlives this call inside the lambdas, so it has to point
  // into the characters behind s.key, not into a local string.
  const std::string_view name = s.key.substr(s.key.rfind('.') + 1);
  const int row = s.row - 'A';
  const int r = s.recordnumber;
  if (screen == "paths") return [row] { Mark(pathnames[row]); };
  // A switch line's position is not used as its place in the array; the field number in prompt3
  // gives that. Paths, one line above, go by position directly.
  if (screen == "switches") return [row] { Mark(switches[prompt3[row].field]); };
  if (screen == "colors") return [r, s] { Mark(publicroomprefs[r].colors[pubcolor[s.subrow - 'A'].field]); };
  if (screen == "public") return [r, name] { MarkPublic(publicroomprefs[r], name); };
  if (screen == "club") return [r, name] { MarkClub(yakoroomprefs[r], name); };
  // What remains is taken as an access record, so a new screen needs a branch of its own above.
  return [r, name] { MarkAccess(access[r], name); };
}

TEST_F(SettingsTable, EachSettingHoldsTheBytesOfItsMemberOfTheImage) {
  for (const Setting& s : Settings()) {
    if (s.kind == Kind::kUnused || s.menu == 0) continue;
    SCOPED_TRACE(std::string(s.key));
    // Only one member is marked at a time, starting from a reset image, so the changed span
    // belongs to this setting alone.
    const auto [first, end] = BytesMarked(MarkerOf(s));
    EXPECT_EQ(first, s.offset);
    EXPECT_EQ(end, s.offset + s.length);
  }
  // BytesMarked leaves its last mark in the global image; this clears it.
  ResetImage();
}

// The words the screens step through, with their counts.
TEST_F(SettingsTable, ValueCountsAreThoseTheScreensStepThrough) {
  const std::pair<const char*, int> cases[] = {
      {"switches.yako_lite", 2}, {"switches.lite_room_letter", 10}, {"switches.lite_club_room", 8},
      {"switches.icon_names", 2}, {"switches.sysop_available", 4}, {"public.room_a.review_method", 2},
      {"club.room_1.room_type", 7}, {"colors.private.border", 16}, {"club.default.time_remaining_color", 16}};
  // Both pointers are asserted before use, as a setting may have no word list.
  for (const auto& [key, count] : cases) {
    ASSERT_NE(FindSetting(key), nullptr) << key;
    ASSERT_NE(FindSetting(key)->words, nullptr) << key;
    EXPECT_EQ(FindSetting(key)->words->count, count) << key;
  }
}


// --- The help texts -----------------------------------------------------------------

// The help sources by entry number.
std::map<int, std::string> HelpTexts() {
  std::map<int, std::string> texts;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(YAKO_SOURCE_DIR) / "help")) {
    const std::string text = ReadText(e.path());
    // "entry: " is 7 characters long, and stoi stops at the first character after the number. A
    // file that does not begin this way is passed over.
    if (text.rfind("entry: ", 0) == 0) texts[std::stoi(text.substr(7))] = text;
  }
  return texts;
}

// A key as the help of its line names it: the record as "<record>".
std::string KeyPattern(const Setting& s) {
  std::string key(s.key);
  if (!s.record.empty()) {
    // In "public.room_c.review_method" first is 7 and the next dot is at 13, so 6 characters are
    // replaced and "public.<record>.review_method" results.
    const size_t first = key.find('.') + 1;
    key.replace(first, key.find('.', first) - first, "<record>");
  }
  return key;
}

constexpr std::string_view kKeyLine = "Key in yakocfg's text form: ";

// Checks both directions: each setting with a screen line is named in that line's help, and each
// key line in the help names a pattern gathered on the way.
TEST_F(SettingsTable, TheHelpOfEachLineNamesItsKey) {
  const std::map<int, std::string> help = HelpTexts();
  std::set<std::string> patterns;
  for (const Setting& s : Settings()) {
    if (s.kind == Kind::kUnused || s.menu == 0) continue;
    // Colours take their help from the pubcolor line, since the row itself only leads to the list
    // of colours.
    const PromptRow& line = s.subrow ? pubcolor[s.subrow - 'A'] : PromptsOf(s.menu)->rows[s.row - 'A'];
    // Asserted because at() below throws for an entry that does not exist.
    ASSERT_EQ(help.count(line.help), 1u) << s.key;
    const std::string pattern = KeyPattern(s);
    // The line end belongs to the search, or a longer key that begins with this one would pass.
    EXPECT_NE(help.at(line.help).find(std::string(kKeyLine) + pattern + "\n"), std::string::npos)
        << "entry " << int(line.help) << " does not name " << pattern;
    patterns.insert(pattern);
  }
  for (const auto& [entry, text] : help)
    for (size_t at = text.find(kKeyLine); at != std::string::npos; at = text.find(kKeyLine, at + 1)) {
      // Takes the rest of the line after the phrase. Without a line end the count is merely very
      // large, and substr stops at the end of the text.
      const size_t from = at + kKeyLine.size();
      EXPECT_EQ(patterns.count(text.substr(from, text.find('\n', from) - from)), 1u) << "entry " << entry;
    }
}

}  // namespace
}  // namespace yako::test
