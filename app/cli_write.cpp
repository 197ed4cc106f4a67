// The modes that write YAKO.CFG from what they are given: --import and
// --set. What they do is worked out from the bytes read alone (PlanChange);
// writing it is a step of its own, through the editor's one locked
// read-modify-write, and only when a byte changes.
#include "app/cli.h"
#include "app/cli_files.h"
#include "app/cli_modes.h"

#include <string>
#include <vector>

#include "app/report.h"
#include "platform/term.h"
#include "store/diff.h"
#include "store/image.h"
#include "store/save.h"
#include "store/textform.h"

namespace yako {

namespace {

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

}  // namespace

int ImportMode(const CommandLine& c) {
  std::string text;
  if (!ReadWhole(c.values[0], text)) return kModeTrouble;
  std::vector<std::string> errors;
  const std::vector<Assignment> list = ReadTextForm(text, c.values[0] == "-" ? "standard input" : c.values[0], errors);
  return ApplyToCfg(c, list, errors);
}

int SetMode(const CommandLine& c) {
  std::vector<std::string> errors;
  const std::vector<Assignment> list = ReadSetArguments(c.values, errors);
  return ApplyToCfg(c, list, errors);
}

}  // namespace yako
