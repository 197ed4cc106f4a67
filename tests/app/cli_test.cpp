// The long options as scripts, cron and git run them: output, exit status
// and the file's bytes and time afterwards, with no terminal and no key.
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "store/hostcfg.h"
#include "store/image.h"
#include "store/settings.h"
#include "store/textform.h"
#include "tests/store/storefix.h"

namespace yako::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

std::string Shell(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Bytes Str(const std::string& text) { return Bytes(text.begin(), text.end()); }

struct Outcome {
  int code = -1;
  std::string out, err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeBoard(board, 4);
  }

  // yakocfg in `cwd` with these arguments, `input` on standard input and
  // its output in files.
  // `limits` runs first in the same shell (ulimit).
  Outcome Yako(const std::vector<std::string>& args, const std::string& input = "", const fs::path& cwd = {},
               const std::string& limits = "") {
    WriteBytes(scratch / "in", Bytes(input.begin(), input.end()));
    std::string cmd = "cd " + Shell((cwd.empty() ? board : cwd).string()) + " && " + limits +
                      Shell(YAKO_BUILD_DIR "/yakocfg");
    for (const std::string& a : args) cmd += " " + Shell(a);
    cmd += " <" + Shell((scratch / "in").string()) + " >" + Shell((scratch / "out").string()) + " 2>" +
           Shell((scratch / "err").string());
    const int status = std::system(cmd.c_str());
    Outcome r{-1, ReadText(scratch / "out"), ReadText(scratch / "err")};
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    return r;
  }

  fs::path Cfg() const { return board / "DATA" / "YAKO.CFG"; }
  // Puts YAKO.CFG in place with a time long past, so that a write shows.
  void PutCfg(const Bytes& bytes) {
    WriteBytes(Cfg(), bytes);
    fs::last_write_time(Cfg(), kLongAgo);
  }
  void ExpectUntouched(const Bytes& bytes) {
    EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), bytes), "");
    EXPECT_EQ(fs::last_write_time(Cfg()), kLongAgo);
  }
  Bytes With(Bytes file, const std::string& key, const std::string& value) {
    EXPECT_EQ(PutValue(*FindSetting(key), value, file), "");
    return file;
  }

  const fs::file_time_type kLongAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  TempDir dir;
  TempDir scratch;
  fs::path board = dir / "board";
  EnvSetting drive{"DOSDRIVE_C", dir.path.string()};
  EnvSetting slbbs{"SLBBS", std::nullopt};
};

// --- Help, version and the command line --------------------------------------

TEST_F(CliTest, HelpAndVersionAnswerWithoutTouchingAFile) {
  fs::create_directory(dir / "empty");
  const Outcome help = Yako({"--export", "--help", "--bogus"}, "", dir / "empty");
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.err, "");
  for (const char* line : {"  --export [FILE]", "  --import FILE", "  --diff A B", "  --check", "  --get KEY",
                           "  --set KEY=VALUE...", "  --cfg PATH", "  --quiet", "  --backups N", "  --no-mouse",
                           "  --mono", "  --ascii", "  --version", "Exit codes:", "  --diff            0 the same"})
    EXPECT_NE(help.out.find(std::string("\n") + line), std::string::npos) << line;
  const Outcome version = Yako({"--version"}, "", dir / "empty");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "yakocfg 1.0.0 (configuration 2.1a, May 1995, text form 1)\n");
  EXPECT_TRUE(fs::is_empty(dir / "empty"));
}

TEST_F(CliTest, AWrongCommandLineEndsWithTwoAndTheUsageHint) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--export=x", "--import", "y"}, "--export and --import cannot be combined"},
      {{"--check", "--check"}, "--check is given twice"},
      {{"--import"}, "--import needs FILE"},
      {{"--import", "--check"}, "--import needs FILE"},
      {{"--diff", "a"}, "--diff needs A B"},
      {{"--set"}, "--set needs KEY=VALUE..."},
      {{"--check=1"}, "--check takes no \"=\""},
      {{"--backups=10", "-U"}, "--backups takes a number from 0 to 9"},
      {{"--backups", "x"}, "--backups takes a number from 0 to 9"},
      {{"--quiet", "--export"}, "--quiet goes with --check, --import and --set"},
      {{"--cfg", "X.CFG"}, "--cfg goes with --export, --import, --check, --get and --set"},
      {{"--diff", "a", "b", "--cfg", "c"}, "--cfg goes with --export, --import, --check, --get and --set"},
      {{"-U", "--export"}, "-U cannot be combined with --export: run yakocfg -U on its own first"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    const Outcome r = Yako(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("yakocfg: ") + message + "\nTry yakocfg --help.\n");
  }
  EXPECT_FALSE(fs::exists(Cfg()));
}

// The write path's --backups and the editor's terminal switches are options
// of the table; they leave -U as it was.
TEST_F(CliTest, OptionsOfTheEditorGoWithMinusU) {
  const Outcome r = Yako({"-U", "--backups=3", "--no-mouse", "--mono", "--ascii", "--backups", "0"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "Y.A.K.O. configuration updated\n\r");
  EXPECT_EQ(fs::file_size(Cfg()), 4096u);
}

TEST_F(CliTest, EveryModeSaysWhereCONFIGSL2WasLookedFor) {
  fs::create_directory(dir / "empty");
  WriteBytes(dir / "empty" / "t.txt", Bytes());
  const std::vector<std::string> modes[] = {
      {"--export"}, {"--import", "t.txt"}, {"--check", "--quiet"}, {"--get", "switches.debug"},
      {"--set", "switches.debug=Yes"}};
  for (std::vector<std::string> args : modes) {
    SCOPED_TRACE(args[0]);
    args.push_back("-DC:\\NOWHERE");
    const Outcome r = Yako(args, "", dir / "empty");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "yakocfg: CONFIG.SL2 was not found; looked for C:\\NOWHERE\\CONFIG.SL2 (" +
                         (dir / "NOWHERE" / "CONFIG.SL2").string() + ") and CONFIG.SL2\n");
  }
  EnvSetting host("SLBBS", "Q:\\SL");
  EXPECT_EQ(Yako({"--check"}, "", dir / "empty").err,
            "yakocfg: CONFIG.SL2 was not found; looked for CONFIG.SL2 and Q:\\SL\\CONFIG.SL2 (its drive is not "
            "mapped: DOSDRIVE_Q)\n");
  EXPECT_EQ(fs::directory_iterator(dir / "empty")->path().filename(), "t.txt");
}

// --- Export, import, set, get ----------------------------------------------------

TEST_F(CliTest, ExportReadsTheFileWithoutChangingIt) {
  const Outcome missing = Yako({"--export"});
  EXPECT_EQ(missing.code, 0);
  EXPECT_EQ(missing.out, ExportText(LengthenedFile({}), {"YAKO.CFG does not exist yet: these are the values the "
                                                          "editor gives a new one"}));
  EXPECT_FALSE(fs::exists(Cfg()));

  PutCfg(Pattern(700));
  const Outcome shorter = Yako({"--export", "-"});
  EXPECT_EQ(shorter.code, 0);
  EXPECT_EQ(shorter.out, ExportText(LengthenedFile(Pattern(700)),
                                    {"YAKO.CFG is 700 bytes long: shown as the editor brings it up to 4096 bytes"}));
  ExpectUntouched(Pattern(700));

  const Outcome tofile = Yako({"--export", "out.txt"});
  EXPECT_EQ(tofile.code, 0);
  EXPECT_EQ(tofile.out, "");
  EXPECT_EQ(ReadText(board / "out.txt"), shorter.out);
  EXPECT_EQ(Yako({"--export", "NODIR/out.txt"}).code, 2);
  const Outcome over = Yako({"--export", "data/yako.cfg"});
  EXPECT_EQ(over.code, 2);
  EXPECT_EQ(over.err, "yakocfg: the text is not written over DATA\\YAKO.CFG itself\n");
  ExpectUntouched(Pattern(700));
}

// Whatever the spelling, the export never writes over YAKO.CFG or one of its
// backups (the same file by device and inode), and a failed export leaves
// no half text: the text goes through a file of its own renamed over FILE.
TEST_F(CliTest, ExportNeverWritesOverTheFileOrItsBackupsAndNeverHalfway) {
  PutCfg(LengthenedFile({}));
  WriteBytes(board / "DATA" / "YAKO.BK2", Pattern(300));
  fs::create_symlink("DATA/YAKO.CFG", board / "link.txt");
  fs::create_hard_link(board / "DATA" / "YAKO.BK2", board / "hard.txt");
  for (const std::string& spelling : std::vector<std::string>{"./DATA/YAKO.CFG", (board / "DATA" / "YAKO.CFG").string(), "DATA//YAKO.CFG",
                                       "link.txt", "hard.txt", "DATA/../DATA/YAKO.BK2"}) {
    SCOPED_TRACE(spelling);
    const Outcome r = Yako({"--export", spelling});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("the text is not written over"), std::string::npos) << r.err;
  }
  ExpectUntouched(LengthenedFile({}));
  EXPECT_EQ(ReadBytes(board / "DATA" / "YAKO.BK2"), Pattern(300));

  WriteBytes(board / "old.txt", Str("the old text\n"));
  fs::permissions(board / "old.txt", fs::perms(0640));
  const Outcome ok = Yako({"--export", "old.txt"});
  EXPECT_EQ(ok.code, 0);
  EXPECT_EQ(ReadText(board / "old.txt"), ExportText(LengthenedFile({}), {}));
  EXPECT_EQ(fs::status(board / "old.txt").permissions(), fs::perms(0640));
  WriteBytes(board / "old.txt", Str("the old text\n"));
  const Outcome failed = Yako({"--export", "old.txt"}, "", {}, "ulimit -f 1; ");
  EXPECT_EQ(failed.code, 2);
  EXPECT_EQ(ReadText(board / "old.txt"), "the old text\n");
  for (const auto& e : fs::directory_iterator(board))
    EXPECT_NE(e.path().filename().string().rfind("YK", 0), 0u) << e.path() << " left behind";
}

// A YAKO.CFG past the limit is refused by every mode, with its size and the
// limit, and nothing is read into memory (400 MB of address space are
// plenty; AddressSanitizer needs more for itself) or written.
#if defined(__SANITIZE_ADDRESS__)
constexpr char kMemoryLimit[] = "";
#else
constexpr char kMemoryLimit[] = "ulimit -v 400000; ";
#endif
TEST_F(CliTest, AFileLongerThanTheLimitIsRefusedByEveryMode) {
  PutCfg({});
  fs::resize_file(Cfg(), (1ull << 32) + 1000);  // sparse
  fs::last_write_time(Cfg(), kLongAgo);
  for (const std::vector<std::string>& mode : std::vector<std::vector<std::string>>{
           {"-U"}, {"--get", "paths.program"}, {"--set", "paths.chat=X"}, {"--export"}, {"--check"},
           {"--import", "-"}}) {
    SCOPED_TRACE(mode[0]);
    const Outcome r = Yako(mode, "[switches]\ndebug = Yes\n", {}, kMemoryLimit);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE((r.out + r.err).find("it is 4294968296 bytes long, and a YAKO.CFG of more than 1048576 bytes is not read"),
              std::string::npos)
        << r.out + r.err;
  }
  EXPECT_EQ(fs::file_size(Cfg()), (1ull << 32) + 1000);
  EXPECT_EQ(fs::last_write_time(Cfg()), kLongAgo);
  for (const auto& e : fs::directory_iterator(board / "DATA"))
    EXPECT_EQ(e.path().filename().string().rfind("YAKO.BK", 0), std::string::npos) << e.path();
}

TEST_F(CliTest, ImportWritesOnlyWhenABytesChangesAndSaysWhat) {
  const Bytes start = LengthenedFile({});
  PutCfg(start);
  WriteBytes(board / "t.txt", Str("[switches]\ndebug = Yes\n[colors.room_c]\nwhisper = 13\n"));
  const Outcome r = Yako({"--import", "t.txt"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "YAKO.CFG saved: 2 settings changed, previous version kept as YAKO.BK1\n"
            "switches.debug: No -> Yes\ncolors.room_c.whisper: Lt Gray -> Lt Magenta\n");
  const Bytes after = With(With(start, "switches.debug", "Yes"), "colors.room_c.whisper", "13");
  EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), after), "");

  fs::last_write_time(Cfg(), kLongAgo);
  const Outcome again = Yako({"--import", "-"}, "[switches]\ndebug = yes\n");
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(again.out, "YAKO.CFG unchanged\n");
  ExpectUntouched(after);
}

TEST_F(CliTest, ImportBringsAMissingOrShortFileUpToDate) {
  const Outcome created = Yako({"--import", "-"}, "[switches]\ndebug = Yes\n");
  EXPECT_EQ(created.code, 0);
  EXPECT_EQ(created.out,
            "DATA\\YAKO.CFG: created\nYAKO.CFG saved: 1 setting changed, no previous version kept (there "
            "was none)\nswitches.debug: No -> Yes\n");
  // Made new with the read's fix-ups, as the editor makes it (the board's 4 nodes).
  const auto nodes = config.maxnode;
  config.maxnode = 4;
  const Bytes made = FixedUp(LengthenedFile({}));
  config.maxnode = nodes;
  EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), With(made, "switches.debug", "Yes")), "");

  PutCfg(Pattern(700));
  const Outcome lengthened = Yako({"--import", "-"}, "");
  EXPECT_EQ(lengthened.code, 0);
  EXPECT_EQ(lengthened.out,
            "DATA\\YAKO.CFG: brought from 700 to 4096 bytes\n"
            "YAKO.CFG saved: 0 settings changed, previous version kept as YAKO.BK1\n");
  EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), LengthenedFile(Pattern(700))), "");
}

TEST_F(CliTest, ImportWithErrorsWritesNothing) {
  const Bytes start = LengthenedFile(Pattern(5000));
  PutCfg(start);
  WriteBytes(board / "t.txt", Str("[switches]\ndebug = Yes\nyako_lite = perhaps\n[nowhere]\n"));
  const Outcome r = Yako({"--import", "t.txt"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "t.txt:4: unknown section [nowhere]\n"
            "t.txt:3: switches.yako_lite: perhaps is not one of No, Yes (or 0 to 1)\n"
            "yakocfg: nothing was written to DATA\\YAKO.CFG\n");
  ExpectUntouched(start);
  EXPECT_EQ(Yako({"--import", "nothere.txt"}).err, "yakocfg: cannot read nothere.txt: No such file or directory\n");
}

TEST_F(CliTest, SetAndGetWorkOnSingleSettings) {
  const Bytes start = LengthenedFile({});
  PutCfg(start);
  const Outcome bad = Yako({"--set", "switches.debug=yes", "switches.yako_lite=maybe"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_EQ(bad.err,
            "--set switches.yako_lite=maybe: switches.yako_lite: maybe is not one of No, Yes (or 0 to 1)\n"
            "yakocfg: nothing was written to DATA\\YAKO.CFG\n");
  ExpectUntouched(start);

  const Outcome set = Yako({"--set", "switches.debug=yes", "security.page_sysop.required_attr=zyx"});
  EXPECT_EQ(set.code, 1);
  const Outcome quiet = Yako({"--quiet", "--set=switches.debug=yes", "security.page_sysop.required_attr=cab"});
  EXPECT_EQ(quiet.code, 0);
  EXPECT_EQ(quiet.out, "");
  const std::pair<const char*, const char*> values[] = {
      {"switches.debug", "Yes\n"}, {"SECURITY.PAGE_SYSOP.REQUIRED_ATTR", "ABC\n"}, {"paths.chat", ".\\\n"},
      {"unused.0512", "00 00\n"}};
  for (const auto& [key, value] : values) {
    const Outcome get = Yako({"--get", key});
    EXPECT_EQ(get.code, 0) << key;
    EXPECT_EQ(get.out, value) << key;
  }
  const Outcome unknown = Yako({"--get", "switches.nothing"});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_EQ(unknown.err, "yakocfg: unknown key switches.nothing (yakocfg --export lists them all)\n");
}

TEST_F(CliTest, AnExportImportedBackChangesNothing) {
  ASSERT_EQ(Yako({"-U"}).code, 1);  // the demo board as -U leaves it
  for (const Bytes& file : {ReadBytes(Cfg()), LengthenedFile(Pattern(5000)), Pattern(4500)}) {
    PutCfg(file);
    ASSERT_EQ(Yako({"--export", "board.txt"}).code, 0);
    const Outcome r = Yako({"--import", "board.txt"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out + r.err, "YAKO.CFG unchanged\n");
    ExpectUntouched(file);
  }
}

TEST_F(CliTest, CfgNamesTheFileWithoutABoard) {
  fs::create_directories(dir / "repo");
  const Bytes file = With(LengthenedFile({}), "switches.debug", "Yes");
  WriteBytes(dir / "repo" / "YAKO.CFG", file);
  const fs::path cwd = dir / "repo";
  EXPECT_EQ(Yako({"--get", "switches.debug", "--cfg", "yako.cfg"}, "", cwd).out, "Yes\n");
  EXPECT_EQ(Yako({"--export", "-", "--cfg", (cwd / "YAKO.CFG").string()}, "", cwd).out, ExportText(file, {}));
  EXPECT_EQ(Yako({"--set", "switches.debug=No", "--cfg=YAKO.CFG"}, "", cwd).out,
            "YAKO.CFG saved: 1 setting changed, previous version kept as YAKO.BK1\nswitches.debug: Yes -> No\n");
  EXPECT_EQ(Yako({"--check", "--quiet", "--cfg", "YAKO.CFG"}, "", cwd).code, 1);  // the paths are not there
  ASSERT_EQ(Yako({"--export", "board.txt", "--cfg", "YAKO.CFG"}, "", cwd).code, 0);
  const Outcome text = Yako({"--set", "switches.debug=Yes", "--cfg", "board.txt"}, "", cwd);
  EXPECT_EQ(text.code, 2);
  EXPECT_EQ(text.err, "yakocfg: board.txt holds the text form, not the binary YAKO.CFG (--import reads the text)\n");
  EXPECT_EQ(ReadBytes(cwd / "board.txt"), Str(ExportText(With(file, "switches.debug", "No"), {})));
  EXPECT_FALSE(fs::exists(cwd / "CONFIG.SL2"));
}

// --- Diff and check -------------------------------------------------------------------

TEST_F(CliTest, DiffComparesFilesAndTextsInAnyMix) {
  const Bytes a = LengthenedFile({});
  const Bytes b = With(With(a, "switches.debug", "Yes"), "unused.0512", "04 00");
  WriteBytes(dir / "a.cfg", a);
  WriteBytes(dir / "b.cfg", b);
  WriteBytes(dir / "a.txt", Str(ExportText(a, {})));
  WriteBytes(dir / "b.txt", Str(ExportText(b, {})));
  WriteBytes(dir / "part.txt", Str("[switches]\nyako_lite = Yes\n"));
  WriteBytes(dir / "bad.txt", Str("[switches]\nyako_lite = Perhaps\n"));
  const std::string changed = "switches.debug: No -> Yes\nunused.0512 (bytes 512-513): 00 00 -> 04 00\n";
  struct Case {
    const char* a;
    const char* b;
    std::string out;
    int code;
  };
  const Case cases[] = {
      {"a.cfg", "a.cfg", "", 0},
      {"a.cfg", "b.cfg", changed, 1},
      {"a.txt", "b.cfg", changed, 1},
      {"a.cfg", "b.txt", changed, 1},
      {"a.txt", "b.txt", changed, 1},
      {"b.txt", "b.cfg", "", 0},
      {"b.cfg", "part.txt", "switches.yako_lite: No -> Yes\n", 1},
      {"a.cfg", "nofile", "", 2},
      {"bad.txt", "a.cfg", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    const Outcome r = Yako({"--diff", c.a, c.b}, "", dir.path);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.code, c.code);
  }
  EXPECT_EQ(Yako({"--diff", "a.cfg", "nofile"}, "", dir.path).err,
            "yakocfg: cannot read nofile: No such file or directory\n");
  EXPECT_EQ(Yako({"--diff", "bad.txt", "a.cfg"}, "", dir.path).err,
            "bad.txt:2: switches.yako_lite: Perhaps is not one of No, Yes (or 0 to 1)\n");
}

TEST_F(CliTest, CheckReportsAndEndsWithItsStatus) {
  EXPECT_EQ(Yako({"--check"}).code, 2);  // no YAKO.CFG
  fs::create_directories(dir / "board" / "chat");
  fs::create_directories(dir / "board" / "words");
  WriteBytes(dir / "board" / "words" / "Yakoact.Sys", Str("x"));
  Bytes clean = LengthenedFile({});
  for (const char* key : {"paths.program", "paths.language", "paths.help", "paths.chat"})
    clean = With(clean, key, "C:\\BOARD\\CHAT\\");
  clean = With(clean, "paths.action_words", "c:\\board\\words");
  PutCfg(clean);
  EXPECT_EQ(Yako({"--check"}).out, "DATA\\YAKO.CFG: nothing found\n");
  const Outcome quiet = Yako({"--check", "--quiet"});
  EXPECT_EQ(quiet.code, 0);
  EXPECT_EQ(quiet.out + quiet.err, "");

  PutCfg(With(clean, "paths.chat", "C:\\BOARD\\GONE\\"));
  const Outcome found = Yako({"--check", "--quiet"});
  EXPECT_EQ(found.code, 1);
  EXPECT_EQ(found.out, "paths.chat: the directory C:\\BOARD\\GONE\\ does not exist\n");

  PutCfg(Pattern(700));
  const Outcome shorter = Yako({"--check"});
  EXPECT_EQ(shorter.code, 1);
  EXPECT_EQ(shorter.out.rfind("DATA\\YAKO.CFG: 700 bytes, shorter than 4096 (yakocfg -U brings it up to date)\n", 0),
            0u);
  ExpectUntouched(Pattern(700));
}

// --- git ------------------------------------------------------------------------------

// The README's textconv lines make git diff show YAKO.CFG as its settings.
TEST_F(CliTest, GitDiffShowsTheChangedSettingsThroughTextconv) {
  if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no git";
  const fs::path repo = dir / "repo";
  fs::create_directories(repo);
  WriteBytes(repo / "YAKO.CFG", LengthenedFile({}));
  WriteBytes(repo / ".gitattributes", Str("YAKO.CFG diff=yakocfg\n"));
  const std::string git = "cd " + Shell(repo.string()) + " && PATH=" + Shell(YAKO_BUILD_DIR) +
                          ":\"$PATH\" HOME=" + Shell(dir.path.string()) +
                          " GIT_CONFIG_NOSYSTEM=1 git -c user.name=t -c user.email=t@t -c init.defaultBranch=main ";
  ASSERT_EQ(std::system((git + "init -q && " + git + "add -A && " + git + "commit -qm start").c_str()), 0);
  ASSERT_EQ(std::system((git + "config diff.yakocfg.textconv \"yakocfg --export - --cfg\"").c_str()), 0);
  ASSERT_EQ(Yako({"--quiet", "--set", "public.room_c.allow_whisper=No", "--cfg", "YAKO.CFG"}, "", repo).code, 0);
  ASSERT_EQ(std::system((git + "diff >" + Shell((scratch / "diff").string())).c_str()), 0);
  const std::string diff = ReadText(scratch / "diff");
  EXPECT_NE(diff.find("-allow_whisper = Yes\n+allow_whisper = No\n"), std::string::npos) << diff;
  EXPECT_NE(diff.find("Public Room \"C\", line K: Allow whispering?"), std::string::npos) << diff;
  EXPECT_EQ(diff.find("Binary files"), std::string::npos) << diff;
}


// --- The manual -------------------------------------------------------------------------

TEST_F(CliTest, TheManualNamesEveryOptionAndItsExampleReads) {
  const std::string manual = ReadText(fs::path(YAKO_SOURCE_DIR) / "man" / "yakocfg.1");
  const std::string help = Yako({"--help"}).out;
  int options = 0;
  for (size_t at = help.find("\n  --"); at != std::string::npos; at = help.find("\n  --", at + 1), ++options) {
    const std::string name = help.substr(at + 5, help.find_first_of(" ,\n", at + 5) - at - 5);
    std::string escaped = "\\-\\-";
    for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(manual.find(escaped), std::string::npos) << "--" << name;
  }
  EXPECT_GE(options, 14);

  const size_t from = manual.find(".RS\n", manual.find("An example:"));
  std::string example = manual.substr(from + 4, manual.find(".RE\n", from) - from - 4);
  for (size_t at = example.find("\\-"); at != std::string::npos; at = example.find("\\-")) example.erase(at, 1);
  std::vector<std::string> errors;
  Bytes file = LengthenedFile({});
  ApplyAssignments(ReadTextForm(example, "example", errors), file, Beyond::kKept, errors);
  EXPECT_EQ(errors, Lines{});
  EXPECT_EQ(FirstDifference(file, With(LengthenedFile({}), "unused.0512", "04 00")), "") << example;
}

}  // namespace
}  // namespace yako::test
