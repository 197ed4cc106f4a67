// The search for a setting on the screen: the query line, the list of
// results and the keys over them (what a query finds: screens/searchindex.h).
#include "screens/search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "console/frame.h"
#include "console/help.h"
#include "console/input.h"
#include "console/mouse.h"
#include "platform/console.h"
#include "store/image.h"
#include "store/session.h"

namespace yako {
namespace {

// --- The search on the screen ----------------------------------------------------

constexpr int kQueryLine = 3;
constexpr int kQueryColumn = 18;  // after " Find a setting: "
constexpr int kQueryWidth = 40;
constexpr int kFirstResultLine = 5;
constexpr int kResultLines = 18;  // lines 5 to 22
constexpr int kHintLineOfSearch = 23;
constexpr int kModeColumn = 62;  // "[changed only]" on the query line
// What the search holds while it is open.
struct SearchState {
  std::vector<SearchEntry> all;
  std::string query;
  bool query_selected = false;  // the query of the search before: typing replaces it
  bool changed_only = false;    // Tab: only the settings this run has changed
  std::vector<SearchHit> hits;
  SearchLayout layout{};
  int selected = 0;
  int top = 0;  // the result on the first result line
};

// The query of the last search of this run, shown again when the search opens.
std::string last_query;

void ClearLine(int line) {
  PlainColors();
  platform::gotoxy(1, line);
  platform::clreol();
}

void DrawQuery(const SearchState& s) {
  ClearLine(kQueryLine);
  platform::textcolor(Chart(kChartTitle));
  platform::gotoxy(1, kQueryLine);
  platform::cputs(" Find a setting:");
  if (s.changed_only) {
    platform::gotoxy(kModeColumn, kQueryLine);
    platform::cputs("[changed only]");
  }
  HighlightColors();
  platform::gotoxy(kQueryColumn, kQueryLine);
  WriteGlyphs("", 0, kQueryWidth);
  // A selected query in the field's colours the other way round.
  if (s.query_selected) platform::textattr(Chart(kChartHighlightFg) << 4 | Chart(kChartHighlightBg));
  platform::gotoxy(kQueryColumn, kQueryLine);
  WriteGlyphs(s.query.c_str(), static_cast<int>(s.query.size()), static_cast<int>(s.query.size()));
  PlainColors();
}

// Result k on its line, highlighted when it is the selected one.
void DrawResult(const SearchState& s, int k) {
  const int line = kFirstResultLine + k - s.top;
  if (k == s.selected)
    HighlightColors();
  else
    PlainColors();
  platform::gotoxy(1, line);
  const std::string text = ResultText(s.hits[k], s.layout);
  WriteGlyphs(text.c_str(), static_cast<int>(text.size()), platform::kScreenCols);
  PlainColors();
}

void DrawHint(const SearchState& s) {
  ClearLine(kHintLineOfSearch);
  PlainColors();
  platform::gotoxy(2, kHintLineOfSearch);
  if (!s.hits.empty()) platform::cprintf("%d %s.  ", static_cast<int>(s.hits.size()), s.changed_only ? "changed" : "found");
  platform::cputs(s.changed_only ? "Tab all settings" : "Tab changed only");
  platform::cputs(", Up/Down choose, Enter opens, ESC back, F1 help");
}

// The results that fit, the count and the hint; the cursor ends on the
// highlighted result (on the query when there is none).
void DrawList(const SearchState& s) {
  hide_cursor();
  for (int line = kFirstResultLine; line < kFirstResultLine + kResultLines; ++line) ClearLine(line);
  if (s.hits.empty() && (!s.query.empty() || s.changed_only)) {
    PlainColors();
    platform::gotoxy(2, kFirstResultLine);
    platform::cputs(s.query.empty() ? "no setting changed since start-up" : "no matching setting");
  }
  const int end = std::min(static_cast<int>(s.hits.size()), s.top + kResultLines);
  for (int k = s.top; k < end; ++k) DrawResult(s, k);
  DrawHint(s);
  // The terminal's cursor stands on the chosen result, or after the query.
  const bool none = s.hits.empty();
  const int col = none ? kQueryColumn + static_cast<int>(s.query.size()) : 1;
  const int line = none ? kQueryLine : kFirstResultLine + s.selected - s.top;
  platform::gotoxy(col, line);
  platform::set_focus(col, line);
  show_cursor();
}

void Refilter(SearchState& s) {
  s.hits = MatchingSettings(s.all, s.query);
  if (s.changed_only) std::erase_if(s.hits, [](const SearchHit& hit) { return !hit.changed; });
  s.layout = LayoutOf(s.hits);
  s.selected = s.top = 0;
}

// Tab: only the changed settings that match, or all that match again.
void SwitchChangedOnly(SearchState& s) {
  s.changed_only = !s.changed_only;
  Refilter(s);
  DrawQuery(s);
}

// Moves the selection by `by` results, kept within the list, and scrolls
// it into view.
void MoveSelection(SearchState& s, int by) {
  if (s.hits.empty()) return;
  s.selected = std::clamp(s.selected + by, 0, static_cast<int>(s.hits.size()) - 1);
  s.top = std::clamp(s.top, s.selected - kResultLines + 1, s.selected);
}

// The move a key asks for, or 0 for a key that moves nothing.
int MoveOfKey(uint8_t code, int results) {
  switch (code) {
    case kCodeUp: return -1;
    case kCodeDown: return 1;
    case kCodePgUp: return -kResultLines;
    case kCodePgDn: return kResultLines;
    case kCodeHome: return -results;
    case kCodeEnd: return results;
    default: return 0;
  }
}

// A character the query takes: printable ASCII up to the back quote (typed
// letters arrive upper-cased; codes above come from extended keys).
bool TypedIntoQuery(uint8_t code) { return code >= kCodeSpace && code <= '`'; }

// Changes the query by a typed character or Backspace. Returns false for any
// other code.
bool EditQuery(SearchState& s, uint8_t code) {
  const bool replaced = std::exchange(s.query_selected, false);
  if (replaced && (code == kCodeBackspace || TypedIntoQuery(code))) s.query.clear();
  if (code == kCodeBackspace) {
    if (!s.query.empty()) s.query.pop_back();
  } else if (TypedIntoQuery(code)) {
    if (static_cast<int>(s.query.size()) < kQueryWidth) s.query += static_cast<char>(code);
  } else {
    if (replaced) DrawQuery(s);
    return false;
  }
  Refilter(s);
  DrawQuery(s);
  return true;
}

// The result a click lands on, or -1 off the results.
int ClickedResult(const SearchState& s) {
  const int k = s.top + ClickedLine() - kFirstResultLine;
  const bool onList = ClickedLine() >= kFirstResultLine && ClickedLine() < kFirstResultLine + kResultLines;
  return onList && k < static_cast<int>(s.hits.size()) ? k : -1;
}

}  // namespace

namespace {
std::vector<SearchEntry> Index() { return SearchIndex(HelpTitles(), ImageNow(), ImageAsRead()); }
}  // namespace

std::vector<SearchHit> FindSettings(std::string_view query) { return MatchingSettings(Index(), query); }

void ForgetLastSearch() { last_query.clear(); }

namespace {

// The result a code gives: the chosen one for Enter, the clicked one for a
// click on a result, and -1 for any other code.
int ResultOfCode(const SearchState& s, uint8_t code) {
  if (code == kCodeEnter && !s.hits.empty()) return s.selected;
  if (code == kCodeClick) return ClickedResult(s);
  return -1;
}

// Reads codes until Esc or a result is given.
std::optional<SearchHit> RunSearch(SearchState& s) {
  const PasteTyped pasted(true);  // into the query
  const WheelScrolls wheel;       // the list
  for (;;) {
    const uint8_t code = GetInput();
    if (code == kCodeEsc) return std::nullopt;
    if (const int k = ResultOfCode(s, code); k >= 0) return s.hits[k];
    if (code == kCodeF1)
      HelpMe(kSearchHelp);
    else if (code == kCodeTab)
      SwitchChangedOnly(s);
    else if (!EditQuery(s, code))
      MoveSelection(s, MoveOfKey(code, static_cast<int>(s.hits.size())));
    DrawList(s);
  }
}

}  // namespace

std::optional<SearchHit> SearchSettings() {
  platform::text_info before;
  platform::gettextinfo(&before);
  std::array<uint8_t, 2 * platform::kScreenCols * (kHintLineOfSearch - kQueryLine + 1)> menu;
  platform::gettext(1, kQueryLine, platform::kScreenCols, kHintLineOfSearch, menu.data());
  const platform::Focus focus = platform::current_focus();
  SearchState s;
  s.all = Index();
  s.query = last_query;
  s.query_selected = !s.query.empty();
  Refilter(s);
  for (int line = kQueryLine; line <= kHintLineOfSearch; ++line) ClearLine(line);
  DrawQuery(s);
  DrawList(s);
  const std::optional<SearchHit> hit = RunSearch(s);
  last_query = s.query;
  // Esc leaves the menu as it was; the screen opened next clears in the
  // colours the menu left.
  if (!hit) platform::puttext(1, kQueryLine, platform::kScreenCols, kHintLineOfSearch, menu.data());
  platform::restore_focus(focus);
  platform::textattr(before.attribute);
  platform::gotoxy(before.curx, before.cury);
  return hit;
}

}  // namespace yako
