// "CONFIG.SL2": where it is looked for, what is taken from it, and the
// message when it is found nowhere.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "store/hostcfg.h"
#include "tests/store/storefix.h"
#include "tests/support/freshstore.h"

namespace yako::test {
namespace {

namespace fs = std::filesystem;

// Drive C: is a scratch directory; the current directory is an empty one
// inside it, so a name built wrongly finds nothing.
class HostConfigTest : public StoreTest {
 protected:
  // The old directory is saved before the change, because TearDown goes back to it. An empty
  // environment means that only a test which sets it gives getconfigdata a second directory to
  // try.
  void SetUp() override {
    StoreTest::SetUp();
    fs::create_directory(root / "cwd");
    saved_cwd = fs::current_path();
    fs::current_path(root / "cwd");
    environment.clear();
  }
  // Members are destroyed after TearDown, so the process has already left root when its TempDir
  // goes away.
  void TearDown() override { fs::current_path(saved_cwd); }

  // rel is relative to drive C: and uses forward slashes. Its letter case is kept, which the tests
  // of case-blind lookup depend on.
  void Place(const std::string& rel, const HostFile& h) {
    fs::create_directories((root / rel).parent_path());
    WriteBytes(root / rel, HostBytes(h));
  }
  // Only the name differs from HostFile's defaults, so config.systemname tells which of several
  // placed files was read.
  static HostFile Named(const std::string& name) {
    HostFile h;
    h.systemname = name;
    return h;
  }
  // getconfigdata with its console output.
  int Get(const std::string& dir, std::string* out = nullptr) {
    testing::internal::CaptureStdout();
    const int r = getconfigdata(dir);
    const std::string text = testing::internal::GetCapturedStdout();
    if (out) *out = text;
    return r;
  }

  // root must stay declared before drive, whose initializer reads root.path; members are built in
  // order of declaration.
  TempDir root;
  EnvSetting drive{"DOSDRIVE_C", root.path.string()};
  // Unset for each test, so that an SLBBS in the surroundings of the test run plays no part.
  EnvSetting slbbs{"SLBBS", std::nullopt};
  fs::path saved_cwd;
};

TEST_F(HostConfigTest, MakeEnvironmentAddsTheTrailingBackslash) {
  struct Case {
    std::optional<std::string> value;
    // nullptr stands for longdir plus a backslash, which is no literal and is put together in the
    // check.
    const char* environment;
  };
  // 63 characters, so the expected result has 64 with the added backslash.
  const std::string longdir = "C:\\" + std::string(60, 'L');
  const Case cases[] = {{std::nullopt, ""},         {"", ""},
                        {"C:\\SL", "C:\\SL\\"},    {"C:\\SL\\", "C:\\SL\\"},
                        {"C:", "C:\\"},             {longdir, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.value_or("(unset)"));
    EnvSetting v("SLBBS", c.value);
    // The stale text must go in every case: an unset or empty SLBBS has to empty environment, not
    // leave it as it was.
    environment = "stale";
    EXPECT_EQ(MakeEnvironment(), 1);
    EXPECT_EQ(environment, c.environment ? std::string(c.environment) : longdir + "\\");
  }
}

TEST_F(HostConfigTest, FirstTryNamesBuiltFromTheDirectory) {
  struct Case {
    const char* dir;
    const char* placed;  // relative to drive C:
  };
  // A separator is added only where one is missing, also after a bare "C:", while an empty
  // directory leaves the name relative to the current one. The lower-case row needs a lookup that
  // ignores case, as the directory on disk is BBS.
  const Case cases[] = {
      {"C:\\BBS", "BBS/CONFIG.SL2"},      {"C:\\BBS\\", "BBS/CONFIG.SL2"},
      {"C:", "CONFIG.SL2"},                {"", "cwd/CONFIG.SL2"},
      {"c:\\bbs", "BBS/config.sl2"},       {".", "cwd/CONFIG.SL2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("-D") + c.dir);
    Place(c.placed, Named(std::string("at ") + c.placed));
    std::string out;
    EXPECT_EQ(Get(c.dir, &out), 1);
    EXPECT_STREQ(config.systemname, (std::string("at ") + c.placed).c_str());
    EXPECT_EQ(out, "");
    // With the file gone the same call must return 0. This proves that the hit came from this very
    // place, and it clears the way for the next case.
    fs::remove(root / c.placed);
    EXPECT_EQ(Get(c.dir), 0) << "found without the file";
  }
}

TEST_F(HostConfigTest, LongDirectoriesAreNotCut) {
  // The full name comes to 64 characters: 3 for the drive, 50 for the directory and 11 for the
  // backslash and CONFIG.SL2.
  const std::string longdir = std::string(50, 'D');
  Place(longdir + "/CONFIG.SL2", Named("long -D"));
  EXPECT_EQ(Get("C:\\" + longdir), 1);
  EXPECT_STREQ(config.systemname, "long -D");

  // Set directly, so the backslash that MakeEnvironment would add has to be written here. The
  // first try in C:\NOWHERE fails and leads to this directory.
  environment = "C:\\" + longdir + "\\";
  EXPECT_EQ(Get("C:\\NOWHERE"), 1);
  EXPECT_STREQ(config.systemname, "long -D");
}

TEST_F(HostConfigTest, SecondTryFromSlbbs) {
  Place("SL/CONFIG.SL2", Named("from SLBBS"));
  Place("BBS/CONFIG.SL2", Named("from -D"));
  for (const char* value : {"C:\\SL", "C:\\SL\\"}) {
    SCOPED_TRACE(value);
    EnvSetting v("SLBBS", std::string(value));
    // getconfigdata goes by environment, so a changed SLBBS counts only after this call.
    MakeEnvironment();
    // The first try wins when it finds the file.
    EXPECT_EQ(Get("C:\\BBS"), 1);
    EXPECT_STREQ(config.systemname, "from -D");
    // Otherwise the SLBBS directory is tried.
    EXPECT_EQ(Get("C:\\NOWHERE"), 1);
    EXPECT_STREQ(config.systemname, "from SLBBS");
    // An empty directory makes the current one the first try, and that holds no file here.
    EXPECT_EQ(Get(""), 1);
    EXPECT_STREQ(config.systemname, "from SLBBS");
  }
}

TEST_F(HostConfigTest, FoundNowhereNamesTheSecondTry) {
  struct Case {
    std::optional<std::string> slbbs;
    const char* dir;
    const char* second;
  };
  // The message names environment followed by CONFIG.SL2. With SLBBS unset that is the bare name,
  // even when the first try was in C:\BBS.
  const Case cases[] = {{std::nullopt, "", "CONFIG.SL2"},
                        {std::nullopt, "C:\\BBS", "CONFIG.SL2"},
                        {"C:\\SL", "C:\\BBS", "C:\\SL\\CONFIG.SL2"},
                        {"C:\\SL\\", "", "C:\\SL\\CONFIG.SL2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    EnvSetting v("SLBBS", c.slbbs);
    MakeEnvironment();
    std::string out;
    EXPECT_EQ(Get(c.dir, &out), 0);
    EXPECT_EQ(out, std::string("Error: cannot find CONFIG.SL2 file!\n\rFilespec = ") + c.second +
                       "  [Press ENTER]\n\r");
  }
}

TEST_F(HostConfigTest, FieldsTakenFromTheirOffsets) {
  HostFile h;
  h.systemname = "Parlorama";
  // Two different bytes, so a swapped order would show as 0x0201. The -2 below shows that maxnode
  // is read as signed.
  h.node = 0x0102;
  h.maxnode = -2;
  h.datapath = "C:\\SL\\DATA\\";
  // Values 15 down to 4 are all different, so a chart read one byte off is noticed. The chart
  // fills bytes 2146 to 2157; 2145 and 2158, overwritten below, are its direct neighbours.
  for (int i = 0; i < 12; ++i) h.chart[i] = static_cast<uint8_t>(15 - i);
  Bytes file = HostBytes(h);
  // Bytes outside the ranges read play no part.
  for (size_t i : {32u, 56u, 61u, 154u, 201u, 2145u, 2158u}) file[i] = 'X';
  WriteBytes(root / "cwd" / "CONFIG.SL2", file);
  ASSERT_EQ(Get(""), 1);
  EXPECT_STREQ(config.systemname, "Parlorama");
  EXPECT_EQ(config.node, 0x0102);
  EXPECT_EQ(config.maxnode, -2);
  EXPECT_STREQ(config.datapath, "C:\\SL\\DATA\\");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(config.Colorchart[i], 15 - i) << "entry " << i;
}

TEST_F(HostConfigTest, OversizedLengthBytesAreCutToTheField) {
  HostFile h;
  h.systemname = std::string(40, 'N');
  // Both length bytes claim more than the fields hold: the name has to stop at 30 characters and
  // the path at 45.
  h.namelength = 255;
  h.datapath = std::string(45, 'P');
  h.pathlength = 200;
  WriteBytes(root / "cwd" / "CONFIG.SL2", HostBytes(h));
  ASSERT_EQ(Get(""), 1);
  EXPECT_EQ(std::string(config.systemname), std::string(30, 'N'));
  EXPECT_EQ(std::string(config.datapath), std::string(45, 'P'));
  // The test leaves node and chart at HostFile's defaults; finding them intact shows that the long
  // strings did not spill into other fields.
  EXPECT_EQ(config.node, 2);
  EXPECT_EQ(config.Colorchart[2], 15);
}

TEST_F(HostConfigTest, ShortFileLeavesZerosInWhatItLacks) {
  struct Case {
    size_t size;
    const char* systemname;
    int maxnode;
    const char* datapath;
  };
  // The name's length byte comes first, so 20 bytes leave 19 letters. The path's length byte is at
  // 155, so a file of 170 bytes ends after 14 path characters, at the D of DIR.
  const Case cases[] = {
      {0, "", 0, ""},
      {20, "Abcdefghijklmnopqrs", 0, ""},  // the name itself is cut by the end
      {59, "Abcdefghijklmnopqrstuvwxyz", 0, ""},
      {170, "Abcdefghijklmnopqrstuvwxyz", 6, "C:\\HOST\\DATA\\D"},
      {2150, "Abcdefghijklmnopqrstuvwxyz", 6, "C:\\HOST\\DATA\\DIR\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    HostFile h;
    h.systemname = "Abcdefghijklmnopqrstuvwxyz";
    h.datapath = "C:\\HOST\\DATA\\DIR\\";
    h.size = c.size;
    WriteBytes(root / "cwd" / "CONFIG.SL2", HostBytes(h));
    // The fill makes sure that the zeros expected below are written by the call and not left over.
    std::memset(&config, 0x55, sizeof config);  // a previous reading
    ASSERT_EQ(Get(""), 1);
    EXPECT_STREQ(config.systemname, c.systemname);
    EXPECT_EQ(config.maxnode, c.maxnode);
    EXPECT_STREQ(config.datapath, c.datapath);
    // Entry i is at byte 2146 + i and is there only if the file is longer than that. At 2150 bytes
    // entries 0 to 3 are read and entry 11 stays 0.
    EXPECT_EQ(config.Colorchart[0], c.size > 2146 ? 7 : 0);
    EXPECT_EQ(config.Colorchart[3], c.size > 2149 ? 1 : 0);
    EXPECT_EQ(config.Colorchart[11], 0);
  }
}

TEST_F(HostConfigTest, OpenedReadOnlyAndLeftUnchanged) {
  const Bytes file = HostBytes(Named("read only"));
  WriteBytes(root / "cwd" / "CONFIG.SL2", file);
  fs::permissions(root / "cwd" / "CONFIG.SL2",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The ordinary user must be able to pass through both directories, or the open would fail for
  // the wrong reason.
  fs::permissions(root.path, fs::perms::all);
  fs::permissions(root / "cwd", fs::perms::all);
  // As an ordinary user a read-write open of this file fails.
  const bool dropped = geteuid() == 0 && seteuid(65534) == 0;
  // Permission bits do not stop root, so the test would prove nothing if root could not be given
  // up.
  if (geteuid() == 0) GTEST_SKIP() << "cannot leave root to test a read-only file";
  // The result is only stored here and checked after root is regained, so a failed check cannot
  // leave the process as the other user.
  const int found = Get("");
  if (dropped) {
    ASSERT_EQ(seteuid(0), 0);
  }
  EXPECT_EQ(found, 1);
  EXPECT_STREQ(config.systemname, "read only");
  EXPECT_EQ(FirstDifference(ReadBytes(root / "cwd" / "CONFIG.SL2"), file), "");
}

}  // namespace
}  // namespace yako::test
