// Finding, reading and writing the text modes' files.
#include "app/cli.h"
#include "app/cli_files.h"
#include "app/json.h"
#include "app/output.h"

#include <algorithm>
#include <filesystem>

#include "app/report.h"
#include "platform/files.h"
#include "platform/replace.h"
#include "platform/stream.h"
#include "platform/term.h"
#include "store/hostcfg.h"
#include "store/image.h"
#include "store/quoting.h"
#include "store/save.h"
#include "store/session.h"
#include "store/textform.h"

namespace yako {

namespace {

// Reports a file that could not be read or written, with the system's reason; false.
bool ReportFileTrouble(const std::string& what, const std::string& name) {
  platform::report_error(("yakocfg: cannot " + what + " " + ControlBytesShown(name)).c_str());
  return false;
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

// A relative data path is taken from the current directory, as the host's
// own programs take it; when that is not where CONFIG.SL2 is, where
// YAKO.CFG was looked for is said, so that a run from cron or another
// directory cannot make a board in the wrong place unnoticed.
void NoteRelativeDataPath(const std::string& host, const std::string& cfgname) {
  const std::string datapath = cfgname.substr(0, cfgname.size() - std::string_view("YAKO.CFG").size());
  const bool absolute = (datapath.size() >= 2 && datapath[1] == ':') || (!datapath.empty() && datapath[0] == '\\');
  if (absolute) return;
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path hostdir = fs::absolute(platform::native_path(host)).lexically_normal().parent_path();
  if (fs::equivalent(hostdir, fs::current_path(), error)) return;
  const std::string cfg = fs::absolute(platform::native_path(cfgname)).lexically_normal().string();
  // A notice, not a complaint: the mode goes on.
  platform::console_error("yakocfg: " +
                          ControlBytesShown((datapath.empty() ? std::string("the data path is empty")
                                                              : datapath + " is relative") +
                                            ": YAKO.CFG is " + cfg + ", not under " + hostdir.string()) +
                          "\n");
}

// A -D directory must be there: a typo never falls back on another board.
bool HostDirectoryThere(const std::string& hostdir) {
  if (hostdir.empty()) return true;
  const std::string native = platform::native_path(hostdir);
  std::error_code error;
  if (!native.empty() && std::filesystem::is_directory(native, error)) return true;
  Complain("the -D directory " + Named(hostdir) + " does not exist");
  return false;
}

// False, having said where CONFIG.SL2 was looked for, when there is no board.
bool FindCfg(const CommandLine& c, CfgPlace& place) {
  if (!c.cfg.empty()) {
    place.name = c.cfg;
    return true;
  }
  if (!HostDirectoryThere(c.hostdir)) return false;
  MakeEnvironment();
  const std::vector<std::string> names = HostConfigNames(c.hostdir);
  for (const std::string& host : names)
    if (ReadHostConfig(host)) {
      place.name = CfgFileName();
      place.highestnode = config.maxnode;
      place.host = Named(host);
      NoteRelativeDataPath(host, place.name);
      return true;
    }
  Complain("CONFIG.SL2 was not found; looked for " + Places(names));
  return false;
}

bool LoadBytes(const std::string& name, CfgBytes& cfg, CfgReach reach) {
  cfg.name = name;
  CfgFound found = reach == CfgReach::kWhole ? ReadCfg(name) : ReadCfgSettings(name);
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

}  // namespace

namespace {
std::string first_complaint;
}  // namespace

void Complain(const std::string& text) {
  if (first_complaint.empty()) first_complaint = ControlBytesShown(text);
  platform::console_error("yakocfg: " + ControlBytesShown(text) + "\n");
}

std::string FirstComplaint() { return first_complaint; }
void HintUsage() { platform::console_error("Try yakocfg --help.\n"); }

void PrintLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) PrintOut(line + "\n");
}

void PrintErrors(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) platform::console_error(ControlBytesShown(line) + "\n");
}

std::string Named(const std::string& name) {
  const std::string native = platform::native_path(name);
  if (native.empty()) return name + " (its drive is not mapped: DOSDRIVE_" + name.substr(0, 1) + " is not set)";
  const std::string here = std::filesystem::absolute(native).lexically_normal().string();
  return here == name ? name : name + " (" + here + ")";
}

bool ReadWhole(const std::string& name, std::string& text) {
  const std::string trouble = platform::read_stream(name, kLongestText, text);
  if (trouble.empty()) return true;
  Complain("cannot read " + name + ": " + trouble);
  return false;
}

bool WriteWhole(const std::string& name, const std::string& text) {
  if (name == "-") return PrintOut(text);
  if (platform::is_stream(name)) {
    const std::string trouble = platform::write_stream(name, text);
    if (!trouble.empty()) Complain("cannot write " + name + ": " + trouble);
    return trouble.empty();
  }
  // A new file renamed over the old one: a failed export leaves no half text.
  return platform::replace_whole(name, std::vector<uint8_t>(text.begin(), text.end())) ||
         ReportFileTrouble("write", name);
}

bool LoadCfg(const CommandLine& c, CfgBytes& cfg, CfgReach reach) {
  CfgPlace place;
  if (!FindCfg(c, place) || !LoadBytes(place.name, cfg, reach)) return false;
  cfg.highestnode = place.highestnode;
  cfg.host = place.host;
  return true;
}

bool LoadExistingCfg(const CommandLine& c, CfgBytes& cfg) {
  if (!LoadCfg(c, cfg, CfgReach::kSettings)) return false;
  if (!cfg.exists) Complain(Named(cfg.name) + " does not exist");
  return cfg.exists;
}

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

bool ReadBackup(const std::string& name, std::vector<uint8_t>& bytes, bool must_exist) {
  const CfgFound found = ReadCfg(name);
  if (found.exists && !found.readable) Complain("cannot read " + Named(name) + ": " + found.error);
  if (!found.exists && must_exist) Complain(Named(name) + " does not exist");
  bytes = found.bytes;
  return found.readable;
}

std::vector<std::string> BackupNames(const std::string& cfgname) {
  std::vector<std::string> names = CfgAndBackupNames(cfgname);
  names.erase(names.begin());
  return names;
}

int SaveAndReport(const CommandLine& c, const std::string& name, const ApplyFn& apply,
                  const std::vector<std::string>& late, const SaveReportFn& report) {
  const SaveResult r = ApplyToCfgFile(name, c.backups.value_or(kDefaultBackups), apply);
  if (c.json) PrintOut(WriteResultJson({Named(name), false, r, late}));
  if (!SaveSucceeded(r)) {
    if (r.why != kGivenHasErrors) {
      PrintErrors(report(r));
      Complain("nothing was written to " + Named(name));
    }
    return r.why == kGivenHasErrors ? kModeFound : kModeTrouble;
  }
  if (!c.quiet && !c.json) PrintLines(report(r));
  return kModeDone;
}

int RefuseWrite(const CommandLine& c, const std::string& name, int code, const std::vector<std::string>& errors) {
  if (c.json) {
    SaveResult refused;
    refused.outcome = SaveOutcome::kFailed;
    refused.why = FirstComplaint();
    PrintOut(WriteResultJson({name.empty() ? "" : Named(name), c.dryrun, refused, errors}));
  }
  return code;
}

}  // namespace yako
