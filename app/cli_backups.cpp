// The modes of the backups YAKO.BK1-9: --list-backups and --restore.
#include "app/cli.h"
#include "app/cli_files.h"
#include "app/cli_modes.h"
#include "app/output.h"

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/report.h"
#include "platform/files.h"
#include "platform/term.h"
#include "store/diff.h"
#include "store/image.h"
#include "store/save.h"
#include "store/textform.h"

namespace yako {

namespace {

// The file's backups may be used: they are its own. False, having said why, when not.
bool OwnBackups(const CfgBytes& cfg) {
  const std::string clash = BackupsClash(cfg.name);
  if (!clash.empty()) Complain("the backups of " + Named(cfg.name) + " are not used: " + clash);
  return clash.empty();
}

// The kept version --restore names: a backup's number, or the name
// --list-backups gives another kept version; "" having said why, when none.
std::string RestoreSource(const CfgBytes& cfg, const std::string& which) {
  if (which.size() == 1 && which[0] >= '1' && which[0] <= '9')
    return BackupNames(cfg.name)[static_cast<size_t>(which[0] - '1')];
  for (const KeptVersion& k : KeptVersions(cfg.name))
    if (!k.what.empty() && k.label == which) return k.name;
  Complain("--restore takes the number of a backup, 1 to 9, or the name of a version --list-backups lists");
  HintUsage();
  return "";
}

}  // namespace

int ListBackupsMode(const CommandLine& c) {
  CfgBytes cfg;
  if (!LoadCfg(c, cfg) || !OwnBackups(cfg)) return kModeTrouble;
  bool unreadable = false;  // a version that is there and could not be read
  for (const KeptVersion& kept : KeptVersions(cfg.name)) {
    struct stat st;
    std::vector<uint8_t> bytes;
    if (lstat(platform::native_path(kept.name).c_str(), &st) != 0) continue;
    if (!ReadBackup(kept.name, bytes, false)) {
      unreadable = true;
      continue;
    }
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&st.st_mtime));
    const size_t differ = DiffLines(LengthenedFile(bytes), cfg.image).size();
    PrintOut(kept.label + "  " + when + "  " + std::to_string(bytes.size()) + " bytes  " +
             (differ == 0 ? "the same as YAKO.CFG" : SettingCount(differ) + (differ == 1 ? " differs" : " differ")) +
             (kept.what.empty() ? "" : "  (" + kept.what + ")") + "\n");
  }
  return unreadable ? kModeTrouble : kModeDone;
}

int RestoreMode(const CommandLine& c) {
  CfgBytes cfg;
  if (!LoadCfgToWrite(c, cfg) || !OwnBackups(cfg)) return RefuseWrite(c, cfg.name, kModeTrouble);
  const std::string name = RestoreSource(cfg, c.values[0]);
  if (name.empty()) return RefuseWrite(c, cfg.name, kModeTrouble);
  std::vector<uint8_t> bytes;
  if (!ReadBackup(name, bytes, true)) return RefuseWrite(c, cfg.name, kModeTrouble);
  if (IsTextForm(bytes)) {
    Complain(Named(name) + " holds the text form, not a YAKO.CFG");
    return RefuseWrite(c, cfg.name, kModeTrouble);
  }
  if (c.dryrun) return ShowPlan(c, cfg, bytes);
  const std::string from = name.substr(name.find_last_of("\\/:") + 1);
  return SaveAndReport(
      c, cfg.name,
      [&](std::vector<uint8_t>& file) {
        file = bytes;
        return std::string();
      },
      {}, [&](const SaveResult& r) { return RestoreReport(r, from); });
}

}  // namespace yako
