// The search's matching over a small index of its own: which words name a
// record and which must begin a word, without the table or a help file.
#include "screens/searchindex.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace yako::test {
namespace {

SearchEntry Entry(const std::string& line, const std::string& text, const std::string& key,
                  const std::string& record = "", const std::string& record_key = "") {
  SearchEntry e;
  e.hit = {'C', {}, line};
  e.text = text;
  e.key = key;
  e.record = record;
  e.record_key = record_key;
  return e;
}

const std::vector<SearchEntry> kIndex = {
    Entry("c-whisper", "ALLOW WHISPERING?", "PUBLIC.ROOM_C.ALLOW_WHISPER", "PUBLIC ROOM C", "ROOM_C"),
    Entry("d-whisper", "ALLOW WHISPERING?", "PUBLIC.ROOM_D.ALLOW_WHISPER", "PUBLIC ROOM D", "ROOM_D"),
    Entry("3-whisper", "ALLOW WHISPERING?", "CLUB.ROOM_3.ALLOW_WHISPER", "CLUB YAKO ROOM 3", "ROOM_3"),
    Entry("default-colours", "ROOM COLORS", "PUBLIC.DEFAULT.ROOM_COLORS", "DEFAULT SETTINGS", "DEFAULT"),
    Entry("path", "Y.A.K.O. CHAT FILE PATH\nC:\\CHAT\\", "PATHS.CHAT"),
    Entry("icons", "DEFAULT OR CUSTOM ICON NAMES?", "SWITCHES.ICON_NAMES"),
};

std::vector<std::string> Found(const std::string& query) {
  std::vector<std::string> lines;
  for (const SearchHit& h : MatchingSettings(kIndex, query)) lines.push_back(h.line);
  return lines;
}

TEST(SearchMatching, RecordNamesSelectAndOtherWordsBeginAWord) {
  struct Case {
    const char* query;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"whisp", {"c-whisper", "d-whisper", "3-whisper"}},
      {"whisp room c", {"c-whisper"}},
      {"ROOM \"C\" whisp", {"c-whisper"}},
      {"public room d", {"d-whisper"}},
      {"room_c", {"c-whisper"}},
      {"room_c whisp room_d", {"c-whisper", "d-whisper"}},
      {"club 3", {"3-whisper"}},
      {"yako 3 allow", {"3-whisper"}},
      {"room 3 c", {"3-whisper"}},            // C begins CLUB, the key's first part
      {"default", {"default-colours", "icons"}},  // the record, and the word
      {"default icon", {"icons"}},
      {"default settings colors", {"default-colours"}},
      {"room_co", {"default-colours"}},       // a part of the key, not a record
      {"isper", {}},                          // inside a word
      {"c", {"c-whisper", "3-whisper", "default-colours", "path", "icons"}},  // a letter alone names no record
      {"\\chat", {"path"}},                   // a word beginning with a sign stands anywhere
      {"room d c", {}},                       // room D, then C: in no line of it
      {"", {"c-whisper", "d-whisper", "3-whisper", "default-colours", "path", "icons"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Found(c.query), c.lines) << "query \"" << c.query << "\"";
}

}  // namespace
}  // namespace yako::test
