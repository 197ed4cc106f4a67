// The search for a setting: one candidate for each setting of the table of
// settings (store/settings.h), with the words it is found by and the place
// it opens; the query line, the list of results and the keys over them.
#include "screens/search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "console/frame.h"
#include "console/help.h"
#include "console/helpformat.h"
#include "console/input.h"
#include "console/mouse.h"
#include "console/prompts.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/letters.h"
#include "store/diff.h"
#include "store/image.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/values.h"

namespace yako {
namespace {

// A label as a result line names it: without its leading blank, its dot
// leader, trailing blanks and the "[...]" of a row that opens a screen.
std::string Trimmed(const char* label) {
  const std::string_view text(label);
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(" .[]");
  if (first == std::string_view::npos || last == std::string_view::npos) return "";
  return std::string(text.substr(first, last - first + 1));
}

// Words are matched in upper case, as the input reader gives typed letters.
std::string Upper(std::string_view text) {
  std::string out(text);
  UpperCaseAtoZ(out.data(), out.size());
  return out;
}

// "K. Allow whispering?": a row's letter and trimmed label.
std::string RowPart(const PromptRow* rows, int row) {
  return std::string(1, static_cast<char>('A' + row)) + ". " + Trimmed(rows[row].label);
}

// A result line of at most `width` characters from its menu item and the
// rest (" > Public Room "C" > K. Allow whispering?"). A line too long keeps
// the menu letter and as much of the menu item text as fits before "...";
// where not even that fits, the menu letter alone, the line cut at its end.
std::string PlaceLine(char menu, const std::string& rest, size_t width) {
  const std::string item = std::string(1, menu) + ". " + Trimmed(prompt1[menu - 'A'].label);
  if (item.size() + rest.size() <= width) return item + rest;
  if (width >= rest.size() + 7) return item.substr(0, width - rest.size() - 3) + "..." + rest;
  return (std::string(1, menu) + rest).substr(0, width);
}

// The result line from its parts.
std::string JoinLine(char menu, const std::vector<std::string>& after) {
  std::string rest;
  for (const std::string& part : after) rest += " > " + part;
  return PlaceLine(menu, rest, kSearchLineWidth);
}

// The help entries' titles by entry number, read from "VOVEVID.ORE" once
// for each search; empty for an entry the file does not have.
using HelpTitles = std::array<std::string, kHelpSlots>;

std::string TitleAt(int handle, int n) {
  uint8_t slot[kHelpSlotSize] = {};
  if (platform::seek_to(handle, static_cast<long>(HelpSlotAt(n))) < 0) return "";
  if (platform::read_file(handle, slot, sizeof slot) != static_cast<int>(sizeof slot)) return "";
  const uint32_t offset = GetHelpSlot(slot);
  if (offset == 0 || platform::seek_to(handle, static_cast<long>(offset)) < 0) return "";
  return ImportLineOfText(handle, 0);
}

HelpTitles ReadHelpTitles() {
  HelpTitles titles;
  const int handle = platform::open_file(YCHelpPath + "VOVEVID.ORE", platform::kOpenReadOnly);
  if (handle < 0) return titles;
  for (int n = 1; n < kHelpSlots; ++n) titles[n] = TitleAt(handle, n);
  platform::close_file(handle);
  return titles;
}

// A setting as the search sees it: where it opens and the upper-case text
// (label, help title and key, one a line) its words are looked for in.
struct Candidate {
  SearchHit hit;
  std::string words;
};

Candidate CandidateOf(const Setting& s, const HelpTitles& titles) {
  const ScreenPrompts& t = *PromptsOf(s.menu);
  const int row = s.row - 'A';
  const int subrow = s.subrow ? s.subrow - 'A' : -1;
  std::vector<std::string> parts;
  if (t.records != nullptr) parts.emplace_back(s.record);
  parts.push_back(RowPart(t.rows, row));
  if (subrow >= 0) parts.push_back(RowPart(pubcolor, subrow));
  const PromptRow& shown = subrow >= 0 ? pubcolor[subrow] : t.rows[row];
  const std::string words = Trimmed(shown.label) + "\n" + titles[shown.help] + "\n" + std::string(s.key);
  return {{s.menu, {s.recordnumber, row, subrow}, JoinLine(s.menu, parts)}, Upper(words)};
}

// Upper-case text with one spelling of the words written two ways.
std::string OneSpelling(std::string text) {
  static const std::pair<std::string_view, std::string_view> kSpellings[] = {{"COLOUR", "COLOR"},
                                                                            {"GREY", "GRAY"}};
  for (const auto& [other, one] : kSpellings)
    for (size_t at = 0; (at = text.find(other, at)) != std::string::npos; at += one.size())
      text.replace(at, other.size(), one);
  return text;
}

// Every setting as the search sees it, with its value now and whether this
// run changed it; its value is among its words.
std::vector<Candidate> Candidates() {
  const HelpTitles titles = ReadHelpTitles();
  const std::vector<uint8_t> now = ImageNow();
  const std::vector<uint8_t> asread = ImageAsRead();  // empty: nothing read, nothing changed
  std::vector<Candidate> all;
  for (const Setting& s : Settings()) {
    if (s.menu == 0) continue;
    Candidate c = CandidateOf(s, titles);
    c.hit.value = ValueText(s, now);
    c.hit.changed = !asread.empty() && SettingDiffers(s, asread, now);
    c.words = OneSpelling(c.words + "\n" + Upper(c.hit.value));
    all.push_back(std::move(c));
  }
  return all;
}

// A word of a query without the brackets of a text form section around it
// ("[public.room_c]"), also while the closing one is still to be typed.
std::string Unbracketed(std::string word) {
  if (!word.empty() && word.back() == ']') word.pop_back();
  if (!word.empty() && word.front() == '[') word.erase(0, 1);
  return word;
}

std::vector<std::string> WordsOf(std::string_view query) {
  std::vector<std::string> words;
  const std::string upper = OneSpelling(Upper(query));
  size_t at = 0;
  while ((at = upper.find_first_not_of(' ', at)) != std::string::npos) {
    const size_t end = std::min(upper.find(' ', at), upper.size());
    words.push_back(Unbracketed(upper.substr(at, end - at)));
    at = end;
  }
  return words;
}

std::vector<SearchHit> Matching(const std::vector<Candidate>& all, std::string_view query) {
  const std::vector<std::string> words = WordsOf(query);
  std::vector<SearchHit> hits;
  for (const Candidate& c : all) {
    const auto holds = [&c](const std::string& w) { return c.words.find(w) != std::string::npos; };
    if (std::all_of(words.begin(), words.end(), holds)) hits.push_back(c.hit);
  }
  return hits;
}

// --- The search on the screen ----------------------------------------------------

constexpr int kQueryLine = 3;
constexpr int kQueryColumn = 18;  // after " Find a setting: "
constexpr int kQueryWidth = 40;
constexpr int kFirstResultLine = 5;
constexpr int kResultLines = 18;  // lines 5 to 22
constexpr int kHintLineOfSearch = 23;
constexpr int kModeColumn = 62;  // "[changed only]" on the query line
// A result line: the changed mark in column 1, the place from column 2, a
// blank, the value ending in column 79. Values get at least 24 columns (an
// attribute letter set whole) where the place can give them.
constexpr size_t kPlaceAndValue = 77;
constexpr size_t kValueWidth = 24;

// What the search holds while it is open.
struct SearchState {
  std::vector<Candidate> all;
  std::string query;
  bool changed_only = false;  // Tab: only the settings this run has changed
  std::vector<SearchHit> hits;
  int selected = 0;
  int top = 0;  // the result on the first result line
};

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
  WriteGlyphs(s.query.c_str(), static_cast<int>(s.query.size()), kQueryWidth);
  PlainColors();
}

// A result as its line shows it: the mark, the place and the value. The
// value takes what the whole place leaves, and at least kValueWidth where
// the place can be shortened that much (to its menu letter and the rest at
// the shortest); it is cut to that.
std::string ResultText(const SearchHit& hit) {
  const std::string rest = hit.line.substr(std::min(hit.line.find(" > "), hit.line.size()));
  const size_t whole = PlaceLine(hit.menu, rest, std::string::npos).size();
  const size_t shortest = rest.size() + 1;
  const size_t room = std::min(std::max(kValueWidth, kPlaceAndValue - std::min(whole, kPlaceAndValue)),
                               kPlaceAndValue - std::min(shortest, kPlaceAndValue));
  const size_t value = std::min(hit.value.size(), room);
  std::string text = std::string(hit.changed ? "*" : " ") + PlaceLine(hit.menu, rest, kPlaceAndValue - value);
  text.resize(2 + kPlaceAndValue - value, ' ');
  return text + hit.value.substr(0, value);
}

// Result k on its line, highlighted when it is the selected one.
void DrawResult(const SearchState& s, int k) {
  const int line = kFirstResultLine + k - s.top;
  if (k == s.selected)
    HighlightColors();
  else
    PlainColors();
  platform::gotoxy(1, line);
  const std::string text = ResultText(s.hits[k]);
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
  s.hits = Matching(s.all, s.query);
  if (s.changed_only) std::erase_if(s.hits, [](const SearchHit& hit) { return !hit.changed; });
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
  if (code == kCodeBackspace) {
    if (!s.query.empty()) s.query.pop_back();
  } else if (TypedIntoQuery(code)) {
    if (static_cast<int>(s.query.size()) < kQueryWidth) s.query += static_cast<char>(code);
  } else {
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

std::vector<SearchHit> FindSettings(std::string_view query) { return Matching(Candidates(), query); }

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
  s.all = Candidates();
  Refilter(s);
  for (int line = kQueryLine; line <= kHintLineOfSearch; ++line) ClearLine(line);
  DrawQuery(s);
  DrawList(s);
  const std::optional<SearchHit> hit = RunSearch(s);
  // Esc leaves the menu as it was; the screen opened next clears in the
  // colours the menu left.
  if (!hit) platform::puttext(1, kQueryLine, platform::kScreenCols, kHintLineOfSearch, menu.data());
  platform::restore_focus(focus);
  platform::textattr(before.attribute);
  platform::gotoxy(before.curx, before.cury);
  return hit;
}

}  // namespace yako
