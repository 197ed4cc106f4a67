// Replays the fuzzers' seed corpus, every input a fuzz run ever found (kept
// under regressions/) and the large inputs too slow to fuzz from (replayed/)
// through the same property checks, with the compiler every machine has.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/targets.h"
#include "tests/fuzz/textform_target.h"
#include "tests/support/freshstore.h"

namespace yako::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const std::string& target) {
  std::vector<fs::path> out;
  for (const char* kind : {"corpus", "regressions", "replayed"}) {
    const fs::path dir = fs::path(YAKO_SOURCE_DIR) / "tests" / "fuzz" / kind / target;
    if (!fs::exists(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file() && e.path().filename().string()[0] != '.') out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void Replay(const std::string& target, int (*fn)(const uint8_t*, size_t)) {
  const auto inputs = Inputs(target);
  ASSERT_FALSE(inputs.empty()) << "no seeds for " << target;
  for (const auto& p : inputs) {
    SCOPED_TRACE(p.string());
    const auto b = Bytes(p);
    EXPECT_EQ(fn(b.data(), b.size()), 0);
  }
}

// Each case starts from a fresh store.
class FuzzReplay : public test::StoreTest {};

TEST_F(FuzzReplay, HostConfig) { Replay("hostcfg", HostConfig); }
TEST_F(FuzzReplay, CfgFile) { Replay("cfgfile", CfgFile); }
TEST_F(FuzzReplay, HelpFile) { Replay("helpfile", HelpFile); }
TEST_F(FuzzReplay, TextForm) { Replay("textform", TextForm); }

}  // namespace
}  // namespace yako::fuzz
