// The command line read as a script writes it: the options beside a mode in
// any order, also between the mode and its values; what stays an error.
#include "app/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yako::test {
namespace {

using Args = std::vector<std::string>;

// Turns a row's words into the argc and argv a program's main would get, so the tests go through
// ReadCommandLine's real interface. The parameter is a copy, which keeps the inserted program name
// out of the caller's table.
CommandLine Read(Args args) {
  // The name goes in before any pointer is taken, because an insertion moves the strings and would
  // leave earlier pointers dangling.
  args.insert(args.begin(), "yakocfg");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // argv ends in a null pointer as main's does, but argc counts only the strings: for "--check"
  // alone it is 2, while argv holds 3 entries.
  argv.push_back(nullptr);
  return ReadCommandLine(static_cast<int>(args.size()), argv.data());
}

// What was asked, in a few words: the mode, its values and the options beside it.
struct Asked {
  Mode mode;
  Args values;
  // Rows fill the members by position and may stop after the last one that differs from its
  // default. The "--backups 3" row therefore spells out "" and three false values to reach 3 and
  // ".". A new member belongs at the end, or the existing rows shift.
  std::string cfg = "";
  bool json = false, quiet = false, dryrun = false;
  // -1 means that no --backups was given.
  int backups = -1;
  // The text straight after -D in either case, so "-dry-run" read by the editor's rules gives
  // "ry-run".
  std::string hostdir = "";
};

// Rows that move one option about expect the same result: options are lifted out and the values
// keep their order. A word such as "-x" counts as a value only straight after a mode that needs
// one, and even there -Dx is still the host directory. "--set=a.b=1" splits at its first "=",
// leaving "a.b=1" as the value.
TEST(CommandLineTest, OptionsBesideAModeStandAnywhere) {
  const std::pair<Args, Asked> cases[] = {
      {{"--diff", "A", "B", "--json"}, {Mode::kDiff, {"A", "B"}, "", true}},
      {{"--json", "--diff", "A", "B"}, {Mode::kDiff, {"A", "B"}, "", true}},
      {{"--diff", "--json", "A", "B"}, {Mode::kDiff, {"A", "B"}, "", true}},
      {{"--diff", "A", "--json", "B"}, {Mode::kDiff, {"A", "B"}, "", true}},
      {{"--diff", "-", "--json", "/dev/fd/63"}, {Mode::kDiff, {"-", "/dev/fd/63"}, "", true}},
      {{"--import", "--dry-run", "--quiet", "-"}, {Mode::kImport, {"-"}, "", false, true, true}},
      {{"--import", "--cfg", "X.CFG", "t.txt"}, {Mode::kImport, {"t.txt"}, "X.CFG"}},
      {{"--import", "--backups", "3", "t.txt", "-D."}, {Mode::kImport, {"t.txt"}, "", false, false, false, 3, "."}},
      {{"--import", "-x"}, {Mode::kImport, {"-x"}}},
      {{"--import", "a", "--quiet", "b", "-"}, {Mode::kImport, {"a", "b", "-"}, "", false, true}},  // in layers  // right after its mode a needed value may begin with one "-"
      {{"--get", "--cfg", "X.CFG", "a.b", "c.d"}, {Mode::kGet, {"a.b", "c.d"}, "X.CFG"}},
      {{"--get", "a.b", "--json", "c.d"}, {Mode::kGet, {"a.b", "c.d"}, "", true}},
      {{"--get", "-D.", "a.b"}, {Mode::kGet, {"a.b"}, "", false, false, false, -1, "."}},
      {{"--set", "--dry-run", "a.b=1", "c.d=2"}, {Mode::kSet, {"a.b=1", "c.d=2"}, "", false, false, true}},
      {{"--set=a.b=1", "--quiet", "c.d=2"}, {Mode::kSet, {"a.b=1", "c.d=2"}, "", false, true}},
      {{"--export", "--json", "out.json"}, {Mode::kExport, {"out.json"}, "", true}},
      {{"--export", "--json"}, {Mode::kExport, {}, "", true}},
      {{"--keys", "-D.", "public"}, {Mode::kKeys, {"public"}, "", false, false, false, -1, "."}},
      {{"--restore", "--cfg", "X.CFG", "2"}, {Mode::kRestore, {"2"}, "X.CFG"}},
      {{"--check", "--cfg=X.CFG", "--quiet"}, {Mode::kCheck, {}, "X.CFG", false, true}},
      {{"--help", "--diff", "A", "B"}, {Mode::kHelp, {}}},
      {{"stray", "-Dx"}, {Mode::kEditor, {}, "", false, false, false, -1, "x"}},  // the editor ignores the rest
      {{"-n", "-dry-run"}, {Mode::kEditor, {}, "", false, false, false, -1, "ry-run"}},  // by its old rules
      {{"--diff", "-Dx", "A", "B"}, {Mode::kDiff, {"A", "B"}, "", false, false, false, -1, "x"}},
  };
  for (const auto& [args, asked] : cases) {
    std::string shown;
    for (const std::string& a : args) shown += " " + a;
    SCOPED_TRACE(shown);
    const CommandLine c = Read(args);
    // An accepted line leaves the error empty; the checks below go on even if this one fails, so a
    // wrong row shows all its differences.
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(c.mode, asked.mode);
    EXPECT_EQ(c.values, asked.values);
    EXPECT_EQ(c.cfg, asked.cfg);
    EXPECT_EQ(c.json, asked.json);
    EXPECT_EQ(c.quiet, asked.quiet);
    EXPECT_EQ(c.dryrun, asked.dryrun);
    // An absent count becomes -1 here to match the default in Asked.
    EXPECT_EQ(c.backups.value_or(-1), asked.backups);
    EXPECT_EQ(c.hostdir, asked.hostdir);
  }
}

// Where a line breaks more than one rule, the row fixes which is reported. In "--diff A --import
// B" the second mode ends the values, so --diff lacks one and that comes first; "--diff A B
// --export" has both values and reports the combination. In "--restore --backups 2" the 2 goes to
// --backups, so --restore has none.
TEST(CommandLineTest, WhatStaysAnError) {
  const std::pair<Args, const char*> cases[] = {
      {{"--diff", "A"}, "--diff needs A B"},
      {{"--diff", "A", "--json"}, "--diff needs A B"},
      {{"--diff", "A", "--B"}, "unknown option --B"},
      {{"--diff", "A", "B", "C"}, "--diff does not take C"},
      {{"--diff", "A", "--json", "B", "C"}, "--diff does not take C"},
      {{"A", "--diff", "B", "C"}, "--diff does not take A"},
      {{"--import", "--json"}, "--import needs FILE..."},
      {{"--import", "--dry-run"}, "--import needs FILE..."},
      {{"--cfg", "--get", "a.b"}, "--cfg needs PATH"},
      {{"--get", "a.b", "--cfg"}, "--cfg needs PATH"},
      {{"--get", "--json"}, "--get needs KEY..."},
      {{"--set", "--dry-run"}, "--set needs KEY=VALUE..."},
      {{"--check", "--quiet", "extra"}, "--check does not take extra"},
      {{"--export", "a", "b"}, "--export does not take b"},
      {{"--diff", "A", "B", "--export"}, "--diff and --export cannot be combined"},
      {{"--get", "a.b", "--set", "c.d=1"}, "--get and --set cannot be combined"},
      {{"--diff", "A", "--import", "B"}, "--diff needs A B"},
      {{"--restore", "--backups", "2"}, "--restore needs N|NAME"},
      {{"--version", "--bogus"}, "unknown option --bogus"},
      // A text mode takes no argument with one dash but -D<dir> and -U.
      {{"--export", "-x"}, "unknown option -x (the short options are -D<dir> and -U)"},  // a value left out is never "-x"
      {{"--set", "k=v", "-n"}, "unknown option -n (the short options are -D<dir> and -U)"},
      {{"--set", "k=v", "-dry-run"}, "-dry-run: a long option begins with two dashes (--dry-run)"},
      {{"-cfg=X.CFG", "--check"}, "-cfg=X.CFG: a long option begins with two dashes (--cfg)"},
      {{"--check", "-Uall"}, "unknown option -Uall (the short options are -D<dir> and -U)"},
      // The modes an option goes with come from the table's rows.
      {{"--list-backups", "--json"}, "--json goes with --export, --import, --diff, --check, --get, --set, --reset, --keys and --restore"},
      {{"--keys", "--cfg", "X"}, "--cfg goes with --export, --import, --check, --get, --set, --reset, --list-backups and --restore"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    // The whole message is compared, so changing the wording, or the modes that --json or --cfg go
    // with, means changing these rows too. Mode and values are not checked after an error.
    EXPECT_EQ(Read(args).error, message);
  }
}

}  // namespace
}  // namespace yako::test
