// "/" on the main menu: finding a setting by words of its name and opening
// its screen on its record and line.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "screens/searchindex.h"

namespace yako {

constexpr int kSearchHelp = 100;  // the help entry F1 shows in the search

// The settings a query finds (MatchingSettings, screens/searchindex.h) by
// their lines as their screens show them, their help titles (from the help
// file in YCHelpPath, when it can be read), their keys and their values now.
std::vector<SearchHit> FindSettings(std::string_view query);

// The search in lines 3 to 23 over the main menu: the query typed on line 3
// (Backspace takes back; the query of the run's last search is there again,
// selected, so that typing replaces it), the settings it finds listed below
// as many as fit, each with its value in a column of its own and, in column
// 1, a '*' when this run has changed it; Tab shows only the changed ones,
// or all again; Up, Down, PgUp, PgDn, Home, End and the wheel choose one,
// Enter or a click on one giving it; Esc or a right click give nothing. F1
// shows the search's help. The caller draws the menu again.
std::optional<SearchHit> SearchSettings();

// Forgets the last search's query (a run starting over: the tests).
void ForgetLastSearch();

}  // namespace yako
