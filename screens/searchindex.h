// What the search finds a setting by, and how its list shows what it found:
// plain functions over the table of settings, the help titles and the image.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/help.h"
#include "screens/screens.h"

namespace yako {

// A setting found: the main menu item of its screen ('A' to 'E'), where that
// screen opens to show it, and its place as the list names it: "C.
// Public/Private Prefs > Public Room "C" > K. Allow whispering?", a room
// colour as "... > M. Room Colors > E. Whisper text color". `value` is its
// value as its screen shows it, `changed` whether this run has changed it
// (its bytes differ from those read at start-up).
struct SearchHit {
  char menu;
  ScreenStart start;
  std::string line;
  std::string value = "";
  bool changed = false;
};

// A setting as the search sees it: where it opens, the words of its line,
// help title and value (upper case, one spelling, no quotes, one a line),
// its key, and its record as the record chooser names it ("PUBLIC ROOM C")
// and as its key does ("ROOM_C"), both empty on a screen without records.
struct SearchEntry {
  SearchHit hit;
  std::string text;
  std::string key;
  std::string record;
  std::string record_key;
};

// Every setting a screen shows, in the screens' order, with its value in
// `now` and whether it differs from `asread` (empty: nothing was read,
// nothing changed).
std::vector<SearchEntry> SearchIndex(const HelpTitleList& titles, const std::vector<uint8_t>& now,
                                     const std::vector<uint8_t>& asread);

// The settings a query finds, in the index's order. Quotes in the query
// count for nothing, brackets round a word neither ("[public.room_c]", a
// section of the text form). Words that name a record, in any of the forms
// its chooser and keys give ("room c", "Public Room C", "club 3", "club room
// 3", "room_c", "default"), keep the settings of the records named (a
// single word such as "default" also those that hold it as a word); every
// other word must begin a word of the line, the help title or the value
// (after a blank or a sign) or a part of the key (after a dot or an
// underscore), in any case; "colour" and "color", "grey" and "gray" are
// one word. A query without words finds every setting.
std::vector<SearchHit> MatchingSettings(const std::vector<SearchEntry>& index, std::string_view query);

// How a list shows its results, alike on every line: the menu item text of
// the place cut to `item` characters at most (with "..."), the rest of the
// place after it, then the value in a column of its own, `value` wide (as
// wide as the longest value, where the places leave room), ending in
// column 79.
struct SearchLayout {
  size_t item;
  size_t value;
};
// Values get at least 24 columns (an attribute letter set whole) where the
// places can give them.
SearchLayout LayoutOf(const std::vector<SearchHit>& hits);
// A result's 79 characters: the changed mark, the place, the value.
std::string ResultText(const SearchHit& hit, const SearchLayout& layout);

}  // namespace yako
