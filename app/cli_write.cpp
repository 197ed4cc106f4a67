// The modes that write YAKO.CFG from what they are given: --import and
// --set. What they do is worked out from the bytes read alone (PlanChange);
// writing it is a step of its own, through the editor's one locked
// read-modify-write, and only when a byte changes.
#include "app/cli.h"
#include "app/cli_files.h"
#include "app/cli_modes.h"
#include "app/output.h"

#include <algorithm>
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

// What was given, as layers applied in order: each text of --import, or
// --set's arguments. A later layer's value of a key wins over an earlier's.
using Layers = std::vector<std::vector<Assignment>>;

// Applies the layers to file bytes; when any has errors (or errors were
// given before), the bytes stay as they were.
void ApplyLayers(const Layers& layers, std::vector<uint8_t>& file, std::vector<std::string>& errors) {
  std::vector<uint8_t> work = file;
  for (const std::vector<Assignment>& list : layers) ApplyAssignments(list, work, errors);
  if (errors.empty()) file = std::move(work);
}

// What applying the layers to the file as read gives.
struct PlannedChange {
  std::vector<uint8_t> bytes;  // what the file is to hold
  std::vector<std::string> errors;
};

PlannedChange PlanChange(const CfgBytes& cfg, const Layers& layers, std::vector<std::string> errors) {
  PlannedChange plan{cfg.image, std::move(errors)};
  ApplyLayers(layers, plan.bytes, plan.errors);
  return plan;
}

// The errors of what was given, at most 20 of them, and that nothing was written.
void RefuseGiven(const CfgBytes& cfg, const std::vector<std::string>& errors) {
  constexpr size_t kMostErrors = 20;
  PrintErrors(std::vector<std::string>(errors.begin(), errors.begin() + std::min(errors.size(), kMostErrors)));
  if (errors.size() > kMostErrors) PrintErrors({"and " + std::to_string(errors.size() - kMostErrors) + " more"});
  Complain("nothing was written to " + Named(cfg.name));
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
    PrintOut(unchanged ? "YAKO.CFG unchanged (--dry-run)\n" : "YAKO.CFG not saved (--dry-run): " + would + "\n");
    PrintLines(lines);
  }
  return unchanged ? kModeDone : kModeFound;
}

int ApplyToCfg(const CommandLine& c, const Layers& layers, std::vector<std::string> errors) {
  CfgBytes cfg;
  if (!LoadCfgToWrite(c, cfg)) return kModeTrouble;
  const PlannedChange plan = PlanChange(cfg, layers, std::move(errors));
  if (!plan.errors.empty()) {
    RefuseGiven(cfg, plan.errors);
    return c.dryrun ? kModeTrouble : kModeFound;
  }
  if (c.dryrun) return ShowPlan(c, cfg, plan);
  // The same assignments again, onto the file as another writer may have
  // left it meanwhile: what they do not name stays as that writer made it.
  std::vector<std::string> late;
  const int code = SaveAndReport(c, cfg.name, [&](std::vector<uint8_t>& bytes) {
    ApplyLayers(layers, bytes, late);
    return late.empty() ? std::string() : std::string(kGivenHasErrors);
  });
  if (!late.empty()) RefuseGiven(cfg, late);
  return code;
}

}  // namespace

// Each text given, in order; a document that is no text at all is one error.
int ImportMode(const CommandLine& c) {
  Layers layers;
  std::vector<std::string> errors;
  for (const std::string& file : c.values) {
    std::string text;
    if (!ReadWhole(file, text)) return kModeTrouble;
    const std::string name = file == "-" ? "standard input" : file;
    if (std::string trouble = NotTextTrouble(text); !trouble.empty()) {
      errors.push_back(name + ": " + trouble);
      continue;
    }
    layers.push_back(ReadTextForm(text, name, errors));
  }
  return ApplyToCfg(c, layers, errors);
}

int SetMode(const CommandLine& c) {
  std::vector<std::string> errors;
  const std::vector<Assignment> list = ReadSetArguments(c.values, errors);
  return ApplyToCfg(c, {list}, errors);
}

}  // namespace yako
