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
#include "store/textform.h"

namespace yako {

int ListBackupsMode(const CommandLine& c) {
  CfgBytes cfg;
  if (!LoadCfg(c, cfg)) return kModeTrouble;
  const std::vector<std::string> names = BackupNames(cfg.name);
  bool unreadable = false;  // a backup that is there and could not be read
  for (size_t n = 0; n < names.size(); ++n) {
    struct stat st;
    std::vector<uint8_t> bytes;
    if (lstat(platform::native_path(names[n]).c_str(), &st) != 0) continue;
    if (!ReadBackup(names[n], bytes, false)) {
      unreadable = true;
      continue;
    }
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&st.st_mtime));
    const size_t differ = DiffLines(LengthenedFile(bytes), cfg.image).size();
    PrintOut(BackupName(static_cast<int>(n) + 1) + "  " + when + "  " + std::to_string(bytes.size()) +
                       " bytes  " + (differ == 0 ? "the same as YAKO.CFG" : SettingCount(differ) + (differ == 1 ? " differs" : " differ")) + "\n");
  }
  return unreadable ? kModeTrouble : kModeDone;
}

int RestoreMode(const CommandLine& c) {
  const std::string& number = c.values[0];
  if (number.size() != 1 || number[0] < '1' || number[0] > '9') {
    Complain("--restore takes the number of a backup, 1 to 9");
    HintUsage();
    return RefuseWrite(c, "", kModeTrouble);
  }
  CfgBytes cfg;
  if (!LoadCfgToWrite(c, cfg)) return RefuseWrite(c, cfg.name, kModeTrouble);
  const std::string name = BackupNames(cfg.name)[static_cast<size_t>(number[0] - '1')];
  std::vector<uint8_t> bytes;
  if (!ReadBackup(name, bytes, true)) return RefuseWrite(c, cfg.name, kModeTrouble);
  if (IsTextForm(bytes)) {
    Complain(Named(name) + " holds the text form, not a YAKO.CFG");
    return RefuseWrite(c, cfg.name, kModeTrouble);
  }
  if (c.dryrun) return ShowPlan(c, cfg, bytes);
  return SaveAndReport(c, cfg.name, [&](std::vector<uint8_t>& file) {
    file = bytes;
    return std::string();
  });
}

}  // namespace yako
