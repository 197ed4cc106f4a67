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
// `value` is its value as its screen shows it, `changed` whether this run
// has changed it (its bytes differ from those read at start-up).
struct SearchHit {
  char menu;
  ScreenStart start;
  std::string line;
  std::string value = "";
  bool changed = false;
};

constexpr int kSearchLineWidth = 78;
constexpr int kSearchHelp = 100;  // the help entry F1 shows in the search

// Every setting that holds each blank-separated word of the query, in any
// case, in its label as its screen shows it, in its help entry's title (from
// "VOVEVID.ORE" in YCHelpPath, when it can be read), in its key or in its
// value; in the screens' order. "colour" and "color", "grey" and "gray" are
// one word; a word in brackets ("[public.room_c]", a section of the text
// form) is the word inside them. A query without words finds every setting.
std::vector<SearchHit> FindSettings(std::string_view query);

// The search in lines 3 to 23 over the main menu: the query typed on line 3
// (Backspace takes back), the settings it finds listed below as many as fit,
// each with its value and, in column 1, a '*' when this run has changed it;
// Tab shows only the changed ones, or all again; Up, Down, PgUp, PgDn, Home
// and End choose one, Enter or a click on one giving it; Esc or a right click
// give nothing. F1 shows the search's help. The caller draws the menu again.
std::optional<SearchHit> SearchSettings();

}  // namespace yako
