// The merge of another writer's changes, on bytes alone: what the editor
// changed since its read, laid setting by setting onto the file as another
// writer left it.
#include "store/merge.h"

#include <gtest/gtest.h>

#include "store/diff.h"
#include "store/settings.h"
#include "store/values.h"
#include "tests/store/storefix.h"

namespace yako::test {
namespace {

// Checks on byte vectors, with no file on disk, how our changes since a read are combined with the
// file as another writer left it. Variants of one starting image are made by storing a single
// setting in a copy, then given to MergeChanges, or to LayOnto where the file found may be short
// or gone. The resulting CfgEdit is judged by its bytes and by its report of a merge, conflicts or
// a refusal.
Bytes With(Bytes b, const char* key, const std::string& value) {
  const Setting* s = FindSetting(key);
  EXPECT_TRUE(s) << key;
  if (s) {
    EXPECT_EQ(PutValue(*s, value, b), "") << key;
  }
  return b;
}

TEST(Merge, OursLaidOntoTheirsSettingBySetting) {
  const Bytes start = Lengthened({});
  struct Case {
    const char* name;
    Bytes ours, now;
    Bytes want;
    bool merged;
    // Counts settings that both sides changed to different values. Both setting debug to Yes gives
    // 0; OURS against THEIRS for one path gives 1.
    size_t conflicts;
  };
  const Bytes ours = With(start, "switches.debug", "Yes");
  const Bytes theirs = With(start, "paths.chat", "C:\\THEIRS\\");
  const Case cases[] = {
      {"nobody else wrote", ours, start, ours, false, 0},
      {"another setting changed elsewhere", ours, theirs, With(theirs, "switches.debug", "Yes"), true, 0},
      {"the same setting changed elsewhere: ours", ours, With(theirs, "switches.debug", "Yes"),
       With(theirs, "switches.debug", "Yes"), true, 0},
      {"a path changed by both: ours whole, theirs named", With(start, "paths.chat", "C:\\OURS\\"), theirs,
       With(start, "paths.chat", "C:\\OURS\\"), true, 1},
      {"the file grew elsewhere: its tail kept", ours, [&] { Bytes t = start; t.resize(5000, 7); return t; }(),
       [&] { Bytes t = ours; t.resize(5000, 7); return t; }(), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CfgEdit e = MergeChanges(start, c.ours, c.now);
    EXPECT_EQ(FirstDifference(e.bytes, c.want), "");
    // False only where the file still equals the start, so there was nothing to merge.
    EXPECT_EQ(e.merged, c.merged);
    EXPECT_EQ(e.conflicts.size(), c.conflicts);
  }
}

TEST(Merge, AFileShorterOrGoneIsNotWrittenButKeptAside) {
  const Bytes start = Lengthened({});
  const Bytes ours = With(start, "switches.debug", "Yes");
  CfgFound shorter;
  shorter.exists = shorter.readable = true;
  shorter.bytes = Bytes(start.begin(), start.begin() + 700);
  CfgFound gone;
  gone.error = "No such file or directory";
  for (const CfgFound& found : {shorter, gone}) {
    const CfgEdit e = LayOnto(start, ours, found);
    EXPECT_TRUE(e.keep_aside);
    EXPECT_FALSE(e.refusal.empty());
    // Even when refused, the edit carries our bytes whole, so nothing is lost when they are kept
    // aside.
    EXPECT_EQ(e.bytes, ours);
  }
}

}  // namespace
}  // namespace yako::test
