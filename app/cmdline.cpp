// The command line: one table of the long options (name, what it takes, the
// mode it chooses or the field it sets, one usage line) and one pass over
// the arguments.
#include "app/cmdline.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

namespace yako {

namespace {

enum class Takes { kNothing, kValue, kMaybeValue, kTwoValues, kValues };

// Takes the value of an option beside a mode; returns "" or what is wrong.
using Taker = std::string (*)(CommandLine&, const std::string& value);

std::string TakeCfg(CommandLine& c, const std::string& value) {
  if (value.empty()) return "--cfg needs the path of a YAKO.CFG";
  c.cfg = value;
  return "";
}

std::string TakeBackups(CommandLine& c, const std::string& value) {
  // The backups are YAKO.BK1 to YAKO.BK9: names the DOS side reads as they are.
  const bool digit = value.size() == 1 && value[0] >= '0' && value[0] <= '9';
  if (!digit) return "--backups takes a number from 0 to 9";
  c.backups = value[0] - '0';
  return "";
}

template <bool CommandLine::*flag>
std::string TakeFlag(CommandLine& c, const std::string&) {
  c.*flag = true;
  return "";
}

template <bool platform::TerminalSwitches::*flag, bool value>
std::string TakeSwitch(CommandLine& c, const std::string&) {
  c.terminal.*flag = value;
  return "";
}

// The options beside a mode, one bit each: a mode's row names those that may
// stand beside it. An option without a bit (0) stands beside any mode.
enum Beside : unsigned {
  kAnyMode = 0,
  kBesideCfg = 1u << 0,
  kBesideQuiet = 1u << 1,
  kBesideDryRun = 1u << 2,
  kBesideJson = 1u << 3,
};

struct LongOption {
  std::string_view name;
  std::string_view value;  // what it takes, for the usage line
  Takes takes;
  Mode mode;        // the mode it chooses; kEditor for an option beside a mode
  Taker take;       // for an option beside a mode
  unsigned beside;  // a mode: the options that may stand beside it; an option beside a mode: its bit
  Completes completes;
  std::string_view usage;
};

constexpr unsigned kWriting = kBesideCfg | kBesideQuiet | kBesideDryRun | kBesideJson;

constexpr LongOption kOptions[] = {
    {"export", "[FILE]", Takes::kMaybeValue, Mode::kExport, nullptr, kBesideCfg | kBesideJson, Completes::kFiles,
     "write YAKO.CFG as text to FILE (none or \"-\": standard output)"},
    {"import", "FILE...", Takes::kValues, Mode::kImport, nullptr, kWriting, Completes::kFiles,
     "apply texts (\"-\": standard input) to YAKO.CFG in order, all or nothing"},
    {"diff", "A B", Takes::kTwoValues, Mode::kDiff, nullptr, kBesideJson, Completes::kFiles,
     "the settings in which two files (YAKO.CFG or text) differ"},
    {"check", "", Takes::kNothing, Mode::kCheck, nullptr, kBesideCfg | kBesideQuiet | kBesideJson,
     Completes::kNothing, "report what the door would stumble on in YAKO.CFG"},
    {"get", "KEY...", Takes::kValues, Mode::kGet, nullptr, kBesideCfg | kBesideJson, Completes::kKeys,
     "print settings' values, one a line (a section: as text)"},
    {"set", "KEY=VALUE...", Takes::kValues, Mode::kSet, nullptr, kWriting, Completes::kAssignments,
     "change settings, all or nothing"},
    {"reset", "KEY...", Takes::kValues, Mode::kReset, nullptr, kWriting, Completes::kKeys,
     "set settings (a section: each in it) to what a new board's YAKO.CFG holds"},
    {"keys", "[PREFIX]", Takes::kMaybeValue, Mode::kKeys, nullptr, kBesideJson, Completes::kKeys,
     "every key (or those under PREFIX) with its kind and values"},
    {"list-backups", "", Takes::kNothing, Mode::kListBackups, nullptr, kBesideCfg, Completes::kNothing,
     "the backups YAKO.BK1-9 and other kept versions: time, size, settings that differ"},
    {"restore", "N|NAME", Takes::kValue, Mode::kRestore, nullptr, kWriting,
     Completes::kBackupNumber,
     "make YAKO.BKN, or a version --list-backups names, the YAKO.CFG again (itself undoable)"},
    {"cfg", "PATH", Takes::kValue, Mode::kEditor, TakeCfg, kBesideCfg, Completes::kFiles,
     "this YAKO.CFG, no CONFIG.SL2"},
    {"quiet", "", Takes::kNothing, Mode::kEditor, TakeFlag<&CommandLine::quiet>, kBesideQuiet, Completes::kNothing,
     "print nothing when all is well"},
    {"dry-run", "", Takes::kNothing, Mode::kEditor, TakeFlag<&CommandLine::dryrun>, kBesideDryRun,
     Completes::kNothing, "what would change, nothing written"},
    {"json", "", Takes::kNothing, Mode::kEditor, TakeFlag<&CommandLine::json>, kBesideJson, Completes::kNothing,
     "one JSON document"},
    {"backups", "N", Takes::kValue, Mode::kEditor, TakeBackups, kAnyMode, Completes::kBackupsKept,
     "keep N earlier versions of YAKO.CFG when saving (0-9)"},
    {"no-mouse", "", Takes::kNothing, Mode::kEditor, TakeSwitch<&platform::TerminalSwitches::mouse, false>, kAnyMode,
     Completes::kNothing, "the editor: leave the mouse alone"},
    {"mono", "", Takes::kNothing, Mode::kEditor, TakeSwitch<&platform::TerminalSwitches::color, false>, kAnyMode,
     Completes::kNothing, "the editor: draw without colours"},
    {"ascii", "", Takes::kNothing, Mode::kEditor, TakeSwitch<&platform::TerminalSwitches::ascii, true>, kAnyMode,
     Completes::kNothing, "the editor: draw plain ASCII only"},
    {"help", "", Takes::kNothing, Mode::kHelp, nullptr, 0, Completes::kNothing, "this text"},
    {"version", "", Takes::kNothing, Mode::kVersion, nullptr, 0, Completes::kNothing, "the version"},
};

constexpr const char* kExitCodes =
    "Exit codes:\n"
    "  the editor, -U    1 done, 0 CONFIG.SL2 not found, 2 trouble\n"
    "  --export, --list-backups, --restore  0 done, 2 trouble\n"
    "  --get, --keys     0 done, 1 unknown key, 2 trouble\n"
    "  --import, --set, --reset  0 done (whether or not anything changed), 1 errors in\n"
    "                    what was given (nothing written), 2 trouble\n"
    "  ... --dry-run     0 nothing would change, 1 something would, 2 trouble or errors\n"
    "  --diff            0 the same, 1 different, 2 trouble\n"
    "  --check           0 nothing found, 1 findings, 2 YAKO.CFG could not be read\n"
    "  --help, --version 0\n"
    "  ... --json        as without it; the document says what was done or why not\n"
    "Trouble: CONFIG.SL2 not found, a file not read or written (standard output too),\n"
    "a wrong command line.\n";

const LongOption* FindOption(std::string_view name) {
  for (const LongOption& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

bool IsLong(std::string_view arg) { return arg.size() > 2 && arg.substr(0, 2) == "--"; }

// How many values an option takes: at least, at most.
size_t FewestValues(const LongOption& o) {
  return o.takes == Takes::kTwoValues ? 2 : (o.takes == Takes::kValue || o.takes == Takes::kValues ? 1 : 0);
}
size_t MostValues(const LongOption& o) {
  switch (o.takes) {
    case Takes::kNothing: return 0;
    case Takes::kValue:
    case Takes::kMaybeValue: return 1;
    case Takes::kTwoValues: return 2;
    case Takes::kValues: break;
  }
  return SIZE_MAX;
}

// An argument that is a value wherever it stands: "-" (standard input or
// output) or one that does not begin with "-".
bool IsPlainValue(std::string_view arg) { return arg == "-" || arg.empty() || arg[0] != '-'; }

// The value of an option beside a mode, from its own "=VALUE" or the next
// argument (never one that begins with "--").
std::string BesideValue(const LongOption& o, std::string_view inline_value, bool has_inline, int argc, char** argv,
                        int& i, std::string& value) {
  if (has_inline) {
    if (o.takes == Takes::kNothing) return "--" + std::string(o.name) + " takes no \"=\"";
    value = inline_value;
  } else if (o.takes == Takes::kValue && i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
    value = argv[++i];
  } else if (o.takes == Takes::kValue) {
    return "--" + std::string(o.name) + " needs " + std::string(o.value);
  }
  return "";
}

std::string TakeOption(const LongOption& o, std::vector<std::string> values, CommandLine& c) {
  if (o.mode == Mode::kEditor) return o.take(c, values.empty() ? "" : values[0]);
  if (c.mode == o.mode) return "--" + std::string(o.name) + " is given twice";
  // --help and --version answer whatever else is asked.
  const auto answers = [](Mode m) { return m == Mode::kHelp || m == Mode::kVersion; };
  if (c.mode != Mode::kEditor && !answers(c.mode) && !answers(o.mode))
    return "--" + c.modename + " and --" + std::string(o.name) + " cannot be combined";
  if (answers(c.mode) && (!answers(o.mode) || c.mode == Mode::kHelp)) return "";
  c.mode = o.mode;
  c.modename = o.name;
  c.values = std::move(values);
  return "";
}

// Whether an argument with one dash is a long option with one dash too few: "-dry-run".
bool LongWithOneDash(std::string_view arg) {
  return arg.size() > 2 && FindOption(arg.substr(1, arg.find('=') == arg.npos ? arg.npos : arg.find('=') - 1));
}

// -D<dir> or -U, as the text modes take them.
bool IsShortOption(std::string_view arg) {
  const int letter = arg.size() < 2 || arg[0] != '-' ? 0 : std::toupper(static_cast<unsigned char>(arg[1]));
  return (letter == 'D' && !LongWithOneDash(arg)) || (letter == 'U' && arg.size() == 2);
}

// -D<dir> and -U, each a '-' and the letter in either case; the editor
// ignores the rest, as it always has. The first argument that is neither
// (nor a long option with one dash) is kept for the text modes, which refuse it.
void TakeShortOption(std::string_view arg, CommandLine& c) {
  const int letter = arg.size() < 2 ? 0 : std::toupper(static_cast<unsigned char>(arg[1]));
  if (letter == 'D') c.hostdir = std::string(arg.substr(2));
  if (letter == 'U') c.update = true;
  if (!IsShortOption(arg) && c.misdashed.empty()) c.misdashed = arg;
}

std::string MisdashedError(std::string_view arg) {
  if (LongWithOneDash(arg))
    return std::string(arg) + ": a long option begins with two dashes (-" + std::string(arg.substr(0, arg.find('='))) + ")";
  return "unknown option " + std::string(arg) + " (the short options are -D<dir> and -U)";
}

// The mode an option chose, its values gathered while the rest of the line
// is read: the options beside a mode may stand between it and its values.
struct OpenMode {
  const LongOption* option = nullptr;
  std::vector<std::string> values;
  bool adjacent = false;  // the argument before was the mode or one of its values
};

std::string CloseMode(OpenMode& open, CommandLine& c) {
  if (!open.option) return "";
  const LongOption& o = *open.option;
  open.option = nullptr;
  if (open.values.size() < FewestValues(o)) return "--" + std::string(o.name) + " needs " + std::string(o.value);
  return TakeOption(o, std::move(open.values), c);
}

std::string ReadArguments(int argc, char** argv, CommandLine& c) {
  std::string stray;
  OpenMode open;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool adjacent = std::exchange(open.adjacent, false);
    if (!IsLong(arg)) {
      const bool wanted = open.option && open.values.size() < MostValues(*open.option);
      // Right after its mode a value it needs may begin with one "-" (a file
      // named so), but never as -D<dir> or -U do, which stand anywhere.
      const bool needed = open.option && open.values.size() < FewestValues(*open.option) &&
                          (open.option->takes != Takes::kValues || open.option->completes == Completes::kFiles) && adjacent &&
                          !IsShortOption(arg);
      if (wanted && (IsPlainValue(arg) || needed)) {
        open.values.emplace_back(arg);
        open.adjacent = true;
      } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
        TakeShortOption(arg, c);
      } else if (stray.empty()) {
        stray = arg;
      }
      continue;
    }
    const size_t equals = arg.find('=');
    const bool has_inline = equals != std::string_view::npos;
    const std::string_view name = arg.substr(2, has_inline ? equals - 2 : arg.npos);
    const LongOption* o = FindOption(name);
    if (!o) return "unknown option " + std::string(arg.substr(0, equals));
    const std::string_view inline_value = has_inline ? arg.substr(equals + 1) : "";
    if (o->mode == Mode::kEditor) {
      std::string value;
      if (std::string e = BesideValue(*o, inline_value, has_inline, argc, argv, i, value); !e.empty()) return e;
      if (std::string e = o->take(c, value); !e.empty()) return e;
      c.besides |= o->beside;
      continue;
    }
    if (std::string e = CloseMode(open, c); !e.empty()) return e;
    if (has_inline && (o->takes == Takes::kNothing || o->takes == Takes::kTwoValues))
      return "--" + std::string(o->name) + " takes no \"=\"";
    open.option = o;
    if (has_inline) open.values.emplace_back(inline_value);
    open.adjacent = true;
  }
  if (std::string e = CloseMode(open, c); !e.empty()) return e;
  // The editor ignores other arguments, as it always has; a mode takes none beside its own.
  const bool inmode = c.mode != Mode::kEditor && c.mode != Mode::kHelp && c.mode != Mode::kVersion;
  if (inmode && !stray.empty()) return "--" + c.modename + " does not take " + stray;
  return "";
}

bool IsMode(const LongOption& o) { return o.mode != Mode::kEditor; }

// "--a, --b and --c": the modes beside which an option may stand.
std::string ModesBeside(const LongOption& option) {
  std::vector<std::string> names;
  for (const LongOption& o : kOptions)
    if (IsMode(o) && (o.beside & option.beside)) names.push_back("--" + std::string(o.name));
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

// What does not go together once the whole line is read: each option beside
// a mode the mode's row does not name.
std::string CombinationError(const CommandLine& c) {
  if (c.mode == Mode::kHelp || c.mode == Mode::kVersion) return "";
  const LongOption* mode = c.mode == Mode::kEditor ? nullptr : FindOption(c.modename);
  if (mode && !c.misdashed.empty()) return MisdashedError(c.misdashed);
  const unsigned allowed = mode ? mode->beside : 0;
  for (const LongOption& o : kOptions)
    if (!IsMode(o) && (c.besides & o.beside & ~allowed))
      return "--" + std::string(o.name) + " goes with " + ModesBeside(o);
  if (c.json && c.quiet) return "--json and --quiet cannot be combined";
  if (c.update && c.mode != Mode::kEditor)
    return "-U cannot be combined with --" + c.modename + ": run yakocfg -U on its own first";
  return "";
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine c;
  c.error = ReadArguments(argc, argv, c);
  if (c.error.empty()) c.error = CombinationError(c);
  return c;
}

std::vector<OptionInfo> LongOptions() {
  std::vector<OptionInfo> all;
  for (const LongOption& o : kOptions)
    all.push_back({o.name, o.value, o.takes == Takes::kMaybeValue, o.take != nullptr, o.completes, o.usage});
  return all;
}

std::string UsageText() {
  std::string text =
      "Usage: yakocfg [-D<dir>] [-U] [OPTION...]\n"
      "Without a mode the full-screen editor runs (-U: updates YAKO.CFG without screens).\n"
      "-D<dir>: look for CONFIG.SL2 in dir first, then in SLBBS.\n";
  for (const LongOption& o : kOptions) {
    std::string left = "  --";
    left += o.name;
    if (!o.value.empty()) left.append(" ").append(o.value);
    left.resize(std::max<size_t>(left.size() + 1, 24), ' ');
    const std::string with = !IsMode(o) && o.beside != kAnyMode ? "with " + ModesBeside(o) + ": " : "";
    const std::string usage = with + std::string(o.usage);
    // A line too long for a terminal of 80 columns goes on at the column of the usage.
    const size_t cut = left.size() + usage.size() > 79 ? usage.rfind(' ', 79 - left.size()) : std::string::npos;
    text += cut == std::string::npos ? left + usage + "\n"
                                     : left + usage.substr(0, cut) + "\n" + std::string(left.size(), ' ') +
                                           usage.substr(cut + 1) + "\n";
  }
  text += "The options beside a mode may stand anywhere, also between the mode and its values.\n";
  text += kExitCodes;
  return text + "Keys read like public.room_c.allow_whisper; --keys lists them all.\n";
}

}  // namespace yako
