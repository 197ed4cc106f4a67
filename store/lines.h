// The lines of each screen and the records of each record screen, as the
// screens show them: where each line's bytes lie, how they are shown, and its
// label with the dot leader. The table of settings (store/settings.h) is
// built from these, and so are the screens' prompt tables (console/prompts.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "store/image.h"
#include "store/settings.h"

namespace yako {

// One line of a screen: where its bytes lie from the start of the record
// (or of the screen's part of the file) and how they are shown.
struct Line {
  char row;
  std::string_view name;   // the last part of the key
  std::string_view label;  // as the screen shows it: a blank, the text, the dot leader
  size_t offset;           // for a switch, its number
  int length;
  Kind kind;
  const WordList* words;
  bool absentfromdefault;  // the default record (0) shows n/a here and no screen edits it
  uint8_t help;            // its entry in the help file (F1 on its line); 0 for none
};

// What a label says: without its leading blank, its dot leader and blanks.
constexpr std::string_view LabelText(std::string_view label) {
  const size_t first = label.find_first_not_of(' ');
  const size_t last = label.find_last_not_of(" .");
  if (first == std::string_view::npos || last == std::string_view::npos) return {};
  return label.substr(first, last - first + 1);
}

// The main menu's items: a screen's letter, its label as the menu shows it
// and its help entry.
struct Screen {
  char menu;
  std::string_view label;
  uint8_t help;
};
inline constexpr Screen kScreens[] = {
    {'A', " File Pathnames Setup   ", 1},  {'B', " Global Pref. Switches  ", 20}, {'C', " Public/Private Prefs   ", 40},
    {'D', " Club YAKO Preferences  ", 70}, {'E', " Security Attributes    ", 90},
};

// A line of a screen that shows no setting of its own: a record screen's
// chooser, the line that opens the room colours.
struct OtherLine {
  char row;
  std::string_view label;
  uint8_t help;
};

namespace lines {

inline constexpr int kSlot = kPathSlotSize;
inline constexpr Line kPathLines[] = {
    {'A', "program", " YAKO.EXE & .OVL File Path ......", 0 * kSlot, kSlot, Kind::kPath, nullptr, false, 2},
    {'B', "language", " Y.A.K.O. Language File Path ....", 1 * kSlot, kSlot, Kind::kPath, nullptr, false, 3},
    {'C', "action_words", " Action Word File Path...........", 2 * kSlot, kSlot, Kind::kPath, nullptr, false, 4},
    {'D', "help", " Y.A.K.O. Help File Path ........", 3 * kSlot, kSlot, Kind::kPath, nullptr, false, 5},
    {'E', "chat", " Y.A.K.O. Chat File Path ........", 4 * kSlot, kSlot, Kind::kPath, nullptr, false, 6},
};

// Offsets are switch numbers.
inline constexpr Line kSwitchLines[] = {
    {'A', "yako_lite", " Use YAKO Lite? ...................", 0, 1, Kind::kYesNo, &kYesNo, false, 21},
    {'B', "lite_room_letter", " YAKO Lite public room letter .....", 1, 1, Kind::kStep, &kLiteRooms, false, 22},
    {'C', "lite_club_room", " YAKO Lite Club YAKO room number ..", 2, 1, Kind::kStep, &kLiteClubRooms, false, 23},
    {'D', "room_icons", " Draw public room icons? ..........", 4, 1, Kind::kYesNo, &kYesNo, false, 24},
    {'E', "closed_room_icons", " Draw icons for closed rooms? .....", 11, 1, Kind::kYesNo, &kYesNo, false, 25},
    {'F', "icon_names", " Default or Custom Icon names? ....", 8, 1, Kind::kTwoWords, &kIconNames, false, 26},
    {'G', "autojoin", " Enable Autojoin on YAKO entry? ...", 7, 1, Kind::kYesNo, &kYesNo, false, 27},
    {'H', "sysop_chat", " Emulate SL's Sysop chat? .........", 13, 1, Kind::kYesNo, &kYesNo, false, 28},
    {'I', "override_availability", " Override chat non-availability? ..", 14, 1, Kind::kYesNo, &kYesNo, false, 29},
    {'J', "sysop_available", " Sysop Available Method ...........", 9, 1, Kind::kStep, &kSysopMethods, false, 30},
    {'K', "sysop_invisible", " Sysop invisible on remote login?..", 6, 1, Kind::kYesNo, &kYesNo, false, 31},
    {'L', "debug", " Enable DEBUG mode? ...............", 5, 1, Kind::kYesNo, &kYesNo, false, 32},
};

namespace fl = field::flag;
namespace pub = field::pub;
namespace club = field::club;
namespace acc = field::acc;

inline constexpr Line kPublicLines[] = {
    {'B', "use_default", " Use default settings? ..........", fl::usedefault, 1, Kind::kYesNo, &kYesNo, true, 42},
    {'C', "action_words", " Enable Action Words? ...........", pub::useaction, 1, Kind::kYesNo, &kYesNo, false, 43},
    {'D', "action_word_file", " Action Word filename ...........", pub::actionwords, sizeof(PublicPrefs::actionwords),
     Kind::kFileName, nullptr, false, 44},
    {'E', "action_comments", " Show Action Word comments? .....", pub::actioncomments, 1, Kind::kYesNo, &kYesNo,
     false, 45},
    {'F', "delete_empty", " Delete empty rooms? ............", fl::delete_empty, 1, Kind::kYesNo, &kYesNo, false, 46},
    {'G', "tearbar", " Draw tearbar between comments? .", pub::tearbar, 1, Kind::kYesNo, &kYesNo, false, 47},
    {'H', "review_method", " Review Method ..................", pub::review_method, 1, Kind::kTwoWords, &kReviewMethods, false, 48},
    {'I', "express_exit", " Allow express exit from room? ..", fl::express_exit, 1, Kind::kYesNo, &kYesNo, false, 49},
    {'J', "allow_replies", " Allow replies to invitations? ..", fl::allow_replies, 1, Kind::kYesNo, &kYesNo, false, 50},
    {'K', "allow_whisper", " Allow whispering? ..............", fl::allow_whisper, 1, Kind::kYesNo, &kYesNo, false, 51},
    {'L', "allow_invite", " Allow invitations to others? ...", fl::allow_invite, 1, Kind::kYesNo, &kYesNo, false, 52},
};

// The room colours screen, opened from line M of a public/private record.
inline constexpr char kColorsRow = 'M';
inline constexpr Line kColorLines[] = {
    {'A', "yako_text", " [** YAKO] text color ...........", pub::colors + 0, 1, Kind::kColor, &kColorNames, false, 54},
    {'B', "action_word", " Action Word color ..............", pub::colors + 1, 1, Kind::kColor, &kColorNames, false, 55},
    {'C', "message_1", " Message color 1 ................", pub::colors + 2, 1, Kind::kColor, &kColorNames, false, 56},
    {'D', "message_2", " Message color 2 ................", pub::colors + 3, 1, Kind::kColor, &kColorNames, false, 57},
    {'E', "whisper", " Whisper text color .............", pub::colors + 4, 1, Kind::kColor, &kColorNames, false, 58},
    {'F', "tearbar", " Tearbar color ..................", pub::colors + 5, 1, Kind::kColor, &kColorNames, false, 59},
    {'G', "time_remaining", " Time remaining color ...........", pub::colors + 6, 1, Kind::kColor, &kColorNames, false, 60},
    {'H', "border", " Border Color ...................", pub::colors + 7, 1, Kind::kColor, &kColorNames, false, 61},
};

inline constexpr Line kClubLines[] = {
    {'B', "room_type", " Room Type .....................", club::roomtype, 1, Kind::kStep, &kRoomTypes, true, 72},
    {'C', "use_default", " Use default settings? .........", fl::usedefault, 1, Kind::kYesNo, &kYesNo, true, 73},
    {'D', "express_exit", " Allow express exit? ...........", fl::express_exit, 1, Kind::kYesNo, &kYesNo, false, 74},
    {'E', "allow_replies", " Allow replies to invitations? .", fl::allow_replies, 1, Kind::kYesNo, &kYesNo, false, 75},
    {'F', "allow_whisper", " Allow whispering? .............", fl::allow_whisper, 1, Kind::kYesNo, &kYesNo, false, 76},
    {'G', "allow_invite", " Allow Invitations? ............", fl::allow_invite, 1, Kind::kYesNo, &kYesNo, false, 77},
    {'H', "window_1_color", " Window 1 color ................", club::colors + 0, 1, Kind::kColor, &kColorNames, false, 78},
    {'I', "window_2_color", " Window 2 color ................", club::colors + 1, 1, Kind::kColor, &kColorNames, false, 79},
    {'J', "window_3_color", " Window 3 color ................", club::colors + 2, 1, Kind::kColor, &kColorNames, false, 80},
    {'K', "window_4_color", " Window 4 color ................", club::colors + 3, 1, Kind::kColor, &kColorNames, false, 81},
    {'L', "window_5_color", " Window 5 color ................", club::colors + 4, 1, Kind::kColor, &kColorNames, false, 82},
    {'M', "window_6_color", " Window 6 color ................", club::colors + 5, 1, Kind::kColor, &kColorNames, false, 83},
    {'N', "time_remaining_color", " Time remaining color ..........", club::colors + 6, 1, Kind::kColor, &kColorNames,
     false, 84},
};

inline constexpr Line kSecurityLines[] = {
    {'B', "use_default", " Use Default Settings? ...........", acc::usedefault, 1, Kind::kYesNo, &kYesNo, true, 92},
    {'C', "min_level", " Minimum Access Level ............", acc::minlevel, 2, Kind::kLevel, nullptr, false, 93},
    {'D', "max_level", " Maximum Access Level ............", acc::maxlevel, 2, Kind::kLevel, nullptr, false, 94},
    {'E', "required_attr", " Require Security Attrib .........", acc::required_attr, 4, Kind::kLetters, nullptr, false, 95},
    {'F', "exclude_attr", " Exclude Security Attrib .........", acc::exclude_attr, 4, Kind::kLetters, nullptr, false, 96},
    {'G', "required_pref", " Require Preference Attrib .......", acc::required_pref, 4, Kind::kLetters, nullptr,
     false, 97},
    {'H', "exclude_pref", " Exclude Preference Attrib .......", acc::exclude_pref, 4, Kind::kLetters, nullptr, false, 98},
};

// The lines that show no setting: the record choosers (a record screen's
// line A) and the line that opens the room colours.
inline constexpr OtherLine kPublicChooser = {'A', " Preferences for ................", 41};
inline constexpr OtherLine kColorsOpener = {kColorsRow, " Room Colors [...] ", 53};
inline constexpr OtherLine kClubChooser = {'A', " Preferences for ...............", 71};
inline constexpr OtherLine kSecurityChooser = {'A', " Attributes for: .................", 91};

}  // namespace lines

// The line of a screen's table that row letter `row` names; a letter the
// table does not have does not compile where a constant is asked for.
template <size_t N>
constexpr const Line& LineOf(const Line (&lines)[N], char row) {
  for (const Line& line : lines)
    if (line.row == row) return line;
  throw "no line on this row";
}
// The line of this name (the last part of its keys).
template <size_t N>
constexpr const Line& LineNamed(const Line (&lines)[N], std::string_view name) {
  for (const Line& line : lines)
    if (line.name == name) return line;
  throw "no line of this name";
}
// The screen row (0 for row A) of the line of this name.
template <size_t N>
constexpr int RowNamed(const Line (&lines)[N], std::string_view name) {
  return LineNamed(lines, name).row - 'A';
}

// --- The records -----------------------------------------------------------------

// The record choosers' texts, by record number, as the screens show them.
inline constexpr std::string_view kPublicRecordLabels[] = {
    " Default Settings ",  " Public Room \"A\"", " Public Room \"B\"", " Public Room \"C\"",
    " Public Room \"D\"", " Public Room \"E\"", " Public Room \"F\"", " Public Room \"G\"",
    " Public Room \"H\"", " Public Room \"I\"", " Public Room \"J\"", " All Private Rooms",
};
inline constexpr std::string_view kClubRecordLabels[] = {
    " Default Settings ",     " Club YAKO Room \"1\"", " Club YAKO Room \"2\"",
    " Club YAKO Room \"3\"", " Club YAKO Room \"4\"", " Club YAKO Room \"5\"",
    " Club YAKO Room \"6\"", " Club YAKO Room \"7\"", " Club YAKO Room \"8\"",
};
inline constexpr std::string_view kSecurityRecordLabels[] = {
    " Default Settings ",     " Public Room \"A\"",    " Public Room \"B\"",    " Public Room \"C\"",
    " Public Room \"D\"",    " Public Room \"E\"",    " Public Room \"F\"",    " Public Room \"G\"",
    " Public Room \"H\"",    " Public Room \"I\"",    " Public Room \"J\"",    " Club YAKO Room \"1\"",
    " Club YAKO Room \"2\"", " Club YAKO Room \"3\"", " Club YAKO Room \"4\"", " Club YAKO Room \"5\"",
    " Club YAKO Room \"6\"", " Club YAKO Room \"7\"", " Club YAKO Room \"8\"", " Send Instant Message",
    " Create Private Room",   " Enter Private Room",    " Page Sysop",
};

// The help entry of each security record as its chooser shows it: the
// default record, public rooms, club rooms, then each feature its own. (A
// public/private or club record's is its chooser's.)
inline constexpr uint8_t kSecurityRecordHelp[] = {
    32, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 35, 35, 35, 35, 35, 35, 35, 35, 38, 36, 37, 39,
};
static_assert(std::size(kSecurityRecordHelp) == std::size(kSecurityRecordLabels));

// The records each record screen offers, of the records its table holds
// (kAccessRecords, kPrefsRecords).
inline constexpr int kPublicRecordsShown = static_cast<int>(std::size(kPublicRecordLabels));
inline constexpr int kClubRecordsShown = static_cast<int>(std::size(kClubRecordLabels));
inline constexpr int kSecurityRecordsShown = static_cast<int>(std::size(kSecurityRecordLabels));
static_assert(kPublicRecordsShown <= kPrefsRecords && kClubRecordsShown <= kPrefsRecords &&
              kSecurityRecordsShown <= kAccessRecords);

// How many lines each screen has from the table (a record screen's chooser
// line and a line that opens another screen not counted).
inline constexpr int kPathLineCount = static_cast<int>(std::size(lines::kPathLines));
inline constexpr int kSwitchLineCount = static_cast<int>(std::size(lines::kSwitchLines));
inline constexpr int kPublicLineCount = static_cast<int>(std::size(lines::kPublicLines));
inline constexpr int kColorLineCount = static_cast<int>(std::size(lines::kColorLines));
inline constexpr int kClubLineCount = static_cast<int>(std::size(lines::kClubLines));
inline constexpr int kSecurityLineCount = static_cast<int>(std::size(lines::kSecurityLines));

}  // namespace yako
