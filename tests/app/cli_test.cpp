// The long options as scripts, cron and git run them: output, exit status
// and the file's bytes and time afterwards, with no terminal and no key.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/json.h"
#include "store/jsonform.h"
#include "platform/cp437.h"
#include "store/check.h"
#include "store/hostcfg.h"
#include "store/image.h"
#include "store/quoting.h"
#include "store/textform.h"
#include "store/values.h"
#include "tests/store/storefix.h"
#include "tests/support/freshstore.h"

namespace yako::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Takes the characters without a terminating zero, so it suits whole files of text; a path slot
// needs Slot, which adds the zero. Bytes of the upper half go through unchanged in their bit
// pattern.
Bytes Str(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Where the bytes the cases change lie in "YAKO.CFG", written out, so that
// an expected file is made without the editor's rules.
constexpr long kDebugSwitch = 523 + 5;
// 2048 + 192 + 20 gives byte 2260. The sum is spelled out so that an expected file does not depend
// on FindSetting: were the editor's table to move, these cases would fail instead of moving along
// with it.
constexpr long kRoomCWhisper = 2048 + 3 * 64 + 16 + 4;  // public record 3, its fifth colour
// The count takes two bytes, low byte first: four nodes are {4, 0}, and {0xFF, 0xFF} reads as -1.
constexpr long kNodeCount = 512;
// The five slots lie 46 bytes apart, so the last one ends at 184 + 46 = 230, where the key
// unused.0230 begins. That range's 282 bytes reach to 512, the node count.
constexpr long kProgramPath = 0, kLanguagePath = 46, kActionWordsPath = 92, kHelpPath = 138, kChatPath = 184;

// The file with these bytes put at `offset`.
Bytes Poked(Bytes file, long offset, const Bytes& bytes) {
  // The copy overwrites and never lengthens, so offset plus the number of bytes must stay within
  // the file. `file` is taken by value: the caller's bytes keep their state, and calls can be
  // nested to change several places.
  std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
  return file;
}
// A text slot's bytes: the text and its zero.
Bytes Slot(const std::string& text) { return Bytes(text.begin(), text.end() + 1); }

// Declared ahead of its definition because AFailedOutputIsAnError calls it before the streams
// section defines it.
ProgramRun Bash(const fs::path& cwd, const std::string& script);

class CliTest : public StoreTest {
 protected:
  // The base fixture is set up first, then the board is made. The board has no YAKO.CFG yet: a
  // case that needs one puts it there, and cases about a missing file rely on its absence.
  void SetUp() override {
    StoreTest::SetUp();
    // The 4 is the host's highest node. ImportBringsAMissingOrShortFileUpToDate expects it in a
    // newly made file, and CheckReportsAndEndsWithItsStatus sets 9 nodes against it, so a change
    // here changes both expectations.
    MakeBoard(board, 4);
  }

  // yakocfg in `cwd` (the board when empty) with these arguments, `input`
  // on standard input and its output in files; `limits` runs first in the
  // same shell (ulimit).
  ProgramRun Yako(const std::vector<std::string>& args, const std::string& input = "", const fs::path& cwd = {},
                  const std::string& limits = "") {
    // The run is given scratch, not the working directory, as the place for its files: several
    // cases list the board or an empty directory afterwards and would otherwise find the captured
    // output there.
    return RunYakoWith(cwd.empty() ? board : cwd, args, scratch.path, {.limits = limits, .wrapper = "", .input = input});
  }

  // Gives the path only. The file is there after PutCfg or after a run that creates it, and
  // several cases assert that a run did not create it.
  fs::path Cfg() const { return board / "DATA" / "YAKO.CFG"; }
  // The board's YAKO.CFG as messages name it: the host form and the file here.
  std::string CfgNamed() const { return "DATA\\YAKO.CFG (" + Cfg().string() + ")"; }
  // Puts YAKO.CFG in place with a time long past, so that a write shows.
  void PutCfg(const Bytes& bytes) {
    // The order matters: writing gives the file the present time, so the old time has to be set
    // after the bytes.
    WriteBytes(Cfg(), bytes);
    fs::last_write_time(Cfg(), kLongAgo);
  }
  // Checks two things, since a run that rewrote the same bytes would pass the first and fail only
  // on the time. It holds only when the time was set to kLongAgo beforehand, by PutCfg or by hand
  // after a run that saved.
  void ExpectUntouched(const Bytes& bytes) {
    EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), bytes), "");
    EXPECT_EQ(fs::last_write_time(Cfg()), kLongAgo);
  }

  // Some 400 days back, worked out once for each test object, so that PutCfg and ExpectUntouched
  // compare the very same value. Any write during the test gives a clearly later time.
  const fs::file_time_type kLongAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  TempDir dir;
  TempDir scratch;
  // Members are initialised in the order they are declared, so `dir` must stay above this one and
  // above `drive`: both read its path while the fixture is being built.
  fs::path board = dir / "board";
  EnvSetting drive{"DOSDRIVE_C", dir.path.string()};
  EnvSetting slbbs{"SLBBS", std::nullopt};
};

// --- Help, version and the command line --------------------------------------

TEST_F(CliTest, HelpAndVersionAnswerWithoutTouchingAFile) {
  // The runs start in a directory of their own that holds nothing, so the check for emptiness at
  // the end shows that neither help nor version left a file behind.
  fs::create_directory(dir / "empty");
  // Help is given after a mode on purpose: it wins over --export, which would otherwise have to
  // look for a board and fail in this directory.
  const ProgramRun help = Yako({"--export", "--help"}, "", dir / "empty");
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.err, "");
  // Each text is looked for behind a line break, so it must begin a line of the help; an option
  // only mentioned within another's explanation does not count.
  for (const char* line : {"  --export [FILE]", "  --import FILE...", "  --diff A B", "  --check", "  --get KEY",
                           "  --set KEY=VALUE...", "  --cfg PATH", "  --quiet", "  --backups N", "  --no-mouse",
                           "  --mono", "  --ascii", "  --version", "Exit codes:", "  --diff            0 the same",
                           "The options beside a mode may stand anywhere, also between the mode and its values."})
    EXPECT_NE(help.out.find(std::string("\n") + line), std::string::npos) << line;
  const ProgramRun version = Yako({"--version"}, "", dir / "empty");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "yakocfg 1.0.0 (configuration 2.1a, May 1995, text form 1)\n");
  EXPECT_EQ(Yako({"--version", "--bogus"}, "", dir / "empty").code, 2);  // an unknown option is never passed over
  EXPECT_TRUE(fs::is_empty(dir / "empty"));
}

// A wrong command line is refused before any work: exit status 2, nothing on standard output, and
// exactly one message with the hint behind it. No YAKO.CFG is put in place, so the last check also
// shows that no refused run created one.
TEST_F(CliTest, AWrongCommandLineEndsWithTwoAndTheUsageHint) {
  // The cases stand for different rules: an unknown option, two modes at once or one twice,
  // missing or surplus values, a value for an option without one, a number just past its range (10
  // where 0 to 9 is taken), and options that do not belong to the mode. {"--import", "--check"}
  // shows that an option is not taken for the file name that is wanted.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--export=x", "--import", "y"}, "--export and --import cannot be combined"},
      {{"--check", "--check"}, "--check is given twice"},
      {{"--import"}, "--import needs FILE..."},
      {{"--import", "--check"}, "--import needs FILE..."},
      {{"--diff", "a"}, "--diff needs A B"},
      {{"--set"}, "--set needs KEY=VALUE..."},
      {{"--check=1"}, "--check takes no \"=\""},
      {{"--backups=10", "-U"}, "--backups takes a number from 0 to 9"},
      {{"--backups", "x"}, "--backups takes a number from 0 to 9"},
      {{"--quiet", "--export"}, "--quiet goes with --import, --check, --set, --reset and --restore"},
      {{"--cfg", "X.CFG"}, "--cfg goes with --export, --import, --check, --get, --set, --reset, --list-backups and --restore"},
      {{"--diff", "a", "b", "--cfg", "c"},
       "--cfg goes with --export, --import, --check, --get, --set, --reset, --list-backups and --restore"},
      {{"--check", "extra"}, "--check does not take extra"},
      {{"--dry-run", "--export"}, "--dry-run goes with --import, --set, --reset and --restore"},
      {{"--json", "--list-backups"}, "--json goes with --export, --import, --diff, --check, --get, --set, --reset, --keys and --restore"},
      {{"-U", "--export"}, "-U cannot be combined with --export: run yakocfg -U on its own first"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    const ProgramRun r = Yako(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("yakocfg: ") + message + "\nTry yakocfg --help.\n");
  }
  // None of the runs above was given a file, so one standing here would mean that a refused
  // command line had still gone on to write.
  EXPECT_FALSE(fs::exists(Cfg()));
}

// The write path's --backups and the editor's terminal switches are options
// of the table; they leave -U as it was.
TEST_F(CliTest, OptionsOfTheEditorGoWithMinusU) {
  // --backups is given twice, once with "=" and once with its value apart, and both are taken; the
  // rule against giving something twice is tested for a mode, --check. The status 1 is what -U
  // ends with after it updated the file, not a failure.
  const ProgramRun r = Yako({"-U", "--backups=3", "--no-mouse", "--mono", "--ascii", "--backups", "0"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "Y.A.K.O. configuration updated\n\r");
  EXPECT_EQ(fs::file_size(Cfg()), 4096u);
}

// A mode that needs a board must end with 2 and name the places it looked in, in the host's form
// and as the path on this machine. The lambda runs five modes against one expected message, so
// their wording cannot drift apart.
TEST_F(CliTest, EveryModeSaysWhereCONFIGSL2WasLookedFor) {
  fs::create_directory(dir / "empty");
  fs::create_directory(dir / "NOWHERE");
  // An empty text is enough: --import then has a file it can read, and the only thing left to fail
  // is the search for the board.
  WriteBytes(dir / "empty" / "t.txt", Bytes());
  const std::vector<std::string> modes[] = {
      {"--export"}, {"--import", "t.txt"}, {"--check", "--quiet"}, {"--get", "switches.debug"},
      {"--set", "switches.debug=Yes"}};
  // Each mode given -DC:\NOWHERE ends with 2 and says only `err`.
  const auto each_mode_says = [&](const std::string& err) {
    // `args` is a copy, because push_back adds the -D option to it. By reference the second call
    // of the lambda would run with the option given twice.
    for (std::vector<std::string> args : modes) {
      SCOPED_TRACE(args[0]);
      args.push_back("-DC:\\NOWHERE");
      const ProgramRun r = Yako(args, "", dir / "empty");
      EXPECT_EQ(r.code, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, err);
    }
  };
  // NOWHERE exists at this point but holds no CONFIG.SL2, so both places are listed. Once the
  // directory is removed, the same command has to give the other message, about the directory
  // itself.
  each_mode_says("yakocfg: CONFIG.SL2 was not found; looked for C:\\NOWHERE\\CONFIG.SL2 (" +
                 (dir / "NOWHERE" / "CONFIG.SL2").string() + ") and CONFIG.SL2 (" +
                 (dir / "empty" / "CONFIG.SL2").string() + ")\n");
  // A -D directory that is not there is named, never passed over for another board.
  fs::remove(dir / "NOWHERE");
  each_mode_says("yakocfg: the -D directory C:\\NOWHERE (" + (dir / "NOWHERE").string() + ") does not exist\n");
  // Drive Q has no DOSDRIVE_Q, so its path cannot be turned into one on this machine. The message
  // then gives the reason in place of the local path.
  EnvSetting host("SLBBS", "Q:\\SL");
  EXPECT_EQ(Yako({"--check"}, "", dir / "empty").err,
            "yakocfg: CONFIG.SL2 was not found; looked for CONFIG.SL2 (" + (dir / "empty" / "CONFIG.SL2").string() +
                ") and Q:\\SL\\CONFIG.SL2 (its drive is not mapped: DOSDRIVE_Q is not set)\n");
  EXPECT_EQ(fs::directory_iterator(dir / "empty")->path().filename(), "t.txt");
}

// --- Export, import, set, get ----------------------------------------------------

TEST_F(CliTest, ExportReadsTheFileWithoutChangingIt) {
  // Exporting with no YAKO.CFG is no error: the text shows default values with a note saying so,
  // and the file is still not created. --get differs here, as it ends with 2 when the file is
  // missing.
  const ProgramRun missing = Yako({"--export"});
  EXPECT_EQ(missing.code, 0);
  EXPECT_EQ(missing.out, ExportText(Lengthened({}), {"YAKO.CFG does not exist yet: these are the values the "
                                                          "editor gives a new one"}));
  EXPECT_FALSE(fs::exists(Cfg()));

  // 700 bytes end in the middle of the settings. The export shows them as lengthened to 4096, says
  // so in a note, and must leave the short file as it is, which ExpectUntouched checks by bytes
  // and time.
  PutCfg(Pattern(700));
  const ProgramRun shorter = Yako({"--export", "-"});
  EXPECT_EQ(shorter.code, 0);
  EXPECT_EQ(shorter.out, ExportText(Lengthened(Pattern(700)),
                                    {"YAKO.CFG is 700 bytes long: shown as the editor brings it up to 4096 bytes"}));
  ExpectUntouched(Pattern(700));

  const ProgramRun tofile = Yako({"--export", "out.txt"});
  EXPECT_EQ(tofile.code, 0);
  EXPECT_EQ(tofile.out, "");
  // The text in the file must equal what "-" printed before, so notes and layout do not depend on
  // where the text goes.
  EXPECT_EQ(ReadText(board / "out.txt"), shorter.out);
  EXPECT_EQ(Yako({"--export", "NODIR/out.txt"}).code, 2);
  // The small letters are the point: the name is matched to DATA/YAKO.CFG regardless of case, so
  // the refusal has to take effect for a spelling that does not exist as such on this machine.
  const ProgramRun over = Yako({"--export", "data/yako.cfg"});
  EXPECT_EQ(over.code, 2);
  EXPECT_EQ(over.err, "yakocfg: the text is not written over " + CfgNamed() + " itself\n");
  ExpectUntouched(Pattern(700));
}

// Whatever the spelling, the export never writes over YAKO.CFG or one of its
// backups (the same file by device and inode), and a failed export leaves
// no half text: the text goes through a file of its own renamed over FILE.
TEST_F(CliTest, ExportNeverWritesOverTheFileOrItsBackupsAndNeverHalfway) {
  PutCfg(Lengthened({}));
  // The backup gets 300 bytes of a pattern, unlike the configuration, so a text written over it,
  // or a mix-up of the two, shows in the comparison below.
  WriteBytes(board / "DATA" / "YAKO.BK2", Pattern(300));
  // A symbolic link's target is read from the directory the link lies in, here the board, so the
  // relative DATA/YAKO.CFG leads to the real file. The hard link has no target at all: only device
  // and inode tell that it is the backup.
  fs::create_symlink("DATA/YAKO.CFG", board / "link.txt");
  fs::create_hard_link(board / "DATA" / "YAKO.BK2", board / "hard.txt");
  for (const std::string& spelling : std::vector<std::string>{"./DATA/YAKO.CFG", (board / "DATA" / "YAKO.CFG").string(), "DATA//YAKO.CFG",
                                       "link.txt", "hard.txt", "DATA/../DATA/YAKO.BK2"}) {
    SCOPED_TRACE(spelling);
    const ProgramRun r = Yako({"--export", spelling});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("the text is not written over"), std::string::npos) << r.err;
  }
  ExpectUntouched(Lengthened({}));
  EXPECT_EQ(ReadBytes(board / "DATA" / "YAKO.BK2"), Pattern(300));

  WriteBytes(board / "old.txt", Str("the old text\n"));
  // 0640 is set so that the check after the export means something: the text arrives through a new
  // file renamed over the old one, and the old permissions must be carried over to it.
  fs::permissions(board / "old.txt", fs::perms(0640));
  const ProgramRun ok = Yako({"--export", "old.txt"});
  EXPECT_EQ(ok.code, 0);
  EXPECT_EQ(ReadText(board / "old.txt"), ExportText(Lengthened({}), {}));
  EXPECT_EQ(fs::status(board / "old.txt").permissions(), fs::perms(0640));
  WriteBytes(board / "old.txt", Str("the old text\n"));
  // The limit lets the process write only one block to a file, less than an export needs, so the
  // write breaks off midway. The old text must then still be whole, which it would not be if FILE
  // were opened and emptied first.
  const ProgramRun failed = Yako({"--export", "old.txt"}, "", {}, "ulimit -f 1; ");
  EXPECT_EQ(failed.code, 2);
  EXPECT_EQ(ReadText(board / "old.txt"), "the old text\n");
  // rfind with position 0 tests the beginning of the name only. Working files begin with YK, and
  // neither the good export nor the failed one may leave such a file on the board.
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
  // 2 to the power of 32 plus 1000 is 4294968296. Held in 32 bits that size would come out as 1000
  // and look like a short file to be lengthened, so this case also proves that the size is handled
  // in full width.
  fs::resize_file(Cfg(), (1ull << 32) + 1000);  // sparse
  // Changing the size gave the file the present time, so the old time PutCfg set has to be put
  // back before the runs.
  fs::last_write_time(Cfg(), kLongAgo);
  for (const std::vector<std::string>& mode : std::vector<std::vector<std::string>>{
           {"-U"}, {"--get", "paths.program"}, {"--set", "paths.chat=X"}, {"--export"}, {"--check"},
           {"--import", "-"}}) {
    SCOPED_TRACE(mode[0]);
    // The text on standard input matters only to "--import -"; it is a valid one, so the size of
    // YAKO.CFG is the only reason to refuse. The message is then sought in both streams together,
    // as the modes need not agree on which one they use.
    const ProgramRun r = Yako(mode, "[switches]\ndebug = Yes\n", {}, kMemoryLimit);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE((r.out + r.err).find("it is 4294968296 bytes long, and a YAKO.CFG of more than 1048576 bytes is not read"),
              std::string::npos)
        << r.out + r.err;
  }
  EXPECT_EQ(fs::file_size(Cfg()), (1ull << 32) + 1000);
  EXPECT_EQ(fs::last_write_time(Cfg()), kLongAgo);
  // --diff reads its sides as streams: one just over the limit, from a file or a pipe.
  WriteBytes(board / "BIG.CFG", Bytes((1 << 20) + 1, 0));
  // Both cases are one byte over: 1048576 + 1 = 1048577. diff[1] is the first side, and it is the
  // one the message must name, be it a file or "-".
  for (const std::vector<std::string>& diff : std::vector<std::vector<std::string>>{
           {"--diff", "BIG.CFG", "BIG.CFG"}, {"--diff", "-", "BIG.CFG"}}) {
    SCOPED_TRACE(diff[1]);
    // The input is 1048576 letters and one zero byte. The zero matters: it makes --diff take the
    // stream for a YAKO.CFG, with the limit of 1048576 bytes, and not for a text, whose limit is
    // higher.
    const ProgramRun r = Yako(diff, std::string(1 << 20, 'x') + std::string(1, '\0'));
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "yakocfg: cannot read " + diff[1] +
                         ": it is 1048577 bytes long, and a YAKO.CFG of more than 1048576 bytes is not read\n");
  }
  for (const auto& e : fs::directory_iterator(board / "DATA"))
    EXPECT_EQ(e.path().filename().string().rfind("YAKO.BK", 0), std::string::npos) << e.path();
}

// The first import changes two settings and must write, report and keep a backup. The second gives
// a value the file holds already, in small letters, and must not write at all.
TEST_F(CliTest, ImportWritesOnlyWhenABytesChangesAndSaysWhat) {
  const Bytes start = Lengthened({});
  PutCfg(start);
  // 13 is the number of Lt Magenta, counting the sixteen colours from Black as 0. The report must
  // show the word although the text gave the number.
  WriteBytes(board / "t.txt", Str("[switches]\ndebug = Yes\n[colors.room_c]\nwhisper = 13\n"));
  const ProgramRun r = Yako({"--import", "t.txt"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "YAKO.CFG saved: 2 settings changed, previous version kept as YAKO.BK1\n"
            "switches.debug: No -> Yes\ncolors.room_c.whisper: Lt Gray -> Lt Magenta\n");
  // The expected file is the old one with exactly two bytes changed, at 528 and 2260. A comparison
  // of the whole file shows that no other byte moved.
  const Bytes after = Poked(Poked(start, kDebugSwitch, {1}), kRoomCWhisper, {13});
  EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), after), "");

  // The import above saved the file and so gave it a new time; without this line ExpectUntouched
  // would fail even if the second import wrote nothing.
  fs::last_write_time(Cfg(), kLongAgo);
  const ProgramRun again = Yako({"--import", "-"}, "[switches]\ndebug = yes\n");
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(again.out, "YAKO.CFG unchanged\n");
  ExpectUntouched(after);
}

TEST_F(CliTest, ImportBringsAMissingOrShortFileUpToDate) {
  // With no file in place the import first makes a new one and then applies the text, so the
  // message says "created", names no backup, and still lists the change against the defaults.
  const ProgramRun created = Yako({"--import", "-"}, "[switches]\ndebug = Yes\n");
  EXPECT_EQ(created.code, 0);
  EXPECT_EQ(created.out, "YAKO.CFG created with the default settings\nswitches.debug: No -> Yes\n");
  // Made new as the editor makes it: every path ".\\" and the board's 4 nodes.
  Bytes made = Lengthened({});
  // Slot gives three bytes, the dot, the backslash and the zero, for each of the five paths.
  // Lengthened({}) alone has empty paths and a node count of 0, which is why both have to be poked
  // in here.
  for (long slot : {kProgramPath, kLanguagePath, kActionWordsPath, kHelpPath, kChatPath})
    made = Poked(made, slot, Slot(".\\"));
  made = Poked(made, kNodeCount, {4, 0});
  EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), Poked(made, kDebugSwitch, {1})), "");

  PutCfg(Pattern(700));
  // The text is empty, yet the file is written: bringing it up to 4096 bytes is a change in
  // itself. With a file of full length the same command writes nothing.
  const ProgramRun lengthened = Yako({"--import", "-"}, "");
  EXPECT_EQ(lengthened.code, 0);
  EXPECT_EQ(lengthened.out, "YAKO.CFG lengthened from 700 to 4096 bytes, previous version kept as YAKO.BK1\n");
  EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), Lengthened(Pattern(700))), "");
}

TEST_F(CliTest, ImportWithErrorsWritesNothing) {
  // The file is 5000 bytes long and full of a pattern, so any attempt to tidy it up during a
  // refused import would show.
  const Bytes start = Lengthened(Pattern(5000));
  PutCfg(start);
  WriteBytes(board / "t.txt", Str("[switches]\ndebug = Yes\nyako_lite = perhaps\n[nowhere]\n"));
  const ProgramRun r = Yako({"--import", "t.txt"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "t.txt:4: unknown section [nowhere]\n"
            "t.txt:3: switches.yako_lite: perhaps is not one of No, Yes (or 0 to 1)\n"
            "yakocfg: nothing was written to " + CfgNamed() + "\n");
  ExpectUntouched(start);
  EXPECT_EQ(Yako({"--import", "nothere.txt"}).err, "yakocfg: cannot read nothere.txt: No such file or directory\n");
}

// What a user typed or a file holds comes back in a message with its control
// bytes as \xNN: an error never moves the cursor or recolours the terminal.
TEST_F(CliTest, AnErrorNeverSendsAControlByte) {
  PutCfg(Lengthened({}));
  // `shown` is a part of the message, not the whole of it: only the place where the control bytes
  // come out is compared, so the wording around it may differ from mode to mode.
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string shown;  // how the control bytes come out
  };
  // In the first case two backslashes stand before x1b: one is the path's own, the other begins
  // the escape. In the second the key comes back in small letters where it is called unknown,
  // hence 2J as typed and 2j in the reason.
  const Case cases[] = {
      {{"--set", "paths.chat=C:\\\x1b[31m\tX"}, "", "--set paths.chat=C:\\\\x1b[31m\\x09X: "},
      {{"--set", "switches.\x1b[2J=Yes"}, "", "--set switches.\\x1b[2J=Yes: unknown key switches.\\x1b[2j"},
      {{"--import", "-"}, "[switches]\n\x1b]0;owned\x07 = Yes\n", "unknown key switches.\\x1b]0;owned\\x07"},
      {{"--import", "no\x1b[1mfile"}, "", "cannot read no\\x1b[1mfile: "},
      {{"--get", "a\x7f\x1b"}, "", "unknown key a\\x7f\\x1b "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const ProgramRun r = Yako(c.args, c.input);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
    // A char may be signed, so bytes of the upper half can be negative; b >= 0 keeps them from
    // being counted as control bytes. The newline is let through because it ends the messages, and
    // 127 is tested apart as it lies above the printable range.
    EXPECT_EQ(std::count_if(r.err.begin(), r.err.end(), [](char b) { return (b >= 0 && b < 32 && b != '\n') || b == 127; }),
              0)
        << r.err;
  }
}

TEST_F(CliTest, SetAndGetWorkOnSingleSettings) {
  const Bytes start = Lengthened({});
  PutCfg(start);
  // The first assignment is good and the second is not. The untouched file shows that the
  // assignments of one command are taken together or not at all.
  const ProgramRun bad = Yako({"--set", "switches.debug=yes", "switches.yako_lite=maybe"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_EQ(bad.err,
            "--set switches.yako_lite=maybe: switches.yako_lite: maybe is not one of No, Yes (or 0 to 1)\n"
            "yakocfg: nothing was written to " + CfgNamed() + "\n");
  ExpectUntouched(start);

  // Letters run from A to X, so z and y are out of range and the command fails. The next one gives
  // "cab", which is kept as a set and so comes back as ABC.
  const ProgramRun set = Yako({"--set", "switches.debug=yes", "security.page_sysop.required_attr=zyx"});
  EXPECT_EQ(set.code, 1);
  const ProgramRun quiet = Yako({"--quiet", "--set=switches.debug=yes", "security.page_sysop.required_attr=cab"});
  EXPECT_EQ(quiet.code, 0);
  EXPECT_EQ(quiet.out, "");
  // The second key is in capitals, so the case of a key does not matter. An empty path prints as
  // two quotes, so that it is not mistaken for a missing line, and 00*282 means 282 zero bytes,
  // from 230 up to the node count at 512.
  const std::pair<const char*, const char*> values[] = {
      {"switches.debug", "Yes\n"}, {"SECURITY.PAGE_SYSOP.REQUIRED_ATTR", "ABC\n"}, {"paths.chat", "\"\"\n"},
      {"board.total_nodes", "0\n"}, {"unused.0230", "00*282\n"}};
  for (const auto& [key, value] : values) {
    const ProgramRun get = Yako({"--get", key});
    EXPECT_EQ(get.code, 0) << key;
    EXPECT_EQ(get.out, value) << key;
  }
  const ProgramRun unknown = Yako({"--get", "switches.nothing"});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_EQ(unknown.err, "yakocfg: unknown key switches.nothing (yakocfg --keys lists them all)\n");
}

TEST_F(CliTest, AnExportImportedBackChangesNothing) {
  // 1 is how -U ends after it updated the file. It is asserted because the loop reads that file
  // before its first pass.
  ASSERT_EQ(Yako({"-U"}).code, 1);  // the demo board as -U leaves it
  // Three kinds of file: one the editor made, a damaged one of 5000 bytes, and a pattern of 4500
  // bytes. The damaged values have to go out in their exact form, or the import would find
  // differences and save.
  for (const Bytes& file : {ReadBytes(Cfg()), Lengthened(Pattern(5000)), Pattern(4500)}) {
    PutCfg(file);
    ASSERT_EQ(Yako({"--export", "board.txt"}).code, 0);
    const ProgramRun r = Yako({"--import", "board.txt"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out + r.err, "YAKO.CFG unchanged\n");
    ExpectUntouched(file);
  }
}

// --cfg makes the tools work on a file where no CONFIG.SL2 exists, as in a repository. The case
// goes through reading, writing, checking and the refusal of a file that is no YAKO.CFG.
TEST_F(CliTest, CfgNamesTheFileWithoutABoard) {
  fs::create_directories(dir / "repo");
  const Bytes file = Poked(Lengthened({}), kDebugSwitch, {1});
  WriteBytes(dir / "repo" / "YAKO.CFG", file);
  const fs::path cwd = dir / "repo";
  // The option gives the name in small letters while the file has capitals, so names are matched
  // regardless of case for --cfg too.
  EXPECT_EQ(Yako({"--get", "switches.debug", "--cfg", "yako.cfg"}, "", cwd).out, "Yes\n");
  EXPECT_EQ(Yako({"--export", "-", "--cfg", (cwd / "YAKO.CFG").string()}, "", cwd).out, ExportText(file, {}));
  EXPECT_EQ(Yako({"--set", "switches.debug=No", "--cfg=YAKO.CFG"}, "", cwd).out,
            "YAKO.CFG saved: 1 setting changed, previous version kept as YAKO.BK1\nswitches.debug: Yes -> No\n");
  EXPECT_EQ(Yako({"--check", "--quiet", "--cfg", "YAKO.CFG"}, "", cwd).code, 1);  // the paths are not there
  ASSERT_EQ(Yako({"--export", "board.txt", "--cfg", "YAKO.CFG"}, "", cwd).code, 0);
  // board.txt is a text the export made, given by mistake where the binary file belongs. It is
  // recognised and left alone; a save would have put 4096 or more binary bytes over the text.
  const ProgramRun text = Yako({"--set", "switches.debug=Yes", "--cfg", "board.txt"}, "", cwd);
  EXPECT_EQ(text.code, 2);
  EXPECT_EQ(text.err, "yakocfg: board.txt (" + (cwd / "board.txt").string() +
                          ") holds the text form, not the binary YAKO.CFG (--import reads the text)\n"
                          "YAKO.CFG not saved: it holds the text form; the file is left as it was\n");
  // The debug switch is 0 here because the --set further up turned it to No before the text was
  // exported.
  EXPECT_EQ(ReadBytes(cwd / "board.txt"), Str(ExportText(Poked(file, kDebugSwitch, {0}), {})));
  EXPECT_FALSE(fs::exists(cwd / "CONFIG.SL2"));
}

// --- Diff and check -------------------------------------------------------------------

TEST_F(CliTest, DiffComparesFilesAndTextsInAnyMix) {
  // The two files differ in the debug switch at 528 and the node count at 512. Their texts come
  // from ExportText, so each pairing of file and text should give the same two lines.
  const Bytes a = Lengthened({});
  const Bytes b = Poked(Poked(a, kDebugSwitch, {1}), kNodeCount, {4, 0});
  WriteBytes(dir / "a.cfg", a);
  WriteBytes(dir / "b.cfg", b);
  WriteBytes(dir / "a.txt", Str(ExportText(a, {})));
  WriteBytes(dir / "b.txt", Str(ExportText(b, {})));
  WriteBytes(dir / "part.txt", Str("[switches]\nyako_lite = Yes\n"));
  WriteBytes(dir / "bad.txt", Str("[switches]\nyako_lite = Perhaps\n"));
  const std::string changed = "switches.debug: No -> Yes\nboard.total_nodes: 0 -> 4\n";
  struct Case {
    const char* a;
    const char* b;
    std::string out;
    int code;
  };
  // part.txt gives only yako_lite, and only that is reported: b.cfg's debug switch and node count
  // are not named by the text and so are no differences. Status 0 means the same, 1 means
  // differences, and 2 means a side that could not be read, a text with an error included.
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
    const ProgramRun r = Yako({"--diff", c.a, c.b}, "", dir.path);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.code, c.code);
  }
  EXPECT_EQ(Yako({"--diff", "a.cfg", "nofile"}, "", dir.path).err,
            "yakocfg: cannot read nofile: No such file or directory\n");
  EXPECT_EQ(Yako({"--diff", "bad.txt", "a.cfg"}, "", dir.path).err,
            "bad.txt:2: switches.yako_lite: Perhaps is not one of No, Yes (or 0 to 1)\n");
}

TEST_F(CliTest, CheckReportsAndEndsWithItsStatus) {
  // No YAKO.CFG has been put in place yet, and that is trouble, 2, not a finding, 1.
  EXPECT_EQ(Yako({"--check"}).code, 2);  // no YAKO.CFG
  fs::create_directories(dir / "board" / "chat");
  fs::create_directories(dir / "board" / "words");
  WriteBytes(dir / "board" / "words" / "Yakoact.Sys", Str("x"));
  // "Clean" takes more than default values: the five paths must lead to directories that exist.
  // The later cases each spoil one thing in this file, so their output can be compared as a single
  // line.
  Bytes clean = Lengthened({});
  for (long slot : {kProgramPath, kLanguagePath, kHelpPath, kChatPath})
    clean = Poked(clean, slot, Slot("C:\\BOARD\\CHAT\\"));
  clean = Poked(clean, kActionWordsPath, Slot("C:\\BOARD\\WORDS\\"));
  PutCfg(clean);
  EXPECT_EQ(Yako({"--check"}).out, CfgNamed() + ": nothing found\n");
  const ProgramRun quiet = Yako({"--check", "--quiet"});
  EXPECT_EQ(quiet.code, 0);
  EXPECT_EQ(quiet.out + quiet.err, "");

  // Only the chat path is changed. --quiet drops the "nothing found" line, as the run before
  // showed, but still prints findings.
  PutCfg(Poked(clean, kChatPath, Slot("C:\\BOARD\\GONE\\")));
  const ProgramRun found = Yako({"--check", "--quiet"});
  EXPECT_EQ(found.code, 1);
  EXPECT_EQ(found.out, "paths.chat: the directory C:\\BOARD\\GONE\\ does not exist\n");

  // The board's CONFIG.SL2 named as every message names it: the host form and the file here.
  PutCfg(Poked(clean, kNodeCount, {9, 0}));
  // The board was made with 4 nodes, so 9 is over its highest. The message compares the stored
  // count with CONFIG.SL2 and names that file, as the fault could lie on either side.
  EXPECT_EQ(Yako({"--check", "--quiet"}).out, "board.total_nodes: 9 nodes, more than the host's highest node 4 in CONFIG.SL2 (" +
                                                  (board / "CONFIG.SL2").string() + ")\n");

  PutCfg(Pattern(700));
  const ProgramRun shorter = Yako({"--check"});
  EXPECT_EQ(shorter.code, 1);
  // Only the beginning is compared, since a file of pattern bytes brings further findings after
  // the one about its length. The advice names -U here because the file is the board's own.
  EXPECT_EQ(shorter.out.rfind(CfgNamed() + ": 700 bytes, shorter than 4096 (yakocfg -U brings it up to date)\n", 0),
            0u);
  ExpectUntouched(Pattern(700));
}

// --- git ------------------------------------------------------------------------------

// The README's textconv lines make git diff show YAKO.CFG as its settings.
TEST_F(CliTest, GitDiffShowsTheChangedSettingsThroughTextconv) {
  // The case needs a git on the machine and is skipped, not failed, where there is none.
  if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no git";
  const fs::path repo = dir / "repo";
  fs::create_directories(repo);
  WriteBytes(repo / "YAKO.CFG", Lengthened({}));
  WriteBytes(repo / ".gitattributes", Str("YAKO.CFG diff=yakocfg\n"));
  // The build directory is put at the front of PATH so that git can start yakocfg by its bare
  // name. HOME and GIT_CONFIG_NOSYSTEM keep the configuration of the user and the machine out, and
  // the name and address are given because a commit is refused without them.
  const std::string git = "cd " + ShellQuoted(repo.string()) + " && PATH=" + ShellQuoted(YAKO_BUILD_DIR) +
                          ":\"$PATH\" HOME=" + ShellQuoted(dir.path.string()) +
                          " GIT_CONFIG_NOSYSTEM=1 git -c user.name=t -c user.email=t@t -c init.defaultBranch=main ";
  ASSERT_EQ(std::system((git + "init -q && " + git + "add -A && " + git + "commit -qm start").c_str()), 0);
  // git adds the name of the file to be converted at the end of this command, so --cfg has to
  // stand last to take it as its value.
  ASSERT_EQ(std::system((git + "config diff.yakocfg.textconv \"yakocfg --export - --cfg\"").c_str()), 0);
  // The change is made after the commit and is not added, so a plain git diff shows it as the
  // working file against the stored one.
  ASSERT_EQ(Yako({"--quiet", "--set", "public.room_c.allow_whisper=No", "--cfg", "YAKO.CFG"}, "", repo).code, 0);
  // The output goes to the scratch directory, so that it does not become a new file in the
  // repository under test.
  ASSERT_EQ(std::system((git + "diff >" + ShellQuoted((scratch / "diff").string())).c_str()), 0);
  const std::string diff = ReadText(scratch / "diff");
  EXPECT_NE(diff.find("-allow_whisper = Yes\n+allow_whisper = No\n"), std::string::npos) << diff;
  EXPECT_NE(diff.find("Public Room \"C\", line K: Allow whispering?"), std::string::npos) << diff;
  EXPECT_EQ(diff.find("Binary files"), std::string::npos) << diff;
}


// --- Answers a script can trust ---------------------------------------------------------

// The empty text changes nothing, on --diff as on --import; standard input is
// one side only; a document that is no text is one line, and a long list of
// errors is cut at 20.
TEST_F(CliTest, DiffAndImportGiveTheAnswersOfTheirRules) {
  // Pattern bytes and the debug switch set to 1, so the file is far from the defaults. An empty
  // text that was taken for "all defaults" would then show up as many differences.
  const Bytes start = Poked(Lengthened(Pattern(700)), kDebugSwitch, {1});
  PutCfg(start);
  WriteBytes(board / "copy.cfg", start);
  std::string many;
  for (int i = 0; i < 25; ++i) many += "[nowhere" + std::to_string(i) + "]\n";
  WriteBytes(board / "many.txt", Str(many));
  WriteBytes(board / "words.txt", Str("; a comment\nthis is a letter\nnot = a text\n"));
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out, err;
  };
  const std::string nothing = "yakocfg: nothing was written to " + CfgNamed() + "\n";
  // An empty text names no setting and so agrees with any file, on either side of --diff. copy.cfg
  // is caught by its zero bytes, words.txt by its first line after the comment, which is neither a
  // section nor a key with a value.
  const Case cases[] = {
      {{"--diff", "DATA/YAKO.CFG", "/dev/null"}, 0, "", ""},
      {{"--diff", "/dev/null", "DATA/YAKO.CFG"}, 0, "", ""},
      {{"--diff", "-", "-"}, 2, "", "yakocfg: --diff - -: standard input is read once, for one side only\n"},
      {{"--import", "copy.cfg"}, 1, "",
       "copy.cfg: it holds zero bytes: a binary file (a YAKO.CFG?), not a text (--diff compares one)\n" + nothing},
      {{"--import", "words.txt"}, 1, "",
       "words.txt: it is neither the text form nor its JSON (its first line of content is no [section] nor "
       "\"key = value\" line)\n" + nothing},
      {{"--import", "/dev/null"}, 0, "YAKO.CFG unchanged\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const ProgramRun r = Yako(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  const ProgramRun cut = Yako({"--import", "many.txt"});
  EXPECT_EQ(cut.code, 1);
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "many.txt:" + std::to_string(i + 1) + ": unknown section [nowhere" + std::to_string(i) + "]\n";
  EXPECT_EQ(cut.err, twenty + "and 5 more\n" + nothing);
  ExpectUntouched(start);
}

// The texts of --import are layers: a later one's value wins, a key twice in one stays an error.
TEST_F(CliTest, ImportAppliesItsTextsInOrder) {
  PutCfg(Lengthened({}));
  WriteBytes(board / "a.txt", Str("[switches]\ndebug = Yes\nyako_lite = Yes\n"));
  WriteBytes(board / "b.txt", Str("[switches]\ndebug = No\n"));
  WriteBytes(board / "twice.txt", Str("[switches]\ndebug = No\ndebug = Yes\n"));
  // debug becomes Yes in a.txt and No again in b.txt, which is what the file holds. Only the end
  // result is compared with the file, so debug is not reported and two changes remain, the last of
  // them from standard input.
  const ProgramRun r = Yako({"--import", "a.txt", "b.txt", "-"}, "[colors.room_c]\nwhisper = 13\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "YAKO.CFG saved: 2 settings changed, previous version kept as YAKO.BK1\n"
            "switches.yako_lite: No -> Yes\ncolors.room_c.whisper: Lt Gray -> Lt Magenta\n");
  // The layers allow a key in several texts, but twice.txt gives it twice by itself. The error
  // names both lines, and nothing is taken from a.txt either.
  const ProgramRun twice = Yako({"--import", "a.txt", "twice.txt"});
  EXPECT_EQ(twice.code, 1);
  EXPECT_EQ(twice.err, "twice.txt:3: switches.debug is given twice (first at twice.txt:2)\nyakocfg: nothing was written to " +
                           CfgNamed() + "\n");
}

// A colour is any of its sixteen names, grey or gray, or its number; an error names them all.
TEST_F(CliTest, AColourIsAnyOfItsNames) {
  PutCfg(Lengthened({}));
  // Either spelling is accepted and "Gray" is always what comes back. The second entry gives the
  // colour already stored, so its --set writes nothing and must still end with 0.
  const std::pair<const char*, const char*> given[] = {
      {"lt grey", "Lt Gray"}, {"LT GRAY", "Lt Gray"}, {"Dk Grey", "Dk Gray"}, {"15", "White"}, {"lt magenta", "Lt Magenta"}};
  for (const auto& [value, stored] : given) {
    SCOPED_TRACE(value);
    ASSERT_EQ(Yako({"--quiet", "--set", std::string("colors.room_a.border=") + value}).code, 0);
    EXPECT_EQ(Yako({"--get", "colors.room_a.border"}).out, std::string(stored) + "\n");
  }
  // "grey" alone is refused, since both Lt Gray and Dk Gray exist and the name has to be given in
  // full.
  const ProgramRun bad = Yako({"--set", "colors.room_a.border=grey"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("grey is not one of Black, Blue, Green, Cyan, Red, Magenta, Brown, Lt Gray, Dk Gray, Lt Blue, "
                         "Lt Green, Lt Cyan, Lt Red, Lt Magenta, Yellow, White (or 0 to 15)"),
            std::string::npos)
      << bad.err;
}

TEST_F(CliTest, TroubleIsNeverReportedAsSuccess) {
  PutCfg(Lengthened({}));
  // A directory has the name of a backup, so the list cannot be complete. --list-backups must say
  // so and end with 2 instead of leaving the entry out silently.
  fs::create_directory(board / "DATA" / "YAKO.BK7");
  const ProgramRun listed = Yako({"--list-backups"});
  EXPECT_EQ(listed.code, 2);
  EXPECT_NE(listed.err.find("YAKO.BK7"), std::string::npos) << listed.err;
  // The advice fits the command line: -U refuses --cfg.
  WriteBytes(board / "z100.cfg", Pattern(100));
  const ProgramRun checked = Yako({"--cfg", "z100.cfg", "--check"});
  EXPECT_NE(checked.out.find("100 bytes, shorter than 4096 (yakocfg --cfg z100.cfg --import /dev/null brings it up to date)"),
            std::string::npos)
      << checked.out;
  // The advice printed above is carried out word for word, with --quiet added, and the size check
  // shows that it does what it promises.
  ASSERT_EQ(Yako({"--cfg", "z100.cfg", "--quiet", "--import", "/dev/null"}).code, 0);
  EXPECT_EQ(fs::file_size(board / "z100.cfg"), 4096u);
}

// A relative data path is taken from the current directory, as the host
// takes it; run from elsewhere, every text mode says where it looked, once.
TEST_F(CliTest, ARelativeDataPathFromAnotherDirectoryIsNamed) {
  PutCfg(Lengthened({}));
  fs::create_directories(dir / "elsewhere");
  // The data path is relative, so from another directory it leads to elsewhere/DATA and not to the
  // board named with -D. The notice gives both places.
  const std::string notice = "yakocfg: DATA\\ is relative: YAKO.CFG is " + (dir / "elsewhere" / "DATA" / "YAKO.CFG").string() +
                             ", not under " + board.string() + "\n";
  const ProgramRun from_elsewhere = Yako({"--export", "-D" + board.string()}, "", dir / "elsewhere");
  EXPECT_EQ(from_elsewhere.code, 0);
  EXPECT_EQ(from_elsewhere.err.substr(0, notice.size()), notice);
  // The search starts at 1, past the beginning of the notice just compared, so it can only find a
  // second copy.
  EXPECT_EQ(from_elsewhere.err.find(notice, 1), std::string::npos);  // once
  // A notice, not the reason a mode stopped.
  const ProgramRun failed = Yako({"--json", "--restore", "5", "-D" + board.string()}, "", dir / "elsewhere");
  EXPECT_EQ(failed.code, 2);
  const std::string reason = nlohmann::json::parse(failed.out)["reason"];
  EXPECT_NE(reason.find("YAKO.BK5"), std::string::npos) << reason;
  EXPECT_EQ(reason.find("is relative"), std::string::npos) << reason;
  // The same option, but run from the board's own directory: the relative path now leads to the
  // right place, so nothing may be said.
  const ProgramRun at_home = Yako({"--get", "switches.debug", "-D" + board.string()});
  EXPECT_EQ(at_home.err, "");
  EXPECT_EQ(at_home.out, "No\n");
}

// A script run by bash with its standard output a pipe whose reading end is
// closed before the script starts: no process may read it, whatever the
// speed or the order in which processes run. The output says nothing: the
// exit code and standard error.
ProgramRun IntoClosedPipe(const fs::path& cwd, const std::string& script) {
  // The pipe is made here rather than by the shell, so that its reading end can be closed for
  // certain before a process writes. With "| true" in a script, the outcome would depend on which
  // process came first.
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {-1, "", "no pipe"};
  // Closed before the fork, so the child has no copy of the reading end either. One copy left open
  // anywhere would let the writes succeed.
  close(pipe_ends[0]);
  const fs::path err = cwd / "bash.err";
  const pid_t child = fork();
  if (child == 0) {
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The error file is opened before chdir, so its path is taken from where the test runs. 127
    // marks a child that could not be prepared, as a shell does for a command it cannot find.
    if (err_fd < 0 || dup2(pipe_ends[1], 1) < 0 || dup2(err_fd, 2) < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    setenv("Y", YAKO_BUILD_DIR "/yakocfg", 1);
    // Returns only when bash could not be started. The child then leaves with _exit, so that it
    // neither runs the test program's exit handlers nor writes out its buffered output a second
    // time.
    execlp("bash", "bash", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_ends[1]);
  int status = 0;
  // Negative means that fork itself failed, and then there is nobody to wait for. For a child
  // ended by a signal the line below gives -1, which no case expects.
  if (child < 0 || waitpid(child, &status, 0) != child) return {-1, "", "no child"};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", ReadText(err)};
}

// Every text mode's output is checked: a full device or a closed pipe is
// trouble, named, and an export into a file leaves the old file whole.
TEST_F(CliTest, AFailedOutputIsAnError) {
  PutCfg(Lengthened({}));
  // The modes with long, short and structured output are all run, as a short output may fail only
  // when it is flushed at the end. In both set-ups the modes must end with 2 and name the cause.
  const std::vector<std::string> modes[] = {{"--export"}, {"--export", "--json"}, {"--get", "switches.debug"},
                                            {"--get", "switches", "--json"}, {"--keys"}, {"--help"},
                                            {"--check"}, {"--set", "switches.debug=Yes"}, {"--version"}};
  for (const std::vector<std::string>& args : modes) {
    std::string line;
    for (const std::string& a : args) line.append(" ").append(ShellQuoted(a));
    SCOPED_TRACE(line);
    // The redirection stands within the script and so takes the place of the one Bash sets up
    // around it. /dev/full accepts being opened and fails each write for lack of space.
    const ProgramRun full = Bash(board, "$Y" + line + " >/dev/full");
    EXPECT_EQ(full.code, 2);
    EXPECT_EQ(full.err, "yakocfg: cannot write standard output: No space left on device\n");
    // A closed pipe normally ends a writer by a signal, without a word. The expected status and
    // message mean that the program has to see the failed write itself and report it.
    const ProgramRun closed = IntoClosedPipe(board, "$Y" + line);
    EXPECT_EQ(closed.code, 2);
    EXPECT_EQ(closed.err, "yakocfg: cannot write standard output: Broken pipe\n");
  }
  // The target is a device, given as the export's file, and the message has to name it instead of
  // standard output.
  EXPECT_EQ(Bash(board, "$Y --export /dev/full").err, "yakocfg: cannot write /dev/full: No space left on device\n");
}

// --- The manual -------------------------------------------------------------------------

TEST_F(CliTest, TheManualNamesEveryOptionAndItsExampleReads) {
  const std::string manual = ReadText(fs::path(YAKO_SOURCE_DIR) / "man" / "yakocfg.1");
  const std::string help = Yako({"--help"}).out;
  int options = 0;
  // Options are found by a line break, two blanks and two hyphens. Those five characters are
  // skipped with at + 5, and the name runs up to the next blank, comma or line end, so "--backups
  // N" gives "backups".
  for (size_t at = help.find("\n  --"); at != std::string::npos; at = help.find("\n  --", at + 1), ++options) {
    const std::string name = help.substr(at + 5, help.find_first_of(" ,\n", at + 5) - at - 5);
    std::string escaped = "\\-\\-";
    // The manual's source writes each hyphen as a backslash and a hyphen, so no-mouse has to be
    // sought as no\-mouse, with the two leading hyphens escaped the same way.
    for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(manual.find(escaped), std::string::npos) << "--" << name;
  }
  // Guards the loop: if the help were laid out differently and no option matched, the loop would
  // check nothing and the case would still pass.
  EXPECT_GE(options, 14);

  // The example is the block between .RS and .RE after the words "An example:"; from + 4 skips
  // ".RS" and its line end. The loop below takes out the backslash before each hyphen, as a reader
  // of the page would see it.
  const size_t from = manual.find(".RS\n", manual.find("An example:"));
  std::string example = manual.substr(from + 4, manual.find(".RE\n", from) - from - 4);
  for (size_t at = example.find("\\-"); at != std::string::npos; at = example.find("\\-")) example.erase(at, 1);
  std::vector<std::string> errors;
  Bytes file = Lengthened({});
  // Reading and applying share one list of errors, so a mistake in the example shows up in either
  // step. The example sets nothing but a node count of 4, which the comparison of the whole file
  // checks.
  ApplyAssignments(ReadTextForm(example, "example", errors), file, errors);
  EXPECT_EQ(errors, Lines{});
  EXPECT_EQ(FirstDifference(file, Poked(Lengthened({}), kNodeCount, {4, 0})), "") << example;
}


// --- Every way of giving a text ------------------------------------------------------

class CliStreams : public StoreTest {};

// yakocfg run by bash, so that pipes, here-strings, process substitution
// and FIFOs are made as a script makes them.
ProgramRun Bash(const fs::path& cwd, const std::string& script) {
  const fs::path out = cwd / "bash.out", err = cwd / "bash.err";
  // The outer shell changes the directory, sets Y and redirects; the script itself is quoted and
  // handed to bash, as here-strings and process substitution are not known to a plain sh. The two
  // output files lie in `cwd`, next to the files of the case.
  const std::string cmd = "cd " + ShellQuoted(cwd.string()) + " && Y=" + ShellQuoted(YAKO_BUILD_DIR "/yakocfg") +
                          " bash -c " + ShellQuoted(script) + " >" + ShellQuoted(out.string()) + " 2>" + ShellQuoted(err.string());
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
}

TEST_F(CliStreams, EveryReadableStreamIsATextAndTheRestIsRefusedAtOnce) {
  TempDir dir;
  WriteBytes(dir / "YAKO.CFG", Lengthened({}));
  // The doubled backslashes leave \n for printf, which makes the line breaks. The text turns on a
  // switch that is off in the file, so a dry run that really read it ends with 1, and one that
  // read nothing would end with 0.
  const std::string set = "printf '[switches]\\ndebug = Yes\\n'";
  struct Case {
    const char* how;
    std::string script;
    int code;
    std::string err;
  };
  // The status of a pipeline is that of its last command, so yakocfg stands last wherever its own
  // status is checked. timeout turns an endless wait on the FIFO into a status of 124, and the
  // stream over the limit is made of semicolons, which begin a comment, so only its length,
  // 4194304 + 1, can be at fault.
  const Case cases[] = {
      {"a pipe", set + " | $Y --dry-run --import - --cfg YAKO.CFG", 1, ""},
      {"/dev/stdin", set + " | $Y --dry-run --import /dev/stdin --cfg YAKO.CFG", 1, ""},
      {"a here-string", "$Y --dry-run --import - --cfg YAKO.CFG <<< $'[switches]\\ndebug = Yes'", 1, ""},
      {"process substitution", "$Y --dry-run --import <(" + set + ") --cfg YAKO.CFG", 1, ""},
      {"an export piped back", "$Y --export --cfg YAKO.CFG | $Y --dry-run --import - --cfg YAKO.CFG", 0, ""},
      {"a FIFO with a writer", "mkfifo f1 && { " + set + " > f1 & } && $Y --dry-run --import f1 --cfg YAKO.CFG", 1,
       ""},
      {"/dev/null", "$Y --dry-run --import /dev/null --cfg YAKO.CFG", 0, ""},
      {"a diff against a process substitution", "$Y --diff YAKO.CFG <($Y --export --cfg YAKO.CFG)", 0, ""},
      {"--json between --diff and its files", "$Y --diff --json YAKO.CFG <($Y --export --cfg YAKO.CFG) | grep -q '\"same\": true'", 0, ""},
      {"--cfg between --import and its file", set + " | $Y --import --cfg YAKO.CFG --dry-run -", 1, ""},
      {"a directory", "mkdir -p d && $Y --import d --cfg YAKO.CFG", 2, "yakocfg: cannot read d: Is a directory\n"},
      {"a FIFO without a writer", "mkfifo f2 && timeout 60 $Y --import f2 --cfg YAKO.CFG", 2,
       "yakocfg: cannot read f2: no process writes to this FIFO\n"},
      {"a stream over the limit", "head -c 4194305 /dev/zero | tr '\\0' ';' | $Y --import - --cfg YAKO.CFG", 2,
       "yakocfg: cannot read -: longer than 4194304 bytes\n"},
      {"an export into a pipe", "$Y --export - --cfg YAKO.CFG | wc -l >/dev/null", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // The cases share one directory and run in order, which works because d, f1 and f2 are
    // different names and because the runs with a valid text are dry.
    const ProgramRun r = Bash(dir.path, c.script);
    EXPECT_EQ(r.code, c.code) << r.out << r.err;
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(FirstDifference(ReadBytes(dir / "YAKO.CFG"), Lengthened({})), "");  // dry runs write nothing
}

TEST_F(CliStreams, DryRunGetAndRestoreSayWhatAScriptNeeds) {
  TempDir dir;
  const Bytes start = Lengthened({});
  WriteBytes(dir / "YAKO.CFG", start);
  EXPECT_EQ(Bash(dir.path, "$Y --dry-run --set switches.debug=No --cfg YAKO.CFG").out,
            "YAKO.CFG unchanged (--dry-run)\n");
  // A dry run reports by its status as well: 1 when the real run would change something, 0 when it
  // would not, as the run before showed.
  const ProgramRun would = Bash(dir.path, "$Y --dry-run --set switches.debug=Yes --cfg YAKO.CFG");
  EXPECT_EQ(would.code, 1);
  EXPECT_EQ(would.out, "YAKO.CFG not saved (--dry-run): 1 setting would change\nswitches.debug: No -> Yes\n");
  EXPECT_FALSE(fs::exists(dir / "YAKO.BK1"));
  // What the save would do first: create the file, or lengthen it.
  const ProgramRun created = Bash(dir.path, "$Y --dry-run --set switches.debug=Yes --cfg NEW.CFG");
  EXPECT_EQ(created.code, 1);
  EXPECT_EQ(created.out,
            "YAKO.CFG not saved (--dry-run): it would be created with the default settings\n"
            "switches.debug: No -> Yes\n");
  EXPECT_FALSE(fs::exists(dir / "NEW.CFG"));
  WriteBytes(dir / "SHORT.CFG", Pattern(700));
  // Even an empty text would change a file of 700 bytes, because the save lengthens it, so the
  // status is 1 although no setting is listed.
  const ProgramRun lengthened = Bash(dir.path, "$Y --dry-run --import /dev/null --cfg SHORT.CFG");
  EXPECT_EQ(lengthened.code, 1);
  EXPECT_EQ(lengthened.out, "YAKO.CFG not saved (--dry-run): it would be lengthened from 700 to 4096 bytes\n");
  EXPECT_EQ(FirstDifference(ReadBytes(dir / "SHORT.CFG"), Pattern(700)), "");
  EXPECT_EQ(Bash(dir.path, "$Y --get switches.debug paths.chat switches.yako_lite --cfg YAKO.CFG").out,
            "No\n\"\"\nNo\n");
  // A single value cannot be given for a file that does not exist, so --get ends with 2 and names
  // it, where --export shows the defaults.
  const ProgramRun missing = Bash(dir.path, "$Y --get switches.debug --cfg NONE.CFG");
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err, "yakocfg: NONE.CFG (" + (dir / "NONE.CFG").string() + ") does not exist\n");

  ASSERT_EQ(Bash(dir.path, "$Y --quiet --set switches.debug=Yes --cfg YAKO.CFG").code, 0);
  const Bytes changed = ReadBytes(dir / "YAKO.CFG");
  const std::string listed = Bash(dir.path, "$Y --list-backups --cfg YAKO.CFG").out;
  EXPECT_EQ(listed.rfind("YAKO.BK1  ", 0), 0u) << listed;
  EXPECT_NE(listed.find("  4096 bytes  1 setting differs\n"), std::string::npos) << listed;
  // The restore saves what it replaces as the new YAKO.BK1. So 1 now means the changed file, and
  // restoring 1 once more leads back to it; the dry run in between shows that and must not touch
  // the file.
  const ProgramRun restored = Bash(dir.path, "$Y --restore 1 --cfg YAKO.CFG");
  EXPECT_EQ(restored.code, 0);
  EXPECT_EQ(FirstDifference(ReadBytes(dir / "YAKO.CFG"), start), "");
  const ProgramRun undoing = Bash(dir.path, "$Y --dry-run --restore 1 --cfg YAKO.CFG");  // what undoing would do
  EXPECT_EQ(undoing.code, 1);
  EXPECT_EQ(undoing.out, "YAKO.CFG not saved (--dry-run): 1 setting would change\nswitches.debug: No -> Yes\n");
  EXPECT_EQ(FirstDifference(ReadBytes(dir / "YAKO.CFG"), start), "");
  ASSERT_EQ(Bash(dir.path, "$Y --quiet --restore 1 --cfg YAKO.CFG").code, 0);  // the restore undone
  EXPECT_EQ(FirstDifference(ReadBytes(dir / "YAKO.CFG"), changed), "");
}


// Code points of UTF-8 text (what a JSON parser hands a script).
std::u32string CodePoints(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // One to three bytes cover the characters of code page 437, which lie below U+10000. Longer
    // sequences and malformed text are not handled, so the input must be valid, as a string from
    // the JSON parser is.
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
    // The first byte gives its low bits, and each following byte adds six. For C3 A9: C3 leaves 3,
    // and 3 shifted by six with 29 hex added gives E9, the letter é; E2 95 90 gives 2550.
    char32_t u = n == 1 ? b : b & (n == 2 ? 0x1F : 0x0F);
    for (int k = 1; k < n; ++k) u = u << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += u;
    i += static_cast<size_t>(n);
  }
  return out;
}

// Scripts run in an empty temporary directory without a board, so the files they work on are named
// with --cfg. The cases are about what scripts can do with the output, not about finding the
// board.
class CliScripts : public StoreTest {
 protected:
  ProgramRun Run(const std::string& script) { return Bash(dir.path, script); }
  TempDir dir;
};

TEST_F(CliScripts, JsonSaysWhatTheTextFormSaysAndEveryByteComesOutExactly) {
  Bytes file = Lengthened(Pattern(4096));
  const Setting& chat = *FindSetting("paths.chat");
  // The path is filled to its limit of 45 bytes: thirty from 80 to F4 hex in steps of four, then
  // the control bytes 1 to 15. None of them is zero, so the text ends only at the zero put into
  // byte 45.
  for (int i = 0; i < 45; ++i) file[chat.offset + i] = static_cast<uint8_t>(i < 30 ? 0x80 + i * 4 : i - 29);
  file[chat.offset + 45] = 0;
  WriteBytes(dir / "YAKO.CFG", file);
  const ProgramRun text = Run("$Y --export --cfg YAKO.CFG");
  const ProgramRun json = Run("$Y --export --json --cfg YAKO.CFG");
  ASSERT_EQ(json.code, 0) << json.err;
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  std::vector<std::string> errors;
  const std::vector<Assignment> list = ReadTextForm(text.out, "export", errors);
  ASSERT_EQ(errors, Lines{});
  size_t compared = 0;
  for (const Assignment& a : list) {
    // The length of the file is a key of the text form but not a setting; the document gives it as
    // a member of its own, checked below.
    if (a.key == "unused.length") continue;
    const Setting* s = FindSetting(a.key);
    if (!s || s->kind == Kind::kUnused) continue;  // hex lines of 16 bytes, the whole range in the document
    SCOPED_TRACE(a.key);
    std::string value;
    ASSERT_TRUE(Unquoted(a.value, value));
    const nlohmann::json& entry = doc["settings"][a.key];
    // The exact form where there is one, else the word of a yes/no, else the number or the text.
    const std::string given = entry.contains("stored") ? entry["stored"].get<std::string>()
                              : entry.contains("word") ? entry["word"].get<std::string>()
                              : entry["value"].is_number() ? std::to_string(entry["value"].get<long>())
                                                           : entry["value"].get<std::string>();
    EXPECT_EQ(given, ScreenText(value));
    if (s->kind == Kind::kYesNo) {
      EXPECT_EQ(entry["value"], entry["word"] == "Yes");
    }
    ++compared;
  }
  // Guards the loop: keys that were no longer found would be passed over one by one, and the
  // comparison would pass without having compared much.
  EXPECT_GT(compared, 500u);
  EXPECT_EQ(doc["length"], 4096);
  // The path's bytes, upper half and control bytes alike, from the parsed document.
  std::string back;
  // Below 80 hex a code point is the byte itself, control bytes included; above that the table of
  // code page 437 gives the byte back.
  for (char32_t u : CodePoints(doc["settings"]["paths.chat"]["value"].get<std::string>()))
    back += static_cast<char>(u < 0x80 ? static_cast<int>(u) : platform::unicode_to_cp437(u));
  EXPECT_EQ(back, std::string(reinterpret_cast<const char*>(file.data() + chat.offset), 45));

  const ProgramRun checked = Run("$Y --check --json --cfg YAKO.CFG");
  ASSERT_EQ(checked.code, 1) << checked.err;
  const nlohmann::json check = nlohmann::json::parse(checked.out);
  ASSERT_FALSE(check["findings"].empty());
  // Findings come in the order of the settings, and the program path lies first in the file.
  EXPECT_EQ(check["findings"][0]["key"], "paths.program");
  Bytes other = file;
  ASSERT_EQ(PutValue(*FindSetting("switches.debug"), "No", other), "");
  WriteBytes(dir / "B.CFG", other);
  const nlohmann::json diff = nlohmann::json::parse(Run("$Y --json --diff YAKO.CFG B.CFG").out);
  EXPECT_EQ(diff["differences"], nlohmann::json::parse(R"([{"key": "switches.debug", "old": true, "new": false}])"));
}

// The terminal's characters both ways: under a UTF-8 locale a character of
// code page 437 is typed and shown as itself and stored as its byte, under
// C shown as \xNN; a text made under one imports under the other.
TEST_F(CliScripts, TheDoorsCharactersAreTheTerminalsCharacters) {
  struct Case {
    std::string typed;   // after "C:\X", in UTF-8
    uint8_t stored;      // the byte the path holds
  };
  // Each pair is a character in UTF-8 and its one byte in code page 437: é is 82, ß is E1, a shade
  // block B0, the pound sign 9C, a double line CD. Letters, signs and drawing characters are
  // covered, in two and three bytes.
  const Case cases[] = {{"\xC3\xA9", 0x82}, {"\xC3\x9F", 0xE1}, {"\xE2\x96\x91", 0xB0}, {"\xC2\xA3", 0x9C},
                        {"\xE2\x95\x90", 0xCD}};
  const Setting& program = *FindSetting("paths.program");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    for (const char* locale : {"C.UTF-8", "C"}) {
      SCOPED_TRACE(locale);
      const std::string env = std::string("LC_ALL=") + locale + " ";
      // The file is made afresh for each locale, so the second pass cannot succeed on what the
      // first one stored.
      WriteBytes(dir / "YAKO.CFG", Lengthened({}));
      // The single quotes keep bash from touching the backslash. The typed bytes are UTF-8 under
      // both locales and must give the same stored byte, also under C, where the output shows it
      // as an escape.
      ASSERT_EQ(Run(env + "$Y --quiet --set 'paths.program=c:\\x" + c.typed + "' --cfg YAKO.CFG").code, 0);
      // Upper-cased as the screens do it: a to z only.
      const Bytes want = Poked(Lengthened({}), program.offset, {'C', ':', '\\', 'X', c.stored, '\\', 0});
      EXPECT_EQ(FirstDifference(ReadBytes(dir / "YAKO.CFG"), want), "");
      // Under C the value holds an escape and so stands in quotes with its backslashes doubled;
      // under UTF-8 it needs neither. The JSON document below is the same for both, as its text
      // does not depend on the locale.
      const std::string shown = std::string(locale) == "C" ? "\"C:\\\\X" + ByteEscape(c.stored) + "\\\\\"" : "C:\\X" + c.typed + "\\";
      EXPECT_EQ(Run(env + "$Y --get paths.program --cfg YAKO.CFG").out, shown + "\n");
      const nlohmann::json doc = nlohmann::json::parse(Run(env + "$Y --get paths.program --json --cfg YAKO.CFG").out);
      EXPECT_EQ(doc["settings"]["paths.program"]["value"], "C:\\X" + c.typed + "\\");
      EXPECT_EQ(Run(env + "$Y --diff YAKO.CFG <(printf '[paths]\\nprogram = .\\\\\\n')").out,
                "paths.program: " + shown + " -> .\\\n");
    }
    // An export under one locale imports under the other.
    for (const auto& [from, to] : {std::pair{"C.UTF-8", "C"}, std::pair{"C", "C.UTF-8"}}) {
      // Removed before each direction, so that the import has to make the whole file from the text
      // and cannot agree with bytes left from the run before.
      fs::remove(dir / "NEW.CFG");
      const ProgramRun r = Run(std::string("LC_ALL=") + from + " $Y --export --cfg YAKO.CFG | LC_ALL=" + to +
                               " $Y --quiet --import - --cfg NEW.CFG");
      EXPECT_EQ(r.code, 0) << r.err;
      EXPECT_EQ(FirstDifference(ReadBytes(dir / "NEW.CFG"), ReadBytes(dir / "YAKO.CFG")), "") << from;
    }
  }
  WriteBytes(dir / "YAKO.CFG", Lengthened({}));
  for (const char* locale : {"C.UTF-8", "C"}) {
    // The euro sign has no byte in code page 437, so the value is refused with the character and
    // its number, whichever locale is set.
    const ProgramRun euro = Run(std::string("LC_ALL=") + locale + " $Y --set 'paths.chat=C:\\\xE2\x82\xAC' --cfg YAKO.CFG");
    EXPECT_EQ(euro.code, 1);
    EXPECT_EQ(euro.err.rfind("--set paths.chat=C:\\\xE2\x82\xAC: paths.chat: the character \xE2\x82\xAC (U+20AC) is not in "
                             "code page 437, the door's characters (\\xNN gives any byte)\n", 0), 0u) << euro.err;
  }
  // \xNN still gives any byte, and a byte that begins no UTF-8 character stays itself.
  ASSERT_EQ(Run("LC_ALL=C.UTF-8 $Y --quiet --set 'paths.chat=\"C:\\\\\\xc3\\xa9\\\\\"' paths.language=$'C:\\\\\\x82' --cfg YAKO.CFG").code, 0);
  const Bytes file = ReadBytes(dir / "YAKO.CFG");
  // The escapes c3 and a9 stay two bytes, although together they would be the UTF-8 form of é:
  // what is given as bytes is not read as a character.
  EXPECT_EQ(Bytes(file.begin() + FindSetting("paths.chat")->offset, file.begin() + FindSetting("paths.chat")->offset + 6),
            (Bytes{'C', ':', '\\', 0xC3, 0xA9, '\\'}));
  // 82 hex cannot begin a UTF-8 character, so it is kept as the byte it is; the backslash behind
  // it was added when the path was stored.
  EXPECT_EQ(Bytes(file.begin() + FindSetting("paths.language")->offset, file.begin() + FindSetting("paths.language")->offset + 5),
            (Bytes{'C', ':', '\\', 0x82, '\\'}));
}

// JSON both ways: the export carries every byte, and --import takes it back
// onto a new file and onto another board's, byte for byte.
TEST_F(CliScripts, JsonComesBackByteForByte) {
  Bytes sound = Lengthened({});
  ASSERT_EQ(PutValue(*FindSetting("paths.chat"), "C:\\\x82\xCD\\", sound), "");
  ASSERT_EQ(PutValue(*FindSetting("board.total_nodes"), "7", sound), "");
  const Bytes damaged = Pattern(4096), longer = Pattern(5000), longest = Pattern(1 << 20);
  WriteBytes(dir / "OTHER.CFG", Pattern(4500));
  for (const Bytes* file : std::vector<const Bytes*>{&sound, &damaged, &longer, &longest}) {
    SCOPED_TRACE(file->size());
    WriteBytes(dir / "YAKO.CFG", *file);
    // Onto a missing file and onto one of 4500 bytes, so the import has to create, to lengthen
    // (5000 bytes) and to shorten (4096 bytes). Only an export that carries the length and the
    // bytes past 4095 comes back equal in each case.
    for (const char* onto : {"NEW.CFG", "OTHER.CFG"}) {
      SCOPED_TRACE(onto);
      if (std::string(onto) == "NEW.CFG") fs::remove(dir / onto);
      else WriteBytes(dir / onto, Pattern(4500));
      const ProgramRun r = Run(std::string("$Y --export --json --cfg YAKO.CFG | $Y --quiet --import - --cfg ") + onto);
      EXPECT_EQ(r.code, 0) << r.err.substr(0, 500);
      EXPECT_EQ(FirstDifference(ReadBytes(dir / onto), *file), "");
    }
  }
  WriteBytes(dir / "YAKO.CFG", sound);  // with zero bytes: --diff takes it for a YAKO.CFG
  const ProgramRun same = Run("$Y --diff YAKO.CFG <($Y --export --json --cfg YAKO.CFG)");  // --diff reads it too
  EXPECT_EQ(same.code, 0) << same.out << same.err;
  EXPECT_EQ(same.out, "");
  WriteBytes(dir / "YAKO.CFG", longer);
  const nlohmann::json doc = nlohmann::json::parse(Run("$Y --export --json --cfg YAKO.CFG").out);
  EXPECT_EQ(doc["length"], 5000);
  // 5000 - 4096 = 904 bytes lie behind the settings; they stand in the document as one string of
  // hex.
  EXPECT_EQ(doc["past_4095"], HexText(longer.data() + 4096, 904));
  EXPECT_EQ(doc["settings"]["unused.0230"]["value"], HexText(longer.data() + 230, FindSetting("unused.0230")->length));
  WriteBytes(dir / "YAKO.CFG", sound);
  // A whole section and single keys may be asked for in one call. A number comes as a number, and
  // a yes/no as a boolean with its word beside it.
  const nlohmann::json values = nlohmann::json::parse(Run("$Y --get board switches.debug paths.chat --json --cfg YAKO.CFG").out);
  EXPECT_EQ(values["settings"]["board.total_nodes"]["value"], 7);
  EXPECT_EQ(values["settings"]["switches.debug"]["value"], false);
  EXPECT_EQ(values["settings"]["switches.debug"]["word"], "No");
  EXPECT_EQ(values["settings"]["paths.chat"]["value"], "C:\\\xC3\xA9\xE2\x95\x90\\");
  // A document a tool edited: values as numbers, booleans or words.
  const ProgramRun edited = Run("$Y --import - --cfg YAKO.CFG <<< '{\"settings\": {\"switches.debug\": {\"value\": true},"
                                " \"board.total_nodes\": {\"value\": 9}, \"colors.room_c.border\": \"lt grey\"}}'");
  EXPECT_EQ(edited.code, 0) << edited.err;
  // The changes are listed in the order of the settings and not of the document, which gave the
  // node count before the colour.
  EXPECT_EQ(edited.out,
            "YAKO.CFG saved: 3 settings changed, previous version kept as YAKO.BK1\n"
            "switches.debug: No -> Yes\ncolors.room_c.border: Lt Magenta -> Lt Gray\nboard.total_nodes: 7 -> 9\n");
}

TEST_F(CliScripts, AJsonDocumentWithErrorsNamesThePathOfEachAndChangesNothing) {
  WriteBytes(dir / "YAKO.CFG", Lengthened({}));
  struct Case {
    std::string doc;
    std::string err;
  };
  // Errors are named by their path within the document, as a line number says little about JSON a
  // tool wrote. The last case is cut off in the middle, so there is no path to give and only the
  // file is named.
  const Case cases[] = {
      {"{\"settings\": {\"switches.debug\": {\"value\": \"perhaps\"}}}",
       "doc.json:/settings/switches.debug: switches.debug: perhaps is not one of No, Yes (or 0 to 1)\n"},
      {"{\"settings\": {\"switches.debug\": {\"value\": [1]}}}",
       "doc.json:/settings/switches.debug: switches.debug: the value is array, not true, false or a string\n"},
      {"{\"settings\": {\"nowhere.key\": {\"value\": 1}}}", "doc.json:/settings/nowhere.key: unknown key nowhere.key\n"},
      {"{\"settings\": {\"switches.debug\": {}}}", "doc.json:/settings/switches.debug: a setting is {\"value\": ...}\n"},
      {"{\"text_form\": 2}", "doc.json:/text_form: this is text form 2; this yakocfg reads text form 1\n"},
      {"{\"colour\": 1}", "doc.json:/colour: unknown member \"colour\" (a document holds text_form, notes, length, settings and past_4095)\n"},
      {"{\"length\": 100}", "doc.json:/length: the length is a number of bytes from 4096 to 1048576\n"},
      {"{\"settings\": {\"paths.chat\": \"C:\\\\\xE2\x82\xAC\"}}",
       "doc.json:/settings/paths.chat: paths.chat: the character \xE2\x82\xAC (U+20AC) is not in code page 437, the door's characters (\\xNN gives any byte)\n"},
      {"{\"settings\": ", "doc.json: not a JSON document of settings (yakocfg --export --json writes one)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    WriteBytes(dir / "doc.json", Str(c.doc));
    const ProgramRun r = Run("$Y --import doc.json --cfg YAKO.CFG");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    // The error must be the whole output but for the closing line: one mistake gives one message
    // and not a chain of them.
    EXPECT_EQ(r.err, c.err + "yakocfg: nothing was written to YAKO.CFG (" + (dir / "YAKO.CFG").string() + ")\n");
  }
  EXPECT_EQ(FirstDifference(ReadBytes(dir / "YAKO.CFG"), Lengthened({})), "");
}

// --diff --json names a difference in length or past 4095; --check --json keys a finding by its setting or by null.
TEST_F(CliScripts, DiffAndCheckDocumentsNameEveryDifferenceAndFinding) {
  Bytes a = Lengthened({});  // with zero bytes: a YAKO.CFG, not a text
  const Bytes past = Pattern(904);
  // 4096 + 904 = 5000 bytes. The zero bytes of the first part make --diff take the file for a
  // YAKO.CFG; the pattern behind them belongs to no setting.
  a.insert(a.end(), past.begin(), past.end());
  Bytes b = a;
  // Flipping the lowest bit changes the byte whatever it held, which writing a fixed value would
  // not ensure. The tail is compared as one value, so this single bit gives one difference with
  // the whole tail as "new".
  b[4500] ^= 1;
  WriteBytes(dir / "A.CFG", a);
  WriteBytes(dir / "B.CFG", b);
  WriteBytes(dir / "C.CFG", Bytes(a.begin(), a.begin() + 4800));
  const nlohmann::json tail = nlohmann::json::parse(Run("$Y --diff --json A.CFG B.CFG").out);
  EXPECT_EQ(tail["same"], false);
  ASSERT_EQ(tail["differences"].size(), 1u);
  EXPECT_EQ(tail["differences"][0]["key"], "past_4095");
  EXPECT_EQ(tail["differences"][0]["new"], HexText(b.data() + 4096, 904));
  const nlohmann::json length = nlohmann::json::parse(Run("$Y --diff --json A.CFG C.CFG").out);
  // 4800 bytes against 5000: the length has an entry of its own, under the key the text form uses
  // for it, with plain numbers.
  EXPECT_EQ(length["differences"][0], nlohmann::json::parse(R"({"key": "unused.length", "old": 5000, "new": 4800})"));
  WriteBytes(dir / "SHORT.CFG", Pattern(300));
  const nlohmann::json check = nlohmann::json::parse(Run("$Y --check --json --cfg SHORT.CFG").out);
  ASSERT_FALSE(check["findings"].empty());
  // The length concerns the file and not one setting, so the key is null and the text says what is
  // wrong. Findings about settings follow with their keys.
  EXPECT_EQ(check["findings"][0]["key"], nullptr);
  EXPECT_EQ(check["findings"][0]["file"], "SHORT.CFG (" + (dir / "SHORT.CFG").string() + ")");
  EXPECT_EQ(check["findings"][0]["text"],
            "300 bytes, shorter than 4096 (yakocfg --cfg SHORT.CFG --import /dev/null brings it up to date)");
  EXPECT_EQ(check["findings"][1]["key"], "paths.program");
}

// With --json a mode that writes prints one result document; the exit status is as without it.
TEST_F(CliScripts, TheResultDocumentSaysWhatChanged) {
  struct Case {
    const char* how;
    std::string args;
    int code;
    // Only the members named here are compared, so a case states what it is about and leaves the
    // rest of the document open.
    nlohmann::json expected;  // the members compared
  };
  // The cases build on each other and must keep their order: they share one YAKO.CFG and its
  // backups. "saved" stores 5 and Yellow, "reset" takes both back and so leaves them in YAKO.BK1,
  // and "restore" gets them from there; the dry runs between change nothing.
  const Case cases[] = {
      {"created", "--set switches.debug=Yes", 0,
       {{"changed", true}, {"created", true}, {"backup", nullptr}, {"dry_run", false}, {"reason", nullptr},
        {"changes", nlohmann::json::parse(R"([{"key": "switches.debug", "old": false, "new": true}])")}}},
      {"again", "--set switches.debug=Yes", 0, {{"changed", false}, {"changes", nlohmann::json::array()}}},
      {"would", "--dry-run --set board.total_nodes=5", 1,
       {{"changed", true}, {"dry_run", true}, {"backup", nullptr},
        {"changes", nlohmann::json::parse(R"([{"key": "board.total_nodes", "old": 0, "new": 5}])")}}},
      {"saved", "--set board.total_nodes=5 colors.room_a.border=Yellow", 0,
       {{"changed", true}, {"created", false}, {"backup", "YAKO.BK1"}}},
      {"errors", "--set switches.debug=perhaps", 1,
       {{"changed", false}, {"reason", "what was given has errors"},
        {"errors", {"--set switches.debug=perhaps: switches.debug: perhaps is not one of No, Yes (or 0 to 1)"}}}},
      {"reset", "--reset colors.room_a board.total_nodes", 0,
       {{"changed", true}, {"backup", "YAKO.BK1"},
        {"changes", nlohmann::json::parse(R"([{"key": "colors.room_a.border", "old": "Yellow", "new": "Lt Magenta"},
                                              {"key": "board.total_nodes", "old": 5, "new": 0}])")}}},
      {"reset again", "--dry-run --reset colors.room_a", 0, {{"changed", false}, {"dry_run", true}}},
      {"restore would", "--dry-run --restore 1", 1,
       {{"changed", true}, {"dry_run", true}, {"backup", nullptr},
        {"changes", nlohmann::json::parse(R"([{"key": "colors.room_a.border", "old": "Lt Magenta", "new": "Yellow"},
                                              {"key": "board.total_nodes", "old": 0, "new": 5}])")}}},
      {"restore", "--restore 1", 0,
       {{"changed", true}, {"backup", "YAKO.BK1"},
        {"changes", nlohmann::json::parse(R"([{"key": "colors.room_a.border", "old": "Lt Magenta", "new": "Yellow"},
                                              {"key": "board.total_nodes", "old": 0, "new": 5}])")}}},
      {"no backup", "--restore 9", 2, {{"changed", false}, {"backup", nullptr}}},
      {"unreadable", "--import nothere.txt", 2, {{"changed", false}, {"reason", "YAKO.CFG not saved: cannot read nothere.txt: No such file or directory; the file is left as it was"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const ProgramRun r = Run("$Y --json " + c.args + " --cfg YAKO.CFG");
    EXPECT_EQ(r.code, c.code) << r.err;
    // The document is parsed whatever the status was, so even a run ending with 2 must print a
    // whole one.
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    for (const auto& [member, value] : c.expected.items()) EXPECT_EQ(doc[member], value) << member;
  }
}

// --reset gives a setting, or each of a section, the value a new board's file holds.
TEST_F(CliScripts, ResetGivesBackWhatANewBoardHolds) {
  WriteBytes(dir / "NEW.CFG", Bytes());
  fs::remove(dir / "NEW.CFG");
  // No is the default already, but saving to a missing file creates it. What is left is exactly
  // what a new board's file holds when no board is there to give a node count.
  ASSERT_EQ(Run("$Y --quiet --set switches.debug=No --cfg NEW.CFG").code, 0);  // a new board's file
  const Bytes fresh = ReadBytes(dir / "NEW.CFG");
  Bytes changed = fresh;
  // Each entry is split at its first "=" into key and value, and PutValue changes the bytes
  // directly, so that --reset is the only run that writes YAKO.CFG.
  for (const char* set : {"colors.room_a.border=Yellow", "colors.room_a.whisper=1", "paths.chat=C:\\X", "switches.debug=Yes"})
    ASSERT_EQ(PutValue(*FindSetting(std::string(set).substr(0, std::string(set).find('='))),
                       std::string(set).substr(std::string(set).find('=') + 1), changed), "");
  WriteBytes(dir / "YAKO.CFG", changed);
  // A section name, in any case, stands for the settings in it. Two colours of the room, the path
  // and the switch differ from the defaults, which makes the four changes reported; equality with
  // `fresh` shows that nothing else was touched.
  const ProgramRun r = Run("$Y --reset COLORS.ROOM_A paths.chat switches.debug --cfg YAKO.CFG");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("YAKO.CFG saved: 4 settings changed", 0), 0u) << r.out;
  EXPECT_EQ(FirstDifference(ReadBytes(dir / "YAKO.CFG"), fresh), "");
  const ProgramRun unknown = Run("$Y --reset colors.nowhere --cfg YAKO.CFG");
  EXPECT_EQ(unknown.code, 1);
  EXPECT_EQ(unknown.err.rfind("--reset colors.nowhere: unknown key colors.nowhere (yakocfg --keys lists them all)\n", 0), 0u);
}

TEST_F(CliScripts, KeysListEveryKeyWithWhatItTakes) {
  const ProgramRun all = Run("$Y --keys");
  EXPECT_EQ(all.code, 0);
  size_t lines = 0;
  for (char c : all.out) lines += c == '\n';
  // One line for each setting: counting the line breaks catches both a key left out and a value
  // list that breaks over two lines.
  EXPECT_EQ(lines, Settings().size());
  EXPECT_EQ(Run("$Y --keys colors.room_c.whisper").out, "colors.room_c.whisper\tcolour\tBlack|Blue|Green|Cyan|Red|Magenta|Brown|Lt Gray|Dk Gray|Lt Blue|Lt Green|Lt Cyan|Lt Red|Lt Magenta|Yellow|White\n");
  const std::string room = Run("$Y --keys security.room_a").out;
  EXPECT_NE(room.find("security.room_a.min_level\tlevel\t0-255\n"), std::string::npos);
  EXPECT_NE(room.find("security.room_a.required_attr\tletters\tA-X or ALL\n"), std::string::npos);
  EXPECT_NE(Run("$Y --keys switches").out.find("switches.debug\tyes/no\tNo|Yes\n"), std::string::npos);
  EXPECT_EQ(Run("$Y --keys nowhere").code, 1);
  EXPECT_EQ(Run("$Y --keys unused.0526").out, "unused.0526\tbytes\t1 byte in hex\n");
  // The name of an unused range is its offset: 514 + 9 = 523, just where the switches begin. The
  // range at 526 is a single byte, and its wording is singular.
  EXPECT_EQ(Run("$Y --keys unused.0514").out, "unused.0514\tbytes\t9 bytes in hex\n");
}

// --keys --json: each key's kind, place, what it takes and a new board's value,
// the same value a file made new holds.
TEST_F(CliScripts, TheKeysDocumentIsTheSchema) {
  const nlohmann::json keys = nlohmann::json::parse(Run("$Y --keys --json").out)["keys"];
  ASSERT_EQ(keys.size(), Settings().size());
  ASSERT_EQ(Run("$Y --quiet --set switches.debug=No --cfg NEW.CFG").code, 0);
  // A file made by a real run is the measure for the defaults the schema states, so the two cannot
  // drift apart unnoticed.
  const nlohmann::json made = nlohmann::json::parse(Run("$Y --get paths switches board colors.room_a --json --cfg NEW.CFG").out);
  size_t compared = 0;
  for (const nlohmann::json& k : keys) {
    const Setting& s = *FindSetting(k["key"].get<std::string>());
    EXPECT_EQ(k["offset"], s.offset);
    EXPECT_EQ(k["length"], s.length);
    EXPECT_EQ(k["kind"], KindName(s));
    if (made["settings"].contains(s.key)) {
      EXPECT_EQ(k["default"], made["settings"][std::string(s.key)]["value"]) << s.key;
      ++compared;
    }
  }
  // Keys outside the sections asked for above are passed over, so this makes sure that a fair
  // number were really compared.
  EXPECT_GT(compared, 20u);
  const nlohmann::json border = nlohmann::json::parse(Run("$Y --keys colors.room_a.border --json").out)["keys"][0];
  EXPECT_EQ(border["values"].size(), 16u);
  // The list is in the order of the stored numbers, so a script can use a colour's number as its
  // index: 7 is Lt Gray.
  EXPECT_EQ(border["values"][7], "Lt Gray");
  EXPECT_EQ(nlohmann::json::parse(Run("$Y --keys security.room_a.min_level --json").out)["keys"][0]["range"],
            nlohmann::json::parse("[0, 255]"));
  EXPECT_EQ(Run("$Y --keys nowhere --json").code, 1);
}

TEST_F(CliScripts, GetNeverSendsAControlByteAndSetTakesWhatGetPrints) {
  Bytes file = Lengthened({});
  // Eight bytes go into a slot of 46, so 38 zeros remain, which the exact form writes as 00*38. No
  // terminator is copied, and none is needed, as the slot holds zeros already.
  std::memcpy(file.data() + FindSetting("paths.chat")->offset, "C:\\\x1b[2J\\", 8);
  // 5 is neither No nor Yes, so the switch has no word and must come out in braces.
  file[FindSetting("switches.debug")->offset] = 5;
  WriteBytes(dir / "YAKO.CFG", file);
  const ProgramRun get = Run("$Y --get paths.chat switches.debug --cfg YAKO.CFG");
  EXPECT_EQ(get.out, "{43 3a 5c 1b 5b 32 4a 5c 00*38}\n{05}\n");
  WriteBytes(dir / "OTHER.CFG", Lengthened({}));
  // What --get printed is given back as it stands, and the other file has to end up with the same
  // bytes. The first value is quoted for its blanks; bash leaves {05} alone, as it has no comma to
  // expand.
  ASSERT_EQ(Run("$Y --quiet --set paths.chat='{43 3a 5c 1b 5b 32 4a 5c 00*38}' switches.debug={05} --cfg OTHER.CFG").code, 0);
  EXPECT_EQ(FirstDifference(ReadBytes(dir / "OTHER.CFG"), file), "");
  EXPECT_EQ(Run("$Y --export --cfg YAKO.CFG").out.find('\x1b'), std::string::npos);
}

TEST_F(CliScripts, CheckWeighsTheNodeCountAgainstTheHost) {
  Bytes file = Lengthened({});
  // The two bytes FF FF are read as a signed number of 16 bits, -1. Read without a sign they would
  // be 65535, and the finding would be a different one.
  file[512] = 0xFF;  // -1
  file[513] = 0xFF;
  WriteBytes(dir / "YAKO.CFG", file);
  EXPECT_NE(Run("$Y --check --cfg YAKO.CFG").out.find("board.total_nodes: holds -1, below 0\n"), std::string::npos);
  Bytes many = Lengthened({});
  many[512] = 9;
  const Lines found = CheckFindings(many, 4);
  EXPECT_NE(std::find(found.begin(), found.end(),
                      "board.total_nodes: 9 nodes, more than the host's highest node 4 in CONFIG.SL2"),
            found.end());
  // Nine nodes against a highest node of 9 is allowed, so the count adds no finding; with 0 given
  // for the host there is nothing to weigh it against. Both calls must therefore find the same
  // number of things.
  EXPECT_EQ(CheckFindings(many, 9).size(), CheckFindings(many, 0).size());
}

TEST_F(CliScripts, EveryFileUpTo1MiBComesBackOntoANewFile) {
  Bytes damaged = Pattern(5000);
  Bytes longest = Pattern(1 << 20);
  for (const Bytes* file : {&damaged, &longest}) {
    SCOPED_TRACE(file->size());
    WriteBytes(dir / "YAKO.CFG", *file);
    // Removed each time, so the whole file, its length included, has to come from the text.
    fs::remove(dir / "NEW.CFG");
    const ProgramRun r = Run("$Y --export --cfg YAKO.CFG | $Y --quiet --import - --cfg NEW.CFG");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(FirstDifference(ReadBytes(dir / "NEW.CFG"), *file), "");
  }
  // One byte past the limit. Together with the pass above over exactly 1048576 bytes this fixes
  // the limit from both sides.
  WriteBytes(dir / "YAKO.CFG", Pattern((1 << 20) + 1));
  const ProgramRun longer = Run("$Y --export --cfg YAKO.CFG");
  EXPECT_EQ(longer.code, 2);
  EXPECT_EQ(longer.err, "yakocfg: cannot read YAKO.CFG (" + (dir / "YAKO.CFG").string() +
                            "): it is 1048577 bytes long, and a YAKO.CFG of more than 1048576 bytes is not read\n");
}

TEST_F(CliScripts, ASectionPrintedByGetImportsAsItIs) {
  Bytes file = Lengthened({});
  ASSERT_EQ(PutValue(*FindSetting("public.room_c.allow_whisper"), "No", file), "");
  ASSERT_EQ(PutValue(*FindSetting("colors.room_c.border"), "Yellow", file), "");
  WriteBytes(dir / "YAKO.CFG", file);
  WriteBytes(dir / "OTHER.CFG", Lengthened({}));
  // For a section --get prints the header and its lines, not bare values, which is what lets the
  // output be piped into --import.
  const ProgramRun section = Run("$Y --get PUBLIC.ROOM_C colors.room_c --cfg YAKO.CFG");
  EXPECT_EQ(section.out.rfind("[public.room_c]\n", 0), 0u) << section.out;
  const ProgramRun r = Run("$Y --get public.room_c colors.room_c --cfg YAKO.CFG | $Y --import - --cfg OTHER.CFG");
  EXPECT_EQ(r.code, 0) << r.err;
  // The file is called YAKO.CFG in the report, whatever name --cfg gave it; only the backup shows
  // the file's own name, OTHER.BK1.
  EXPECT_EQ(r.out,
            "YAKO.CFG saved: 2 settings changed, previous version kept as OTHER.BK1\n"
            "public.room_c.allow_whisper: Yes -> No\ncolors.room_c.border: Lt Magenta -> Yellow\n");
  EXPECT_EQ(FirstDifference(ReadBytes(dir / "OTHER.CFG"), file), "");
  EXPECT_FALSE(fs::exists(dir / "YAKO.BK1")) << "OTHER.CFG's backup is its own";
}

TEST_F(CliScripts, BackupsCountsForTheTextModesToo) {
  WriteBytes(dir / "YAKO.CFG", Lengthened({}));
  // 0 means that the save keeps no previous version. The save itself must still take place and be
  // reported.
  const ProgramRun r = Run("$Y --backups=0 --set switches.debug=Yes --cfg YAKO.CFG");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("YAKO.CFG saved: 1 setting changed", 0), 0u) << r.out;
  EXPECT_FALSE(fs::exists(dir / "YAKO.BK1"));
}

}  // namespace
}  // namespace yako::test

namespace yako::test {
namespace {

// Splits at line breaks. An empty line is kept as an empty entry, while text behind the last break
// is dropped: "a\nb" gives only "a". That suits output whose lines are all ended.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) lines.push_back(text.substr(at, end - at));
  return lines;
}

class KeptVersions : public CliScripts {};

// Each file given with --cfg has backups of its own name: one file's are
// never listed or restored into another; where two files' would meet, the
// tools refuse.
TEST_F(KeptVersions, EachFileHasItsOwnBackups) {
  WriteBytes(dir / "YAKO.CFG", Lengthened({}));
  ASSERT_EQ(Run("cp YAKO.CFG a.cfg && cp YAKO.CFG b.cfg").code, 0);
  const Bytes a = ReadBytes(dir / "a.cfg");
  // Two saves of b.cfg give two versions, b.BK1 with 9 nodes and b.BK2 with the count from the
  // start. The name before the ending is taken as the file has it, with its small b.
  ASSERT_EQ(Run("$Y --cfg b.cfg --set board.total_nodes=9 && $Y --cfg b.cfg --set board.total_nodes=10").code, 0);
  EXPECT_TRUE(fs::exists(dir / "b.BK1"));
  EXPECT_TRUE(fs::exists(dir / "b.BK2"));
  EXPECT_FALSE(fs::exists(dir / "YAKO.BK1"));
  EXPECT_EQ(Run("$Y --cfg a.cfg --list-backups").out, "") << "a.cfg has no backup";
  const ProgramRun restore = Run("$Y --cfg a.cfg --restore 1");
  // a.cfg was never saved and has no version 1, though b.BK1 lies in the same directory. The
  // restore must fail instead of taking the neighbour's.
  EXPECT_EQ(restore.code, 2);
  EXPECT_EQ(ReadBytes(dir / "a.cfg"), a) << "b.cfg's version restored into a.cfg";
  EXPECT_EQ(Run("$Y --cfg b.cfg --list-backups").out.rfind("b.BK1  ", 0), 0u);

  struct Case {
    const char* how;
    const char* cfg;
    const char* why;
  };
  // b.new and b.cfg share the stem b, so both would keep their versions in b.BK1 and so on; the
  // file ending in .CFG has the claim. b.BK1 given as the configuration itself would be moved
  // along by its own saves.
  const Case clashes[] = {{"a name of the stem ending .CFG owns them", "b.new", "its backups b.BK1.. would be those of b.cfg too"},
                          {"a backup's own name", "b.BK1", "b.BK1 has the name of a backup"}};
  ASSERT_EQ(Run("cp b.cfg b.new").code, 0);
  for (const Case& c : clashes) {
    SCOPED_TRACE(c.how);
    const Bytes before = ReadBytes(dir / c.cfg);
    const Bytes bk1 = ReadBytes(dir / "b.BK1");
    // Saving, listing and restoring are refused alike: a list alone would show b.cfg's versions as
    // those of b.new. The comparisons after the loop show that neither the file nor the backup
    // changed.
    for (const std::string mode : {"--set board.total_nodes=7", "--list-backups", "--restore 2"}) {
      const ProgramRun r = Run(std::string("$Y --cfg ") + c.cfg + " " + mode);
      EXPECT_EQ(r.code, 2) << mode << r.out;
      EXPECT_NE(r.err.find(c.why), std::string::npos) << mode << r.err;
    }
    EXPECT_EQ(ReadBytes(dir / c.cfg), before);
    EXPECT_EQ(ReadBytes(dir / "b.BK1"), bk1);
  }
}

// --restore says which version it restored, onto a missing file too; a
// version an interrupted save left is listed as what it is and restored by
// its name.
TEST_F(KeptVersions, RestoreNamesTheVersionAndTakesWhatAnInterruptedSaveLeft) {
  Bytes old = Lengthened({});
  old[523 + 4] = 1;
  WriteBytes(dir / "YAKO.BK1", old);
  // There is no YAKO.CFG yet, only a version of it. The restore creates the file, and the message
  // says that there was none instead of naming a backup of it.
  const ProgramRun created = Run("$Y --cfg YAKO.CFG --restore 1");
  EXPECT_EQ(created.code, 0) << created.err;
  EXPECT_EQ(created.out, "YAKO.CFG restored from YAKO.BK1: there was none\n");
  EXPECT_EQ(ReadBytes(dir / "YAKO.CFG"), old);

  Bytes left = old;
  left[523 + 5] = 1;
  // Stands for what a save leaves when it is broken off. It differs from the restored file in one
  // byte, the debug switch at 528, hence "1 setting differs" in the list.
  WriteBytes(dir / "YK00ABCD.TBK", left);
  const std::string listed = Run("$Y --cfg YAKO.CFG --list-backups").out;
  EXPECT_NE(listed.find("\nYK00ABCD.TBK  "), std::string::npos) << listed;
  EXPECT_NE(listed.find("1 setting differs  (left by an interrupted save)\n"), std::string::npos) << listed;
  const ProgramRun restored = Run("$Y --cfg YAKO.CFG --restore YK00ABCD.TBK");
  EXPECT_EQ(restored.code, 0) << restored.err;
  EXPECT_EQ(restored.out.rfind("YAKO.CFG restored from YK00ABCD.TBK: 1 setting changed, previous version kept as "
                               "YAKO.BK1\n", 0), 0u)
      << restored.out;
  EXPECT_EQ(ReadBytes(dir / "YAKO.CFG"), left);
  EXPECT_FALSE(fs::exists(dir / "YK00ABCD.TBK")) << "the good save took it into the backups";
  // The restored version now exists twice: as YAKO.CFG and as YAKO.BK2, into which the leftover
  // was taken. YAKO.BK1 holds what the restore replaced.
  EXPECT_EQ(ReadBytes(dir / "YAKO.BK2"), left);
  EXPECT_EQ(Run("$Y --cfg YAKO.CFG --restore NOTES.TXT").code, 2) << "only a listed version is restored";
}

// A save a text tool could not make names the file, as every message does.
TEST_F(KeptVersions, AFailedSaveNamesTheFile) {
  WriteBytes(dir / "YAKO.CFG", Lengthened({}));
  // A save that goes through a new file and a rename needs rights on the directory only, so the
  // file's own permissions would not stop it. The read-only mark has to be looked at, and the
  // refusal has to say that it was the reason.
  fs::permissions(dir / "YAKO.CFG", fs::perms(0444));
  const ProgramRun r = Run("$Y --cfg YAKO.CFG --set switches.debug=Yes");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "YAKO.CFG not saved: it is read-only; the file is left as it was\n"
                   "yakocfg: nothing was written to YAKO.CFG (" + (dir / "YAKO.CFG").string() + ")\n");
  EXPECT_EQ(ReadBytes(dir / "YAKO.CFG"), Lengthened({}));
}

// --dry-run lists the changes the real run makes, on a missing file too.
TEST_F(KeptVersions, DryRunListsWhatTheRealRunChanges) {
  // The first path slots of a new file read as ".\\" already.
  const std::string text = "switches.debug = Yes\npaths.chat = \"C:\\\\CHAT\\\\\"\npaths.program = \".\\\\\"\n";
  // The keys are written in full with their section, so the text needs no header line. The program
  // path is given the value a new file has already, and neither run may list it as a change.
  WriteBytes(dir / "in.txt", Bytes(text.begin(), text.end()));
  // The dry run has to come first: after the real one the file exists and holds these values, and
  // nothing would be left to list.
  const ProgramRun dry = Run("$Y --cfg NEW.CFG --dry-run --import in.txt");
  const ProgramRun real = Run("$Y --cfg NEW.CFG --import in.txt");
  EXPECT_EQ(dry.code, 1);
  ASSERT_EQ(real.code, 0) << real.err;
  std::vector<std::string> dry_lines = LinesOf(dry.out), real_lines = LinesOf(real.out);
  ASSERT_FALSE(dry_lines.empty());
  ASSERT_FALSE(real_lines.empty());
  // The first lines differ by intent, one saying "not saved (--dry-run)" and the other "created".
  // They are removed, and the lists of changes left must be equal; the assertions before make sure
  // there is a line to remove.
  dry_lines.erase(dry_lines.begin());
  real_lines.erase(real_lines.begin());
  EXPECT_EQ(dry_lines, real_lines);
}

}  // namespace
}  // namespace yako::test
