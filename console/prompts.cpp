// The prompt tables, record names, titles and colour names of the screens,
// and the measures read from them.
#include "console/prompts.h"

#include <cstring>

namespace yako {

const PromptRow prompt1[6] = {
    {1, 0, " File Pathnames Setup   "},
    {20, 1, " Global Pref. Switches  "},
    {40, 2, " Public/Private Prefs   "},
    {70, 3, " Club YAKO Preferences  "},
    {90, 5, " Security Attributes    "},
    {0, 0, ""},
};

const PromptRow prompt[6] = {
    {2, 1, " YAKO.EXE & .OVL File Path ......"},
    {3, 2, " Y.A.K.O. Language File Path ...."},
    {4, 3, " Action Word File Path..........."},
    {5, 4, " Y.A.K.O. Help File Path ........"},
    {6, 5, " Y.A.K.O. Chat File Path ........"},
    {0, 0, ""},
};

const PromptRow prompt3[13] = {
    {21, 0, " Use YAKO Lite? ..................."},
    {22, 1, " YAKO Lite public room letter ....."},
    {23, 2, " YAKO Lite Club YAKO room number .."},
    {24, 4, " Draw public room icons? .........."},
    {25, 11, " Draw icons for closed rooms? ....."},
    {26, 8, " Default or Custom Icon names? ...."},
    {27, 7, " Enable Autojoin on YAKO entry? ..."},
    {28, 13, " Emulate SL's Sysop chat? ........."},
    {29, 14, " Override chat non-availability? .."},
    {30, 9, " Sysop Available Method ..........."},
    {31, 6, " Sysop invisible on remote login?.."},
    {32, 5, " Enable DEBUG mode? ..............."},
    {0, 0, ""},
};

const PromptRow prompt12[14] = {
    {41, 0, " Preferences for ................"},
    {42, 1, " Use default settings? .........."},
    {43, 2, " Enable Action Words? ..........."},
    {44, 3, " Action Word filename ..........."},
    {45, 4, " Show Action Word comments? ....."},
    {46, 5, " Delete empty rooms? ............"},
    {47, 6, " Draw tearbar between comments? ."},
    {48, 14, " Review Method .................."},
    {49, 7, " Allow express exit from room? .."},
    {50, 8, " Allow replies to invitations? .."},
    {51, 9, " Allow whispering? .............."},
    {52, 10, " Allow invitations to others? ..."},
    {53, 11, " Room Colors [...] "},
    {0, 0, ""},
};

const PromptRow pubcolor[9] = {
    {54, 0, " [** YAKO] text color ..........."},
    {55, 1, " Action Word color .............."},
    {56, 2, " Message color 1 ................"},
    {57, 3, " Message color 2 ................"},
    {58, 4, " Whisper text color ............."},
    {59, 5, " Tearbar color .................."},
    {60, 6, " Time remaining color ..........."},
    {61, 7, " Border Color ..................."},
    {0, 0, ""},
};

const PromptRow prompt11[15] = {
    {71, 0, " Preferences for ..............."},
    {72, 2, " Room Type ....................."},
    {73, 1, " Use default settings? ........."},
    {74, 3, " Allow express exit? ..........."},
    {75, 4, " Allow replies to invitations? ."},
    {76, 5, " Allow whispering? ............."},
    {77, 6, " Allow Invitations? ............"},
    {78, 7, " Window 1 color ................"},
    {79, 8, " Window 2 color ................"},
    {80, 9, " Window 3 color ................"},
    {81, 10, " Window 4 color ................"},
    {82, 11, " Window 5 color ................"},
    {83, 12, " Window 6 color ................"},
    {84, 13, " Time remaining color .........."},
    {0, 0, ""},
};

const PromptRow prompt5[9] = {
    {91, 0, " Attributes for: ................."},
    {92, 1, " Use Default Settings? ..........."},
    {93, 2, " Minimum Access Level ............"},
    {94, 3, " Maximum Access Level ............"},
    {95, 4, " Require Security Attrib ........."},
    {96, 5, " Exclude Security Attrib ........."},
    {97, 6, " Require Preference Attrib ......."},
    {98, 7, " Exclude Preference Attrib ......."},
    {0, 0, ""},
};

const PromptRow prompt8[13] = {
    {41, 0, " Default Settings "},
    {41, 1, " Public Room \"A\""},
    {41, 2, " Public Room \"B\""},
    {41, 3, " Public Room \"C\""},
    {41, 4, " Public Room \"D\""},
    {41, 5, " Public Room \"E\""},
    {41, 6, " Public Room \"F\""},
    {41, 7, " Public Room \"G\""},
    {41, 8, " Public Room \"H\""},
    {41, 9, " Public Room \"I\""},
    {41, 10, " Public Room \"J\""},
    {41, 11, " All Private Rooms"},
    {0, 0, ""},
};

const PromptRow prompt9[10] = {
    {71, 0, " Default Settings "},
    {71, 1, " Club YAKO Room \"1\""},
    {71, 2, " Club YAKO Room \"2\""},
    {71, 3, " Club YAKO Room \"3\""},
    {71, 4, " Club YAKO Room \"4\""},
    {71, 5, " Club YAKO Room \"5\""},
    {71, 6, " Club YAKO Room \"6\""},
    {71, 7, " Club YAKO Room \"7\""},
    {71, 8, " Club YAKO Room \"8\""},
    {0, 0, ""},
};

const PromptRow prompt6[24] = {
    {32, 0, " Default Settings "},
    {33, 1, " Public Room \"A\""},
    {33, 2, " Public Room \"B\""},
    {33, 3, " Public Room \"C\""},
    {33, 4, " Public Room \"D\""},
    {33, 5, " Public Room \"E\""},
    {33, 6, " Public Room \"F\""},
    {33, 7, " Public Room \"G\""},
    {33, 8, " Public Room \"H\""},
    {33, 9, " Public Room \"I\""},
    {33, 10, " Public Room \"J\""},
    {35, 11, " Club YAKO Room \"1\""},
    {35, 12, " Club YAKO Room \"2\""},
    {35, 13, " Club YAKO Room \"3\""},
    {35, 14, " Club YAKO Room \"4\""},
    {35, 15, " Club YAKO Room \"5\""},
    {35, 16, " Club YAKO Room \"6\""},
    {35, 17, " Club YAKO Room \"7\""},
    {35, 18, " Club YAKO Room \"8\""},
    {38, 19, " Send Instant Message"},
    {36, 20, " Create Private Room"},
    {37, 21, " Enter Private Room"},
    {39, 22, " Page Sysop"},
    {0, 0, ""},
};

namespace {

// A row of a name table: a blank, then the word.
constexpr PromptRow NameRow(uint8_t help, uint8_t field, const char* word) {
  PromptRow row{help, field, {}};
  row.label[0] = ' ';
  for (int i = 0; word[i] != 0; ++i) row.label[i + 1] = word[i];
  return row;
}

constexpr auto RoomTypeRows() {
  std::array<PromptRow, kRoomTypeCount + 1> rows{};  // the last one stays the end row
  for (int k = 0; k < kRoomTypeCount; ++k) rows[k] = NameRow(72, static_cast<uint8_t>(k), kRoomTypeWords[k]);
  return rows;
}

constexpr auto ColorText() {
  std::array<const char*, kColorCount + 1> names{};
  for (int k = 0; k < kColorCount; ++k) names[k] = kColorWords[k];
  names[kColorCount] = "(Black)";
  return names;
}

}  // namespace

const std::array<PromptRow, kRoomTypeCount + 1> roomtypestr = RoomTypeRows();

const char promptheader[7][70] = {
    "Y.A.K.O. Parlorama Configuration Menu  ",
    "Y.A.K.O. File Pathnames Setup",
    "Y.A.K.O. Global Preferences Setup",
    "Y.A.K.O. Public/Private Room Configuration",
    "Y.A.K.O. Club YAKO Room Configuration",
    "Y.A.K.O. Security Attributes",
    "Y.A.K.O. Public/Private Room Colors",
};

const PromptRow* const promptlist[7] = {prompt1, prompt, prompt3, prompt12, prompt11, prompt5, pubcolor};

const std::array<const char*, kColorCount + 1> colortext = ColorText();

int PromptRows(const PromptRow* table) {
  int n = 0;
  while (table[n].help != 0) ++n;
  return n;
}

int LabelLength(const PromptRow& row) {
  return static_cast<int>(strnlen(row.label, sizeof row.label));
}

int ValueColumn(const PromptRow* table) { return LabelLength(table[0]) + 4; }

}  // namespace yako
