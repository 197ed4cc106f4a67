// The layers of the program's code: a unit includes headers of its own layer
// and of the layers below it only (platform <- store <- console <- screens,
// app, the program's front ends, on top). The build's layer_check_* links and
// the program's own link catch a call upward; this catches the include, a
// header's constants and inline code too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace yako {
namespace {

namespace fs = std::filesystem;

const char* const kLayers[] = {"platform", "store", "console", "screens", "app"};
constexpr int kLayerCount = static_cast<int>(std::size(kLayers));
// Folders of the tree that are not the program: never included by it.
const char* const kOutside[] = {"tools/", "tests/"};
constexpr int kSystem = -1;   // a header of the system or a library
constexpr int kForeign = 99;  // a header of the tree outside the program

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// A path's layer by rank (0 platform ... 4 app), or kSystem, kForeign.
int RankOf(const std::string& path) {
  for (int rank = 0; rank < kLayerCount; ++rank)
    if (StartsWith(path, std::string(kLayers[rank]) + "/")) return rank;
  for (const char* folder : kOutside)
    if (StartsWith(path, folder)) return kForeign;
  return kSystem;
}

// The header an #include line names, in quotes or angle brackets; empty for
// any other line.
std::string IncludedPath(const std::string& line) {
  constexpr char kBlanks[] = " \t";
  size_t at = line.find_first_not_of(kBlanks);
  if (at == std::string::npos || line[at] != '#') return std::string();
  at = line.find_first_not_of(kBlanks, at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::string();
  at = line.find_first_not_of(kBlanks, at + 7);
  if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return std::string();
  const size_t end = line.find(line[at] == '"' ? '"' : '>', at + 1);
  return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

// The includes of `text` (the unit at `path`) that reach above its layer or
// out of the program.
std::vector<std::string> WrongIncludes(const std::string& path, const std::string& text) {
  std::vector<std::string> wrong;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string header = IncludedPath(line);
    if (!header.empty() && RankOf(header) > RankOf(path)) wrong.push_back(header);
  }
  return wrong;
}

TEST(Layers, WrongIncludesAreFound) {
  const struct {
    const char* unit;
    const char* text;
    std::vector<std::string> wrong;
  } cases[] = {
      {"console/help.cpp", "#include \"console/help.h\"\n#include \"app/entry.h\"\n", {"app/entry.h"}},
      {"screens/search.cpp", "#include \"app/cli.h\"\n", {"app/cli.h"}},
      {"platform/files.cpp", "#include <string>\n  #  include \"store/image.h\"\n", {"store/image.h"}},
      {"store/image.cpp", "#include \"platform/bytes.h\"\n#include \"tests/support/harness.h\"\n",
       {"tests/support/harness.h"}},
      {"screens/globals.cpp", "#include \"console/frame.h\"\n#include \"screens/screens.h\"\n", {}},
      {"app/entry.cpp", "#include \"screens/screens.h\"\n#include \"console/mouse.h\"\n", {}},
      {"store/hostcfg.cpp", "// #include \"console/help.h\" said a comment\n", {}},
      {"console/frame.cpp", "#include <screens/screens.h>\n#include\"screens/pattern.h\"\n#include <cstdint>\n",
       {"screens/screens.h", "screens/pattern.h"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(WrongIncludes(c.unit, c.text), c.wrong);
  }
}

TEST(Layers, NoUnitIncludesAHigherLayer) {
  int units = 0;
  for (const char* layer : kLayers)
    for (const auto& e : fs::recursive_directory_iterator(fs::path(YAKO_SOURCE_DIR) / layer)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string unit = fs::relative(e.path(), YAKO_SOURCE_DIR).generic_string();
      std::ifstream in(e.path());
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(WrongIncludes(unit, text), std::vector<std::string>()) << unit;
      ++units;
    }
  EXPECT_GT(units, 40) << "the program's folders were read";
}

}  // namespace
}  // namespace yako
