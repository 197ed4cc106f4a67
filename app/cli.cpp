// The text modes. Each mode finds "YAKO.CFG" as the editor does (-D, SLBBS,
// the current directory, then the host's data path), or takes it from --cfg,
// and works on its bytes in memory: the file is read without being created or
// lengthened, and written only by --import, --set and --restore, through the
// editor's own write path, when a byte changes. What an import or a setting
// does is worked out from the bytes read alone (PlanChange); writing it is a
// step of its own.
#include "app/cli.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "app/json.h"
#include "app/report.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "platform/term.h"
#include "platform/letters.h"
#include "store/check.h"
#include "store/diff.h"
#include "store/hostcfg.h"
#include "store/image.h"
#include "store/quoting.h"
#include "store/save.h"
#include "store/settings.h"
#include "store/textform.h"
#include "store/values.h"
#include "store/version.h"

namespace yako {

const char* const kProgramVersion = YAKO_PROGRAM_VERSION;

namespace {

// The longest text read: the export of the longest YAKO.CFG the text form
// holds (1 MiB, 16 bytes a line) fits with room to spare.
constexpr size_t kLongestText = 4u << 20;

// Why an import or setting refused to save: errors in what was given, found
// on the file as read under the save lock.
constexpr char kGivenHasErrors[] = "what was given has errors";

// What a user typed or a file holds may come back in a message: its control
// bytes are shown as \xNN, never sent to the terminal.
void Complain(const std::string& text) { platform::console_error("yakocfg: " + ControlBytesShown(text) + "\n"); }

void HintUsage() { platform::console_error("Try yakocfg --help.\n"); }

// A host path and, when it differs, the file on this machine: "DATA\YAKO.CFG (/srv/bbs/DATA/YAKO.CFG)".
std::string Named(const std::string& name) {
  const std::string native = platform::native_path(name);
  if (native.empty()) return name + " (its drive is not mapped: DOSDRIVE_" + name.substr(0, 1) + " is not set)";
  const std::string here = std::filesystem::absolute(native).lexically_normal().string();
  return here == name ? name : name + " (" + here + ")";
}

// Reports a file that could not be read or written, with the system's reason; false.
bool ReportFileTrouble(const std::string& what, const std::string& name) {
  platform::report_error(("yakocfg: cannot " + what + " " + ControlBytesShown(name)).c_str());
  return false;
}

// The whole of a text, "-" standard input, through any stream.
bool ReadWhole(const std::string& name, std::string& text) {
  const std::string trouble = platform::read_stream(name, kLongestText, text);
  if (trouble.empty()) return true;
  Complain("cannot read " + name + ": " + trouble);
  return false;
}

// Writes a text as the whole of a file, "-" standard output, or into a stream.
bool WriteWhole(const std::string& name, const std::string& text) {
  if (name == "-") {
    platform::console_print(text);
    return true;
  }
  if (platform::is_stream(name)) {
    const std::string trouble = platform::write_stream(name, text);
    if (!trouble.empty()) Complain("cannot write " + name + ": " + trouble);
    return trouble.empty();
  }
  // A new file renamed over the old one: a failed export leaves no half text.
  return platform::replace_whole(name, std::vector<uint8_t>(text.begin(), text.end())) ||
         ReportFileTrouble("write", name);
}

// Where CONFIG.SL2 was looked for, for the message that it was not found.
std::string Places(std::vector<std::string> names) {
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " and ") + Named(name);
  return text;
}

// "YAKO.CFG" as found: its name, and the host's highest node (0 with --cfg)
// with the CONFIG.SL2 it was read from, as messages name it.
struct CfgPlace {
  std::string name;
  int highestnode = 0;
  std::string host;
};

// False, having said where CONFIG.SL2 was looked for, when there is no board.
bool FindCfg(const CommandLine& c, CfgPlace& place) {
  if (!c.cfg.empty()) {
    place.name = c.cfg;
    return true;
  }
  MakeEnvironment();
  const std::vector<std::string> names = HostConfigNames(c.hostdir);
  for (const std::string& host : names)
    if (ReadHostConfig(host)) {
      place.name = CfgFileName();
      place.highestnode = config.maxnode;
      place.host = Named(host);
      return true;
    }
  Complain("CONFIG.SL2 was not found; looked for " + Places(names));
  return false;
}

// "YAKO.CFG" as read, and as the editor sees it.
struct CfgBytes {
  std::string name;
  int highestnode = 0;
  std::string host;  // the CONFIG.SL2 highestnode is from
  bool exists = false;
  std::vector<uint8_t> stored;  // as the file holds them
  std::vector<uint8_t> image;   // lengthened to 4096 when shorter
  std::string trouble;          // why it was there and not taken, when it was not
};

// A mode that shows or checks settings only reads no further than they go.
enum class Reach { kWhole, kSettings };

bool LoadBytes(const std::string& name, CfgBytes& cfg, Reach reach) {
  cfg.name = name;
  CfgFound found = reach == Reach::kWhole ? ReadCfg(name) : ReadCfgSettings(name);
  cfg.exists = found.exists;
  if (found.exists && !found.readable) {
    Complain("cannot read " + Named(name) + ": " + found.error);
    cfg.trouble = found.error;
    return false;
  }
  cfg.stored = std::move(found.bytes);
  if (IsTextForm(cfg.stored)) {
    Complain(Named(name) + " holds the text form, not the binary YAKO.CFG (--import reads the text)");
    cfg.trouble = "it holds the text form";
    return false;
  }
  cfg.image = LengthenedFile(cfg.stored);
  return true;
}

bool LoadCfg(const CommandLine& c, CfgBytes& cfg, Reach reach = Reach::kWhole) {
  CfgPlace place;
  if (!FindCfg(c, place) || !LoadBytes(place.name, cfg, reach)) return false;
  cfg.highestnode = place.highestnode;
  cfg.host = place.host;
  return true;
}

// A YAKO.CFG that must be there to be read truthfully: its settings.
bool LoadExistingCfg(const CommandLine& c, CfgBytes& cfg) {
  if (!LoadCfg(c, cfg, Reach::kSettings)) return false;
  if (!cfg.exists) Complain(Named(cfg.name) + " does not exist");
  return cfg.exists;
}

// What the editor would do to the file before anything else, or "".
std::string LengtheningNote(const CfgBytes& cfg) {
  if (!cfg.exists) return "YAKO.CFG does not exist yet: these are the values the editor gives a new one";
  if (cfg.stored.size() >= static_cast<size_t>(kCfgFileSize)) return "";
  return "YAKO.CFG is " + std::to_string(cfg.stored.size()) +
         " bytes long: shown as the editor brings it up to 4096 bytes";
}

void PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) platform::console_print(line + "\n");
}

void PrintErrors(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) platform::console_error(ControlBytesShown(line) + "\n");
}

// YAKO.CFG for a mode that writes it: one that is there and cannot be
// taken gets the save's own "YAKO.CFG not saved: ..." line as well.
bool LoadCfgToWrite(const CommandLine& c, CfgBytes& cfg) {
  if (LoadCfg(c, cfg)) return true;
  if (!cfg.trouble.empty() && !c.dryrun) {
    SaveResult refused;
    refused.outcome = SaveOutcome::kFailed;
    refused.why = cfg.trouble;
    PrintErrors(SaveReport(refused));
  }
  return false;
}

// --- Export, get, keys ------------------------------------------------------------

int Export(const CommandLine& c) {
  CfgBytes cfg;
  if (!LoadCfg(c, cfg)) return kModeTrouble;
  std::vector<std::string> notes;
  if (std::string note = LengtheningNote(cfg); !note.empty()) notes.push_back(note);
  if (!cfg.exists) Complain(Named(cfg.name) + " does not exist: the export holds the values the editor gives a new one");
  const std::string out = c.values.empty() ? "-" : c.values[0];
  if (out != "-")
    for (const std::string& kept : CfgAndBackupNames(cfg.name))
      if (platform::same_file(out, kept) || platform::native_path(out) == platform::native_path(kept)) {
        Complain("the text is not written over " + Named(kept) + " itself");
        return kModeTrouble;
      }
  const std::string text = c.json ? ExportJson(cfg.image, notes) : ExportText(cfg.image, notes);
  return WriteWhole(out, text) ? kModeDone : kModeTrouble;
}

int Get(const CommandLine& c) {
  for (const std::string& name : c.values)
    if (!FindSetting(name) && !IsSection(name)) {
      Complain("unknown key " + name + " (yakocfg --keys lists them all)");
      return kModeFound;
    }
  CfgBytes cfg;
  if (!LoadExistingCfg(c, cfg)) return kModeTrouble;
  if (c.json) {
    platform::console_print(GetJson(cfg.image, c.values));
    return kModeDone;
  }
  for (const std::string& name : c.values) {
    const Setting* s = FindSetting(name);
    platform::console_print(s ? Quoted(ExactValueText(*s, cfg.image)) + "\n" : SectionText(cfg.image, name));
  }
  return kModeDone;
}

int Keys(const CommandLine& c) {
  const std::string prefix = c.values.empty() ? "" : c.values[0];
  std::string out;
  for (const Setting& s : Settings())
    if (KeyUnder(s.key, LowerCase(prefix)))
      out += std::string(s.key) + "\t" + KindName(s) + "\t" + OfferedValues(s) + "\n";
  if (out.empty()) {
    Complain("no key is " + prefix + " or under it (yakocfg --keys lists them all)");
    return kModeFound;
  }
  platform::console_print(out);
  return kModeDone;
}

// --- Import, set, restore: worked out from the bytes read, then written -----------

// What applying assignments to the file as read gives.
struct PlannedChange {
  std::vector<uint8_t> bytes;  // what the file is to hold
  std::vector<std::string> errors;
};

PlannedChange PlanChange(const CfgBytes& cfg, const std::vector<Assignment>& list, std::vector<std::string> errors) {
  PlannedChange plan{cfg.image, std::move(errors)};
  ApplyAssignments(list, plan.bytes, plan.errors);
  return plan;
}

bool Unchanged(const CfgBytes& cfg, const std::vector<uint8_t>& bytes) { return cfg.exists && bytes == cfg.stored; }

// --dry-run: the headline and the changes; 0 when nothing would change, 1 when something would.
int ShowPlan(const CommandLine& c, const CfgBytes& cfg, const PlannedChange& plan) {
  const bool unchanged = Unchanged(cfg, plan.bytes);
  if (!c.quiet) {
    const std::vector<std::string> lines = DiffLines(cfg.image, plan.bytes);
    // As the save's own headline: a missing or short file is named so first.
    const std::string would =
        !cfg.exists ? "it would be created with the default settings"
        : cfg.stored.size() < plan.bytes.size() && cfg.stored.size() < static_cast<size_t>(kCfgFileSize)
            ? "it would be lengthened from " + std::to_string(cfg.stored.size()) + " to " +
                  std::to_string(plan.bytes.size()) + " bytes"
            : SettingCount(lines.size()) + " would change";
    platform::console_print(unchanged ? "YAKO.CFG unchanged (--dry-run)\n" : "YAKO.CFG not saved (--dry-run): " + would + "\n");
    PrintLines(lines);
  }
  return unchanged ? kModeDone : kModeFound;
}

// Writes through the one locked read-modify-write: `apply` works on the
// file as it is read under the save lock. Says what the save did, as the
// editor does; a save that failed says so on standard error.
int SaveAndReport(const CommandLine& c, const std::string& name, const ApplyFn& apply) {
  const SaveResult r = ApplyToCfgFile(name, c.backups.value_or(kDefaultBackups), apply);
  if (!SaveSucceeded(r)) {
    if (r.why != kGivenHasErrors) PrintErrors(SaveReport(r));
    return r.why == kGivenHasErrors ? kModeFound : kModeTrouble;
  }
  if (!c.quiet) PrintLines(SaveReport(r));
  return kModeDone;
}

int ApplyToCfg(const CommandLine& c, const std::vector<Assignment>& list, std::vector<std::string> errors) {
  CfgBytes cfg;
  if (!LoadCfgToWrite(c, cfg)) return kModeTrouble;
  const PlannedChange plan = PlanChange(cfg, list, std::move(errors));
  if (!plan.errors.empty()) {
    PrintErrors(plan.errors);
    Complain("nothing was written to " + Named(cfg.name));
    return c.dryrun ? kModeTrouble : kModeFound;
  }
  if (c.dryrun) return ShowPlan(c, cfg, plan);
  // The same assignments again, onto the file as another writer may have
  // left it meanwhile: what they do not name stays as that writer made it.
  std::vector<std::string> late;
  const int code = SaveAndReport(c, cfg.name, [&](std::vector<uint8_t>& bytes) {
    ApplyAssignments(list, bytes, late);
    return late.empty() ? std::string() : std::string(kGivenHasErrors);
  });
  if (!late.empty()) {
    PrintErrors(late);
    Complain("nothing was written to " + Named(cfg.name));
  }
  return code;
}

int Import(const CommandLine& c) {
  std::string text;
  if (!ReadWhole(c.values[0], text)) return kModeTrouble;
  std::vector<std::string> errors;
  const std::vector<Assignment> list = ReadTextForm(text, c.values[0] == "-" ? "standard input" : c.values[0], errors);
  return ApplyToCfg(c, list, errors);
}

int Set(const CommandLine& c) {
  std::vector<std::string> errors;
  const std::vector<Assignment> list = ReadSetArguments(c.values, errors);
  return ApplyToCfg(c, list, errors);
}

// A backup beside YAKO.CFG, read as YAKO.CFG is (never through a link
// another user planted); false, having said why, when it is there and cannot be read.
bool ReadBackup(const std::string& name, std::vector<uint8_t>& bytes, bool must_exist) {
  const CfgFound found = ReadCfg(name);
  if (found.exists && !found.readable) Complain("cannot read " + Named(name) + ": " + found.error);
  if (!found.exists && must_exist) Complain(Named(name) + " does not exist");
  bytes = found.bytes;
  return found.readable;
}

// The backups' names beside YAKO.CFG: YAKO.BK1 first.
std::vector<std::string> BackupNames(const std::string& cfgname) {
  std::vector<std::string> names = CfgAndBackupNames(cfgname);
  names.erase(names.begin());
  return names;
}

int ListBackups(const CommandLine& c) {
  CfgBytes cfg;
  if (!LoadCfg(c, cfg)) return kModeTrouble;
  const std::vector<std::string> names = BackupNames(cfg.name);
  for (size_t n = 0; n < names.size(); ++n) {
    struct stat st;
    std::vector<uint8_t> bytes;
    if (lstat(platform::native_path(names[n]).c_str(), &st) != 0 || !ReadBackup(names[n], bytes, false)) continue;
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&st.st_mtime));
    const size_t differ = DiffLines(LengthenedFile(bytes), cfg.image).size();
    platform::console_print(BackupName(static_cast<int>(n) + 1) + "  " + when + "  " + std::to_string(bytes.size()) +
                       " bytes  " + (differ == 0 ? "the same as YAKO.CFG" : SettingCount(differ) + (differ == 1 ? " differs" : " differ")) + "\n");
  }
  return kModeDone;
}

int Restore(const CommandLine& c) {
  const std::string& number = c.values[0];
  if (number.size() != 1 || number[0] < '1' || number[0] > '9') {
    Complain("--restore takes the number of a backup, 1 to 9");
    HintUsage();
    return kModeTrouble;
  }
  CfgBytes cfg;
  if (!LoadCfgToWrite(c, cfg)) return kModeTrouble;
  const std::string name = BackupNames(cfg.name)[static_cast<size_t>(number[0] - '1')];
  std::vector<uint8_t> bytes;
  if (!ReadBackup(name, bytes, true)) return kModeTrouble;
  if (IsTextForm(bytes)) {
    Complain(Named(name) + " holds the text form, not a YAKO.CFG");
    return kModeTrouble;
  }
  return SaveAndReport(c, cfg.name, [&](std::vector<uint8_t>& file) {
    file = bytes;
    return std::string();
  });
}

// --- Check and diff ---------------------------------------------------------------

int Check(const CommandLine& c) {
  CfgBytes cfg;
  if (!LoadExistingCfg(c, cfg)) return kModeTrouble;
  std::vector<std::string> findings;
  if (cfg.stored.size() < static_cast<size_t>(kCfgFileSize))
    findings.push_back(Named(cfg.name) + ": " + std::to_string(cfg.stored.size()) +
                       " bytes, shorter than 4096 (yakocfg -U brings it up to date)");
  const std::vector<std::string> more = CheckFindings(cfg.image, cfg.highestnode, cfg.host);
  findings.insert(findings.end(), more.begin(), more.end());
  if (c.json) platform::console_print(CheckJson(findings));
  else PrintLines(findings);
  if (findings.empty() && !c.quiet && !c.json) platform::console_print(Named(cfg.name) + ": nothing found\n");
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
  if (!side.text && whole.size() > static_cast<size_t>(kLongestCfgFile)) {
    Complain("cannot read " + name + ": it is " + std::to_string(whole.size()) + " bytes long, and a YAKO.CFG of more than " +
             std::to_string(kLongestCfgFile) + " bytes is not read");
    return false;
  }
  if (side.text) side.list = ReadTextForm(whole, name, errors);
  else side.image = LengthenedFile(std::vector<uint8_t>(whole.begin(), whole.end()));
  return true;
}

// A text side stands for what applying it to the other side (or, for two
// texts, to a new file) gives.
void ApplySide(DiffSide& side, const std::vector<uint8_t>& base, std::vector<std::string>& errors) {
  if (!side.text) return;
  side.image = base;
  ApplyAssignments(side.list, side.image, errors);
}

int Diff(const CommandLine& c) {
  DiffSide a, b;
  std::vector<std::string> errors;
  if (!LoadSide(c.values[0], a, errors) || !LoadSide(c.values[1], b, errors)) return kModeTrouble;
  ApplySide(a, b.text ? LengthenedFile({}) : b.image, errors);
  ApplySide(b, a.image, errors);
  if (!errors.empty()) {
    PrintErrors(errors);
    return kModeTrouble;
  }
  const std::vector<std::string> lines = DiffLines(a.image, b.image);
  if (c.json) platform::console_print(DiffJson(a.image, b.image));
  else PrintLines(lines);
  return lines.empty() ? kModeDone : kModeFound;
}

int Version() {
  platform::console_print(std::string("yakocfg ") + kProgramVersion + " (configuration " + kVersion + ", text form " +
                     std::to_string(kTextFormVersion) + ")\n");
  return kModeDone;
}

}  // namespace

int RefuseCommandLine(const CommandLine& c) {
  Complain(c.error);
  HintUsage();
  return kModeTrouble;
}

int RunMode(const CommandLine& c) {
  platform::console_never_wait();
  switch (c.mode) {
    case Mode::kExport: return Export(c);
    case Mode::kImport: return Import(c);
    case Mode::kDiff: return Diff(c);
    case Mode::kCheck: return Check(c);
    case Mode::kGet: return Get(c);
    case Mode::kSet: return Set(c);
    case Mode::kKeys: return Keys(c);
    case Mode::kListBackups: return ListBackups(c);
    case Mode::kRestore: return Restore(c);
    case Mode::kHelp: platform::console_print(UsageText()); return kModeDone;
    case Mode::kVersion: return Version();
    case Mode::kEditor: break;
  }
  return kModeTrouble;
}

}  // namespace yako
