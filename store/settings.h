// The table of every byte range of "YAKO.CFG": each setting a screen shows,
// with its key, the screen, record and line that show it, its kind and the
// words it is shown with, and the unused ranges between the settings. The
// screens take their value words and ranges from here, and so does the text
// form of the file (store/textform.h). The table is built from each screen's
// lines and records (store/lines.h); how each kind is shown and given is in
// store/values.h; the differences between two images in store/diff.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/attrsets.h"

namespace yako {

// --- The words values are shown with ----------------------------------------

// The words of a byte, by value from 0.
struct WordList {
  const char* const* word;
  int count;
  // The screen numbers these values from 1 (club rooms, room types): a number
  // given for a word is the number shown, not the one stored.
  bool numbered;
};

inline constexpr const char* kYesNoWords[] = {"No", "Yes"};
inline constexpr const char* kIconNameWords[] = {"Default", "Custom"};
inline constexpr const char* kReviewMethodWords[] = {"Room entrance", "Room creation"};
inline constexpr const char* kLiteRoomWords[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
inline constexpr const char* kLiteClubWords[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
inline constexpr const char* kSysopMethodWords[] = {
    "SL's ALT-A flag set", "Scroll Lock Key set", "ALT-A or Scroll Lock", "ALT-A and Scroll Lock"};
inline constexpr const char* kRoomTypeWords[] = {
    "1: 6 users (1Hx1W)", "2: 2 users (2Hx1W)", "3: 2 users (1Hx2W)", "4: 3 users (3Hx1W)",
    "5: 3 users (1Hx3W)", "6: 4 users (2Hx2W)", "7: 6 users (3Hx2W)"};
inline constexpr const char* kColorWords[] = {
    "Black",   "Blue",    "Green",    "Cyan",    "Red",    "Magenta",    "Brown",  "Lt Gray",
    "Dk Gray", "Lt Blue", "Lt Green", "Lt Cyan", "Lt Red", "Lt Magenta", "Yellow", "White"};

template <size_t N>
constexpr WordList Words(const char* const (&word)[N], bool numbered = false) {
  return {word, static_cast<int>(N), numbered};
}
inline constexpr WordList kYesNo = Words(kYesNoWords);
inline constexpr WordList kIconNames = Words(kIconNameWords);
inline constexpr WordList kReviewMethods = Words(kReviewMethodWords);
inline constexpr WordList kLiteRooms = Words(kLiteRoomWords);
inline constexpr WordList kLiteClubRooms = Words(kLiteClubWords, true);
inline constexpr WordList kSysopMethods = Words(kSysopMethodWords);
inline constexpr WordList kRoomTypes = Words(kRoomTypeWords, true);
inline constexpr WordList kColorNames = Words(kColorWords);

// The word of a value, or null when the value has none.
inline const char* WordOf(const WordList& words, int value) {
  return value >= 0 && value < words.count ? words.word[value] : nullptr;
}
// The length of the longest word: the width the screens pad a word cell to.
int LongestWord(const WordList& words);

// --- Ranges and widths -------------------------------------------------------

constexpr int kColorCount = static_cast<int>(std::size(kColorWords));
constexpr int kRoomTypeCount = static_cast<int>(std::size(kRoomTypeWords));
constexpr int kLowestLevel = 0;
constexpr int kHighestLevel = 255;
constexpr int kLevelWidth = 3;     // the digits of the highest level
constexpr int kPathWidth = 40;     // characters typed for a path, before its backslash
constexpr int kFileNameWidth = 12; // characters of the action word file name
constexpr int kLetterWidth = kAttributeLetters;

// --- The table ---------------------------------------------------------------

enum class Kind : uint8_t {
  kUnused,    // bytes no screen shows: carried as they are
  kPath,      // a directory in a text slot
  kFileName,  // a file name in a text slot
  kYesNo,     // a byte: 0 No, anything else Yes
  kTwoWords,  // a byte: 0 the first word, anything else the second
  kStep,      // a byte stepping through its words
  kColor,     // a byte, one of the 16 colours
  kLevel,     // a 16-bit access level, 0 to 255
  kLetters,   // a 32-bit attribute letter set
  kCount,     // a signed 16-bit count no screen shows (the node count)
};

struct Setting {
  std::string_view key;     // e.g. "public.room_c.review_method"; "unused.0230" for a range
  int offset;               // the first byte in "YAKO.CFG"
  int length;               // bytes
  Kind kind;
  const WordList* words;    // yes/no, two words, step and colour bytes
  char menu;                // the main menu letter of its screen; 0 for an unused range or a setting no screen shows
  std::string_view record;  // the record chooser's text, e.g. "Public Room \"C\""; may be empty
  int recordnumber;         // the record's number in its table (the chooser's, on a record screen), else 0
  char row;                 // its line's letter
  char subrow;              // its line on the screen row `row` opens (room colours), else 0
  std::string_view title;   // what its line says, e.g. "Allow whispering?"
};

// Every setting in the screens' order (menu, record, line), then the ones no
// screen shows (the node count), then every unused range in file order. Together they hold each byte 0-4095 once.
std::span<const Setting> Settings();
// The setting, or the unused range, that holds byte `offset` (0-4095) of "YAKO.CFG"; nullptr past 4095.
const Setting* SettingAt(long offset);
// The setting or unused range of a key, in any case; nullptr when there is none.
const Setting* FindSetting(std::string_view key);
// The title of a main menu item, e.g. "Public/Private Prefs" for 'C'.
std::string_view ScreenTitle(char menu);

// The key naming rule: the screen, the record and the line, lower case and
// joined by dots: "public.room_c.review_method". A record is named from its
// chooser text: a room in quotes as "room_" and its letter or number
// ("room_c", "room_3"); otherwise its words joined by underscores, without
// "all", "settings" and "rooms" ("default", "private", "page_sysop").
std::string RecordKey(std::string_view chooser);
std::string SettingKey(std::string_view screen, std::string_view record, std::string_view line);
// An offset as keys and hex lines give it: at least four digits ("0512").
std::string OffsetDigits(long offset);

}  // namespace yako
