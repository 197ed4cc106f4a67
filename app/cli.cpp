// The long options and the text modes. Each mode finds "YAKO.CFG" as the
// editor does (-D, SLBBS, the current directory, then the host's data path),
// or takes it from --cfg, and works on its bytes in memory: the file is read
// without being created or lengthened, and written only by --import and
// --set, through the editor's own write path, when a byte changes.
#include "app/cli.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/term.h"
#include "store/check.h"
#include "store/hostcfg.h"
#include "app/report.h"
#include "store/image.h"
#include "store/save.h"
#include "store/settings.h"
#include "store/textform.h"
#include "store/version.h"

namespace yako {

const char* const kProgramVersion = YAKO_PROGRAM_VERSION;

bool nomouse = false;
bool monochrome = false;
bool asciionly = false;

namespace {

enum class Mode { kEditor, kExport, kImport, kDiff, kCheck, kGet, kSet, kHelp, kVersion };
enum class Takes { kNothing, kValue, kMaybeValue, kTwoValues, kValues };

// What the command line asks for.
struct Request {
  Mode mode = Mode::kEditor;
  std::string modename;
  std::vector<std::string> values;
  std::string cfg;  // --cfg; empty: the board's
  bool quiet = false;
  bool update = false;  // -U was given
  int backups = 5;      // --backups
};

// Takes the value of an option beside a mode; returns "" or what is wrong.
using Taker = std::string (*)(Request&, const std::string& value);

std::string TakeCfg(Request& r, const std::string& value) {
  if (value.empty()) return "--cfg needs the path of a YAKO.CFG";
  r.cfg = value;
  return "";
}

std::string TakeQuiet(Request& r, const std::string&) {
  r.quiet = true;
  return "";
}

std::string TakeBackups(Request& r, const std::string& value) {
  // The backups are YAKO.BK1 to YAKO.BK9: names the DOS side reads as they are.
  const bool digit = value.size() == 1 && value[0] >= '0' && value[0] <= '9';
  if (!digit) return "--backups takes a number from 0 to 9";
  r.backups = std::stoi(value);
  return "";
}

template <bool* flag>
std::string TakeSwitch(Request&, const std::string&) {
  *flag = true;
  return "";
}

struct LongOption {
  std::string_view name;
  std::string_view value;  // what it takes, for the usage line
  Takes takes;
  Mode mode;     // the mode it chooses; kEditor for an option beside a mode
  Taker take;    // for an option beside a mode
  std::string_view usage;
};

constexpr LongOption kOptions[] = {
    {"export", "[FILE]", Takes::kMaybeValue, Mode::kExport, nullptr,
     "write YAKO.CFG as text to FILE (none or \"-\": standard output)"},
    {"import", "FILE", Takes::kValue, Mode::kImport, nullptr,
     "apply a text (\"-\": standard input) to YAKO.CFG, all or nothing"},
    {"diff", "A B", Takes::kTwoValues, Mode::kDiff, nullptr,
     "the settings in which two files (YAKO.CFG or text) differ"},
    {"check", "", Takes::kNothing, Mode::kCheck, nullptr, "report what the door would stumble on in YAKO.CFG"},
    {"get", "KEY", Takes::kValue, Mode::kGet, nullptr, "print the value of one setting"},
    {"set", "KEY=VALUE...", Takes::kValues, Mode::kSet, nullptr, "change settings, all or nothing"},
    {"cfg", "PATH", Takes::kValue, Mode::kEditor, TakeCfg,
     "with --export, --import, --check, --get, --set: this YAKO.CFG, no CONFIG.SL2"},
    {"quiet", "", Takes::kNothing, Mode::kEditor, TakeQuiet,
     "with --check, --import, --set: print nothing when all is well"},
    {"backups", "N", Takes::kValue, Mode::kEditor, TakeBackups,
     "keep N earlier versions of YAKO.CFG when saving (0-9)"},
    {"no-mouse", "", Takes::kNothing, Mode::kEditor, TakeSwitch<&nomouse>, "the editor: leave the mouse alone"},
    {"mono", "", Takes::kNothing, Mode::kEditor, TakeSwitch<&monochrome>, "the editor: draw without colours"},
    {"ascii", "", Takes::kNothing, Mode::kEditor, TakeSwitch<&asciionly>, "the editor: draw plain ASCII only"},
    {"help", "", Takes::kNothing, Mode::kHelp, nullptr, "this text"},
    {"version", "", Takes::kNothing, Mode::kVersion, nullptr, "the version"},
};

constexpr const char* kExitCodes =
    "Exit codes:\n"
    "  editor, -U        1 done, 0 CONFIG.SL2 not found, 2 YAKO.CFG not read or written (-U),\n"
    "                    or no terminal (editor)\n"
    "  --export          0 done, 2 trouble\n"
    "  --get             0 done, 1 unknown key, 2 trouble\n"
    "  --import, --set   0 done (whether or not anything changed), 1 errors in what was\n"
    "                    given (nothing written), 2 trouble\n"
    "  --diff            0 the same, 1 different, 2 trouble\n"
    "  --check           0 nothing found, 1 findings, 2 YAKO.CFG could not be read\n"
    "  --help, --version 0\n"
    "Trouble: CONFIG.SL2 not found, a file not read or written, a wrong command line.\n";

const LongOption* FindOption(std::string_view name) {
  for (const LongOption& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

std::string UsageText() {
  std::string text =
      "Usage: yakocfg [-D<dir>] [-U] [OPTION...]\n"
      "Without a mode the full-screen editor runs (-U: updates YAKO.CFG without screens).\n"
      "-D<dir>: look for CONFIG.SL2 in dir first, then in SLBBS.\n";
  for (const LongOption& o : kOptions) {
    std::string left = "  --" + std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
    left.resize(std::max<size_t>(left.size() + 1, 24), ' ');
    text += left + std::string(o.usage) + "\n";
  }
  text += kExitCodes;
  return text + "Keys read like public.room_c.allow_whisper; --export lists them all.\n";
}

// --- The command line ---------------------------------------------------------

bool IsLong(std::string_view arg) { return arg.size() > 2 && arg.substr(0, 2) == "--"; }

// The values an option takes from its own "=VALUE" and the arguments after it.
std::string ValuesOf(const LongOption& o, std::string_view inline_value, bool has_inline, int argc, char** argv,
                     int& i, std::vector<std::string>& values) {
  // A value never begins with "--"; one that may be left out does not begin with "-" either ("-" alone excepted).
  const auto next_is_value = [&](bool maybe) {
    if (i + 1 >= argc) return false;
    const std::string_view next = argv[i + 1];
    if (next.substr(0, 2) == "--") return false;
    return !maybe || next == "-" || next.empty() || next[0] != '-';
  };
  if (has_inline) {
    if (o.takes == Takes::kNothing || o.takes == Takes::kTwoValues)
      return "--" + std::string(o.name) + " takes no \"=\"";
    values.emplace_back(inline_value);
  }
  const size_t wanted = o.takes == Takes::kTwoValues ? 2 : (o.takes == Takes::kValue ? 1 : 0);
  while (values.size() < wanted && next_is_value(false)) values.emplace_back(argv[++i]);
  if (values.size() < wanted) return "--" + std::string(o.name) + " needs " + std::string(o.value);
  if (o.takes == Takes::kMaybeValue && values.empty() && next_is_value(true)) values.emplace_back(argv[++i]);
  if (o.takes == Takes::kValues) {
    while (next_is_value(true) && argv[i + 1][0] != '-') values.emplace_back(argv[++i]);
    if (values.empty()) return "--" + std::string(o.name) + " needs " + std::string(o.value);
  }
  return "";
}

std::string TakeOption(const LongOption& o, std::vector<std::string> values, Request& r) {
  if (o.mode == Mode::kEditor) return o.take(r, values.empty() ? "" : values[0]);
  if (r.mode != Mode::kEditor && r.mode != o.mode)
    return "--" + r.modename + " and --" + std::string(o.name) + " cannot be combined";
  if (r.mode == o.mode) return "--" + std::string(o.name) + " is given twice";
  r.mode = o.mode;
  r.modename = o.name;
  r.values = std::move(values);
  return "";
}

std::string ReadCommandLine(int argc, char** argv, Request& r) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 2) != "--") continue;  // -D, -U and the rest keep the old rule
    const size_t equals = arg.find('=');
    const std::string_view name = arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
    const LongOption* o = FindOption(name);
    if (!o) return "unknown option " + std::string(arg.substr(0, equals));
    std::vector<std::string> values;
    const std::string_view inline_value = equals == std::string_view::npos ? "" : arg.substr(equals + 1);
    if (std::string e = ValuesOf(*o, inline_value, equals != std::string_view::npos, argc, argv, i, values);
        !e.empty())
      return e;
    if (std::string e = TakeOption(*o, std::move(values), r); !e.empty()) return e;
  }
  return "";
}

// What does not go together once the whole line is read.
std::string Mismatch(const Request& r) {
  const bool onfile = r.mode == Mode::kExport || r.mode == Mode::kImport || r.mode == Mode::kCheck ||
                      r.mode == Mode::kGet || r.mode == Mode::kSet;
  if (!r.cfg.empty() && !onfile) return "--cfg goes with --export, --import, --check, --get and --set";
  const bool reports = r.mode == Mode::kCheck || r.mode == Mode::kImport || r.mode == Mode::kSet;
  if (r.quiet && !reports) return "--quiet goes with --check, --import and --set";
  if (r.update && r.mode != Mode::kEditor)
    return "-U cannot be combined with --" + r.modename + ": run yakocfg -U on its own first";
  return "";
}

// --- Files ----------------------------------------------------------------------

void Complain(const std::string& text) { dos::console_error("yakocfg: " + text + "\n"); }

bool Failed(const std::string& what, const std::string& name) {
  dos::report_error(("yakocfg: cannot " + what + " " + name).c_str());
  return false;
}

// The whole of a file, "-" standard input.
bool ReadWhole(const std::string& name, std::string& text) {
  const std::string path = name == "-" ? "/dev/stdin" : name;
  const int fd = dos::open_file(path, dos::kOpenReadOnly);
  if (fd < 0) return Failed("read", name);
  char buffer[65536];
  int got = 0;
  text.clear();
  while ((got = dos::read_file(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  dos::close_file(fd);
  return got == 0 || Failed("read", name);
}

// Writes a text as the whole of a file, "-" standard output.
bool WriteWhole(const std::string& name, const std::string& text) {
  if (name == "-") {
    dos::console_print(text);
    return true;
  }
  // A new file renamed over the old one: a failed export leaves no half text.
  return dos::replace_whole(name, std::vector<uint8_t>(text.begin(), text.end())) || Failed("write", name);
}

// Where CONFIG.SL2 was looked for, for the message that it was not found.
std::string Places(std::vector<std::string> names) {
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::string text;
  for (const std::string& name : names) {
    const std::string native = dos::native_path(name);
    text += (text.empty() ? "" : " and ") + name;
    if (native.empty()) text += " (its drive is not mapped: DOSDRIVE_" + name.substr(0, 1) + ")";
    else if (native != name) text += " (" + native + ")";
  }
  return text;
}

// The name of YAKO.CFG: --cfg, or the board's. False, having said where
// CONFIG.SL2 was looked for, when there is no board.
bool FindCfg(const Request& r, std::string& name) {
  if (!r.cfg.empty()) {
    name = r.cfg;
    return true;
  }
  MakeEnvironment();
  const std::vector<std::string> names = HostConfigNames(cfgpath);
  for (const std::string& host : names)
    if (ReadHostConfig(host)) {
      name = CfgFileName();
      return true;
    }
  Complain("CONFIG.SL2 was not found; looked for " + Places(names));
  return false;
}

// "YAKO.CFG" as read, and as the editor sees it.
struct CfgBytes {
  std::string name;
  bool exists = false;
  std::vector<uint8_t> stored;  // as the file holds them
  std::vector<uint8_t> image;   // lengthened to 4096 when shorter
};

bool LoadBytes(const std::string& name, CfgBytes& cfg) {
  cfg.name = name;
  const CfgFound found = ReadCfg(name);
  cfg.exists = found.exists;
  if (found.exists && !found.readable) {
    Complain("cannot read " + name + ": " + found.error);
    return false;
  }
  cfg.stored = found.bytes;
  if (IsTextForm(cfg.stored)) {
    Complain(name + " holds the text form, not the binary YAKO.CFG (--import reads the text)");
    return false;
  }
  cfg.image = LengthenedFile(cfg.stored);
  return true;
}

bool LoadCfg(const Request& r, CfgBytes& cfg) {
  std::string name;
  return FindCfg(r, name) && LoadBytes(name, cfg);
}

// What the editor would do to the file before anything else, or "".
std::string LengtheningNote(const CfgBytes& cfg) {
  if (!cfg.exists) return "YAKO.CFG does not exist yet: these are the values the editor gives a new one";
  if (cfg.stored.size() >= static_cast<size_t>(kCfgFileSize)) return "";
  return "YAKO.CFG is " + std::to_string(cfg.stored.size()) +
         " bytes long: shown as the editor brings it up to 4096 bytes";
}

void PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) dos::console_print(line + "\n");
}

void PrintErrors(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) dos::console_error(line + "\n");
}

// --- The modes ----------------------------------------------------------------

int Export(const Request& r) {
  CfgBytes cfg;
  if (!LoadCfg(r, cfg)) return kModeTrouble;
  std::vector<std::string> notes;
  if (std::string note = LengtheningNote(cfg); !note.empty()) notes.push_back(note);
  const std::string out = r.values.empty() ? "-" : r.values[0];
  if (out != "-")
    for (const std::string& kept : CfgAndBackupNames(cfg.name))
      if (dos::same_file(out, kept) || dos::native_path(out) == dos::native_path(kept)) {
        Complain("the text is not written over " + kept + " itself");
        return kModeTrouble;
      }
  return WriteWhole(out, ExportText(cfg.image, notes)) ? kModeDone : kModeTrouble;
}

// Applies what --import or --set gave to the board's file, in one locked
// read-modify-write, and prints what the save did as the editor does.
int ApplyToCfg(const Request& r, const std::vector<Assignment>& list, std::vector<std::string> errors) {
  CfgBytes cfg;
  if (!LoadCfg(r, cfg)) return kModeTrouble;
  SaveResult saved;
  if (errors.empty()) {
    saved = ApplyToCfgFile(cfg.name, r.backups, [&](std::vector<uint8_t>& bytes) {
      ApplyAssignments(list, bytes, Beyond::kKept, errors);
      return errors.empty() ? std::string() : "what was given has errors";
    });
  } else {
    ApplyAssignments(list, cfg.image, Beyond::kKept, errors);  // for the errors it finds too
  }
  if (!errors.empty()) {
    PrintErrors(errors);
    Complain("nothing was written to " + cfg.name);
    return kModeFound;
  }
  if (!SaveSucceeded(saved)) {
    PrintErrors(SaveReport(saved));
    return kModeTrouble;
  }
  if (r.quiet) return kModeDone;
  if (saved.outcome == SaveOutcome::kSaved && saved.before_length < 0) dos::console_print(cfg.name + ": created\n");
  else if (saved.outcome == SaveOutcome::kSaved && saved.before_length < kCfgFileSize)
    dos::console_print(cfg.name + ": brought from " + std::to_string(saved.before_length) + " to 4096 bytes\n");
  PrintLines(SaveReport(saved));
  return kModeDone;
}

int Import(const Request& r) {
  std::string text;
  if (!ReadWhole(r.values[0], text)) return kModeTrouble;
  std::vector<std::string> errors;
  const std::vector<Assignment> list = ReadTextForm(text, r.values[0] == "-" ? "standard input" : r.values[0], errors);
  return ApplyToCfg(r, list, errors);
}

int Set(const Request& r) {
  std::vector<std::string> errors;
  const std::vector<Assignment> list = ReadSetArguments(r.values, errors);
  return ApplyToCfg(r, list, errors);
}

int Get(const Request& r) {
  CfgBytes cfg;
  if (!LoadCfg(r, cfg)) return kModeTrouble;
  const Setting* s = FindSetting(r.values[0]);
  if (!s) {
    Complain("unknown key " + r.values[0] + " (yakocfg --export lists them all)");
    return kModeFound;
  }
  dos::console_print(ValueText(*s, cfg.image) + "\n");
  return kModeDone;
}

int Check(const Request& r) {
  CfgBytes cfg;
  if (!LoadCfg(r, cfg)) return kModeTrouble;
  if (!cfg.exists) {
    Complain(cfg.name + " does not exist");
    return kModeTrouble;
  }
  std::vector<std::string> findings;
  if (cfg.stored.size() < static_cast<size_t>(kCfgFileSize))
    findings.push_back(cfg.name + ": " + std::to_string(cfg.stored.size()) +
                       " bytes, shorter than 4096 (yakocfg -U brings it up to date)");
  const std::vector<std::string> more = CheckFindings(cfg.image);
  findings.insert(findings.end(), more.begin(), more.end());
  PrintLines(findings);
  if (findings.empty() && !r.quiet) dos::console_print(cfg.name + ": nothing found\n");
  return findings.empty() ? kModeDone : kModeFound;
}

// One side of --diff: a YAKO.CFG, or a text (a file without a zero byte).
struct DiffSide {
  std::vector<uint8_t> image;
  bool text = false;
  std::vector<Assignment> list;
};

bool LoadSide(const std::string& name, DiffSide& side, std::vector<std::string>& errors) {
  std::string whole;
  if (!ReadWhole(name, whole)) return false;
  side.text = !whole.empty() && whole.find('\0') == std::string::npos;
  if (side.text) side.list = ReadTextForm(whole, name, errors);
  else side.image = LengthenedFile(std::vector<uint8_t>(whole.begin(), whole.end()));
  return true;
}

// A text side stands for what applying it to the other side (or, for two
// texts, to a new file) gives.
void ApplySide(DiffSide& side, const std::vector<uint8_t>& base, std::vector<std::string>& errors) {
  if (!side.text) return;
  side.image = base;
  ApplyAssignments(side.list, side.image, Beyond::kTaken, errors);
}

int Diff(const Request& r) {
  DiffSide a, b;
  std::vector<std::string> errors;
  if (!LoadSide(r.values[0], a, errors) || !LoadSide(r.values[1], b, errors)) return kModeTrouble;
  ApplySide(a, b.text ? LengthenedFile({}) : b.image, errors);
  ApplySide(b, a.image, errors);
  if (!errors.empty()) {
    PrintErrors(errors);
    return kModeTrouble;
  }
  const std::vector<std::string> lines = DiffLines(a.image, b.image);
  PrintLines(lines);
  return lines.empty() ? kModeDone : kModeFound;
}

int RunMode(const Request& r) {
  switch (r.mode) {
    case Mode::kExport: return Export(r);
    case Mode::kImport: return Import(r);
    case Mode::kDiff: return Diff(r);
    case Mode::kCheck: return Check(r);
    case Mode::kGet: return Get(r);
    case Mode::kSet: return Set(r);
    default: return kModeTrouble;
  }
}

// --help or --version anywhere answers at once, whatever else is given.
int Answer(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--help") {
      dos::console_print(UsageText());
      return kModeDone;
    }
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--version") {
      dos::console_print(std::string("yakocfg ") + kProgramVersion + " (configuration " +
                         kVersion + ", text form " + std::to_string(kTextFormVersion) + ")\n");
      return kModeDone;
    }
  return -1;
}

}  // namespace

int RunLongOptions(int argc, char** argv, bool update, int& backups) {
  if (std::none_of(argv + 1, argv + argc, [](const char* arg) { return IsLong(arg); })) return -1;
  if (const int code = Answer(argc, argv); code >= 0) return code;
  Request r;
  r.update = update;
  std::string error = ReadCommandLine(argc, argv, r);
  if (error.empty()) error = Mismatch(r);
  if (!error.empty()) {
    Complain(error + "\nTry yakocfg --help.");
    return kModeTrouble;
  }
  backups = r.backups;
  if (r.mode == Mode::kEditor) return -1;
  dos::console_never_wait();
  return RunMode(r);
}

}  // namespace yako
