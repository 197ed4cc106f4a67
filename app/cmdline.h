// The whole command line read once: -D<dir> and -U by their old rules (a '-'
// and the letter in either case, a later -D replacing an earlier one, other
// single-dash arguments ignored by the editor and refused by the text modes)
// and the long options from one table, where each mode's row names the
// options that may stand beside it. What it
// asks for is one value, handed to the editor's start-up and to the text
// modes.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/term.h"

namespace yako {

enum class Mode {
  kEditor,  // the full-screen editor, or -U
  kExport,
  kImport,
  kDiff,
  kCheck,
  kGet,
  kSet,
  kReset,
  kKeys,
  kListBackups,
  kRestore,
  kHelp,
  kVersion,
};

struct CommandLine {
  Mode mode = Mode::kEditor;
  std::string modename;             // the long option that chose the mode, without "--"
  std::vector<std::string> values;  // what the mode's option took
  std::string hostdir;              // -D<dir>: where CONFIG.SL2 is looked for first
  bool update = false;              // -U
  std::string cfg;                  // --cfg: this YAKO.CFG, no CONFIG.SL2
  bool quiet = false;
  bool dryrun = false;
  bool json = false;
  std::optional<int> backups;       // --backups=N
  platform::TerminalSwitches terminal;   // --no-mouse, --mono, --ascii
  unsigned besides = 0;             // the options beside a mode given, by their bits in the table
  std::string misdashed;            // the first argument with one dash that is not -D<dir> or -U
  std::string error;                // what is wrong with the line, or ""
};

CommandLine ReadCommandLine(int argc, char** argv);

// What an option's values are, for the shell's completion.
enum class Completes { kNothing, kFiles, kKeys, kAssignments, kBackupsKept, kBackupNumber };

// One long option, for the usage text and the completion.
struct OptionInfo {
  std::string_view name;
  std::string_view value;  // what it takes, for the usage line ("" for nothing)
  bool optional_value;     // the value may be left out
  bool beside_mode;        // an option beside a mode, not a mode
  Completes completes;
  std::string_view usage;
};
std::vector<OptionInfo> LongOptions();

// The text of --help: the usage line, one line per long option, the exit codes.
std::string UsageText();

}  // namespace yako
