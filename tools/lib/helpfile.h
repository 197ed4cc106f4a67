// The help compiler: turns the readable help sources into "VOVEVID.ORE".
//
// A source holds one entry:
//   entry: 21            the help entry number, 1 to 255
//   Use YAKO Lite?       the title
//   ...                  up to 17 lines of text
// Every line, the title included, is printable ASCII of at most 78
// characters once trailing blanks are dropped; blank lines at the end of a
// source are dropped. An entry of that size and the viewer's closing prompt
// fit the pop-up whole.
//
// The file it makes is laid out as console/helpformat.h states: each entry's
// lines ended by line feeds and a last line holding the single byte 0xFE.
// Only the build runs it.
#pragma once
#include <string>
#include <vector>

#include "console/helpformat.h"

namespace yako {

constexpr int kHelpLineMax = 78;
constexpr int kHelpTextLinesMax = 17;  // title on window line 2, the prompt on 21

struct HelpEntry {
  int number = 0;
  std::string title;
  std::vector<std::string> lines;
  std::string source;  // the file it came from, for messages
};

// Reads one source; `name` names it in messages. On a fault returns false
// with `error` as "name:line: what is wrong".
bool ParseHelpSource(const std::string& name, const std::string& text, HelpEntry* entry,
                     std::string* error);

// The bytes of the help file for these entries, each number once. On a
// duplicate number returns false with `error` naming both sources.
bool BuildHelpFile(const std::vector<HelpEntry>& entries, std::string* image,
                   std::string* error);

}  // namespace yako
