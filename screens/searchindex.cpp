// The search's index and matching: one entry for each setting of the table
// of settings (store/settings.h) with the words it is found by, the words
// that name records, and the layout of the list of results.
#include "screens/searchindex.h"

#include <algorithm>
#include <set>
#include <utility>

#include "console/prompts.h"
#include "platform/letters.h"
#include "store/diff.h"
#include "store/settings.h"
#include "store/values.h"

namespace yako {
namespace {

// A label as a result line names it: without its leading blank, its dot
// leader, trailing blanks and the "[...]" of a row that opens a screen.
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(" .[]");
  if (first == std::string_view::npos || last == std::string_view::npos) return "";
  return std::string(text.substr(first, last - first + 1));
}

// Upper-case text with one spelling of the words written two ways and no
// quotes: the form words are matched in.
std::string Folded(std::string_view text) {
  std::string out(text);
  UpperCaseAtoZ(out.data(), out.size());
  std::erase(out, '"');
  static const std::pair<std::string_view, std::string_view> kSpellings[] = {{"COLOUR", "COLOR"},
                                                                            {"GREY", "GRAY"}};
  for (const auto& [other, one] : kSpellings)
    for (size_t at = 0; (at = out.find(other, at)) != std::string::npos; at += one.size())
      out.replace(at, other.size(), one);
  return out;
}

// "K. Allow whispering?": a row's letter and trimmed label.
std::string RowPart(const PromptRow* rows, int row) {
  return std::string(1, static_cast<char>('A' + row)) + ". " + Trimmed(rows[row].label);
}

// "C. Public/Private Prefs": the menu item of a screen.
std::string MenuItem(char menu) { return std::string(1, menu) + ". " + Trimmed(prompt1[menu - 'A'].label); }

SearchEntry EntryOf(const Setting& s, const HelpTitleList& titles) {
  const ScreenPrompts& t = *PromptsOf(s.menu);
  const int row = s.row - 'A';
  const int subrow = s.subrow ? s.subrow - 'A' : -1;
  std::string line = MenuItem(s.menu);
  if (t.records != nullptr) line += " > " + std::string(s.record);
  line += " > " + RowPart(t.rows, row);
  if (subrow >= 0) line += " > " + RowPart(pubcolor, subrow);
  const PromptRow& shown = subrow >= 0 ? pubcolor[subrow] : t.rows[row];
  SearchEntry e;
  e.hit = {s.menu, {s.recordnumber, row, subrow}, line};
  e.text = Folded(Trimmed(shown.label) + "\n" + titles[shown.help]);
  e.key = Folded(s.key);
  if (!s.record.empty()) {
    e.record = Folded(s.record);
    e.record_key = Folded(RecordKey(s.record));
  }
  return e;
}

// The blank-separated words of folded text, each without the brackets of a
// text form section around it, also while the closing one is still to be
// typed.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
    const size_t end = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, end - at);
    if (!word.empty() && word.back() == ']') word.pop_back();
    if (!word.empty() && word.front() == '[') word.erase(0, 1);
    if (!word.empty()) words.push_back(word);
    at = end;
  }
  return words;
}

bool Alnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Whether `word` stands in `text` where a word of it begins: at the start,
// or after a character `starts` accepts; a word that begins with a sign
// (".", "?", "\") stands anywhere.
template <typename Starts>
bool BeginsAWord(const std::string& text, const std::string& word, Starts starts) {
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    if (at == 0 || !Alnum(word[0]) || starts(text[at - 1])) return true;
  return false;
}

bool WordMatches(const SearchEntry& e, const std::string& word) {
  return BeginsAWord(e.text, word, [](char before) { return !Alnum(before); }) ||
         BeginsAWord(e.key, word, [](char before) { return before == '.' || before == '_'; });
}

// --- Words that name records -------------------------------------------------------

// A record as the query may name it: its chooser's words and its key.
struct RecordName {
  std::vector<std::string> words;  // "PUBLIC", "ROOM", "C"
  std::string key;                 // "ROOM_C"
  std::string record;              // as the entries hold it
};

std::vector<RecordName> RecordNames(const std::vector<SearchEntry>& index) {
  std::vector<RecordName> names;
  std::set<std::string> seen;
  for (const SearchEntry& e : index)
    if (!e.record.empty() && seen.insert(e.record).second) names.push_back({WordsOf(e.record), e.record_key, e.record});
  return names;
}

// Whether `words` name the record: its key alone; where its chooser ends in
// the room's letter or number ("PUBLIC ROOM C"), that letter or number after
// one or more of the chooser's other words, in their order ("ROOM C", "CLUB
// 3", "CLUB ROOM 3"); else the chooser's words whole ("DEFAULT SETTINGS").
bool Names(const RecordName& r, const std::vector<std::string>& words) {
  if (words.size() == 1 && words[0] == r.key) return true;
  const bool numbered = !r.words.empty() && r.words.back().size() == 1;
  if (!numbered) return words == r.words;
  if (words.size() < 2 || words.back() != r.words.back()) return false;
  size_t k = 0;
  for (size_t w = 0; w + 1 < words.size(); ++w) {
    while (k + 1 < r.words.size() && r.words[k] != words[w]) ++k;
    if (k + 1 >= r.words.size()) return false;
    ++k;
  }
  return true;
}

// The records a run of words names.
std::set<std::string> NamedBy(const std::vector<RecordName>& names, const std::vector<std::string>& words) {
  std::set<std::string> named;
  for (const RecordName& r : names)
    if (Names(r, words)) named.insert(r.record);
  return named;
}

// A query read: the records its words name (none: any record), the words
// among those that may also be meant as words of a line ("default" names
// the Default Settings, and begins "Default or Custom Icon names?"), and
// the other words.
struct Query {
  std::set<std::string> records;
  std::vector<std::string> record_words;
  std::vector<std::string> words;
};

// A single word naming a record is also a word of a line, unless it is
// written as a key is ("room_c").
bool AlsoAWord(const std::vector<std::string>& words) {
  return words.size() == 1 && words[0].find_first_of("_.") == std::string::npos;
}

// Whether an entry is of a record the query names, or holds one of the
// words that name a record as a word of its own.
bool OfRecordNamed(const SearchEntry& e, const Query& q) {
  if (q.records.empty() || q.records.count(e.record)) return true;
  return std::any_of(q.record_words.begin(), q.record_words.end(),
                     [&e](const std::string& w) { return WordMatches(e, w); });
}

// From each word on, the longest run of words that names a record is taken
// as that; a word no such run starts with is a word to match.
Query ReadQuery(const std::vector<RecordName>& names, std::string_view text) {
  const std::vector<std::string> words = WordsOf(Folded(text));
  Query q;
  for (size_t i = 0; i < words.size();) {
    size_t end = words.size();
    std::set<std::string> named;
    for (; end > i; --end) {
      named = NamedBy(names, std::vector<std::string>(words.begin() + static_cast<long>(i),
                                                      words.begin() + static_cast<long>(end)));
      if (!named.empty()) break;
    }
    if (end == i) {
      q.words.push_back(words[i++]);
      continue;
    }
    q.records.insert(named.begin(), named.end());
    const std::vector<std::string> run(words.begin() + static_cast<long>(i), words.begin() + static_cast<long>(end));
    if (AlsoAWord(run)) q.record_words.push_back(run[0]);
    i = end;
  }
  return q;
}

}  // namespace

std::vector<SearchEntry> SearchIndex(const HelpTitleList& titles, const std::vector<uint8_t>& now,
                                     const std::vector<uint8_t>& asread) {
  std::vector<SearchEntry> index;
  for (const Setting& s : Settings()) {
    if (s.menu == 0) continue;
    SearchEntry e = EntryOf(s, titles);
    e.hit.value = ValueText(s, now);
    e.hit.changed = !asread.empty() && SettingDiffers(s, asread, now);
    e.text += "\n" + Folded(e.hit.value);
    index.push_back(std::move(e));
  }
  return index;
}

std::vector<SearchHit> MatchingSettings(const std::vector<SearchEntry>& index, std::string_view query) {
  const Query q = ReadQuery(RecordNames(index), query);
  std::vector<SearchHit> hits;
  for (const SearchEntry& e : index) {
    if (!OfRecordNamed(e, q)) continue;
    const auto matches = [&e](const std::string& w) { return WordMatches(e, w); };
    if (std::all_of(q.words.begin(), q.words.end(), matches)) hits.push_back(e.hit);
  }
  return hits;
}

// --- The list's layout ---------------------------------------------------------------

namespace {

// A result line: the changed mark in column 1, the place from column 2, at
// least a blank, the value ending in column 79.
constexpr size_t kPlaceAndValue = 77;
constexpr size_t kValueWidth = 24;

// The place without its menu item text: " > Public Room "C" > K. ...".
std::string_view RestOf(const SearchHit& hit) {
  const std::string_view line(hit.line);
  return line.substr(std::min(line.find(" > "), line.size()));
}

}  // namespace

SearchLayout LayoutOf(const std::vector<SearchHit>& hits) {
  size_t item = 0, rest = 0, value = 0;
  for (const SearchHit& hit : hits) {
    rest = std::max(rest, RestOf(hit).size());
    item = std::max(item, hit.line.size() - RestOf(hit).size());
    value = std::max(value, hit.value.size());
  }
  // The value takes what the whole places leave, and at least kValueWidth
  // where the places can be shortened that much (to the menu letter).
  const size_t whole = std::min(item + rest, kPlaceAndValue);
  const size_t shortest = std::min(1 + rest, kPlaceAndValue);
  const size_t room = std::min(std::max(kValueWidth, kPlaceAndValue - whole), kPlaceAndValue - shortest);
  const size_t shown = std::min(value, room);
  const size_t place = kPlaceAndValue - shown;
  return {place > rest ? std::min(item, place - rest) : 1, shown};
}

std::string ResultText(const SearchHit& hit, const SearchLayout& layout) {
  const std::string_view rest = RestOf(hit);
  std::string item = hit.line.substr(0, hit.line.size() - rest.size());
  if (item.size() > layout.item) item = layout.item >= 6 ? item.substr(0, layout.item - 3) + "..." : item.substr(0, 1);
  std::string place = item + std::string(rest);
  place.resize(std::min(place.size(), kPlaceAndValue - layout.value));
  std::string text = std::string(hit.changed ? "*" : " ") + place;
  text.resize(2 + kPlaceAndValue - layout.value, ' ');
  text += hit.value.substr(0, layout.value);
  text.resize(2 + kPlaceAndValue, ' ');
  return text;
}

}  // namespace yako
