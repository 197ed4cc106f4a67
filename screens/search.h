// "/" on the main menu: finding a setting by words of its name and opening
// its screen on its record and line.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/screens.h"

namespace yako {

// A setting found: the main menu item of its screen ('A' to 'E'), where that
// screen opens to show it, and its line in the list of results:
// "C. Public/Private Prefs > Public Room "C" > K. Allow whispering?", a room
// colour as "... > M. Room Colors > E. Whisper text color". A line longer than
// kSearchLineWidth loses the end of its menu item text, marked "...".
struct SearchHit {
  char menu;
  ScreenStart start;
  std::string line;
};

constexpr int kSearchLineWidth = 78;
constexpr int kSearchHelp = 100;  // the help entry F1 shows in the search

// Every setting that holds each blank-separated word of the query, in any
// case, in its label as its screen shows it, in its help entry's title (from
// "VOVEVID.ORE" in YCHelpPath, when it can be read) or in its key; in the
// screens' order. A query without words finds every setting.
std::vector<SearchHit> FindSettings(std::string_view query);

// The search in lines 3 to 23 over the main menu: the query typed on line 3
// (Backspace takes back), the settings it finds listed below as many as fit,
// Up, Down, PgUp, PgDn, Home and End choosing one, Enter or a click on one
// giving it; Esc or a right click give nothing. F1 shows the search's help.
// The caller draws the menu again.
std::optional<SearchHit> SearchSettings();

}  // namespace yako
