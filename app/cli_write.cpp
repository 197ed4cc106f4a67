// The modes that write YAKO.CFG from what they are given: --import, --set
// and --reset. What they do is worked out from the bytes read alone (PlanChange);
// writing it is a step of its own, through the editor's one locked
// read-modify-write, and only when a byte changes.
#include "app/cli.h"
#include "app/cli_files.h"
#include "app/cli_modes.h"
#include "app/output.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/json.h"
#include "app/report.h"
#include "platform/letters.h"
#include "store/diff.h"
#include "store/image.h"
#include "store/jsonform.h"
#include "store/quoting.h"
#include "store/save.h"
#include "store/settings.h"
#include "store/textform.h"
#include "store/values.h"

namespace yako {

namespace {

// What was given, as layers applied in order: each text of --import, or
// --set's arguments. A later layer's value of a key wins over an earlier's.
using Layers = std::vector<std::vector<Assignment>>;

// Applies the layers to file bytes; when any has errors (or errors were
// given before), the bytes stay as they were.
void ApplyLayers(const Layers& layers, std::vector<uint8_t>& file, std::vector<std::string>& errors) {
  // One layer leaves the bytes alone by itself when it has errors.
  if (layers.size() == 1) return ApplyAssignments(layers.front(), file, errors);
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

}  // namespace

int ShowPlan(const CommandLine& c, const CfgBytes& cfg, const std::vector<uint8_t>& bytes) {
  const bool unchanged = Unchanged(cfg, bytes);
  if (c.json) {
    // What the save would report: the same document, nothing written.
    SaveResult would;
    would.outcome = unchanged ? SaveOutcome::kUnchanged : SaveOutcome::kSaved;
    would.previous = cfg.image;
    would.file = bytes;
    would.before_length = cfg.exists ? static_cast<long>(cfg.stored.size()) : -1;
    PrintOut(WriteResultJson({Named(cfg.name), true, would, {}}));
  } else if (!c.quiet) {
    const std::vector<std::string> lines = DiffLines(cfg.image, bytes);
    // As the save's own headline: a missing or short file is named so first.
    const std::string would =
        !cfg.exists ? "it would be created with the default settings"
        : cfg.stored.size() < bytes.size() && cfg.stored.size() < static_cast<size_t>(kCfgFileSize)
            ? "it would be lengthened from " + std::to_string(cfg.stored.size()) + " to " +
                  std::to_string(bytes.size()) + " bytes"
            : SettingCount(lines.size()) + " would change";
    PrintOut(unchanged ? "YAKO.CFG unchanged (--dry-run)\n" : "YAKO.CFG not saved (--dry-run): " + would + "\n");
    PrintLines(lines);
  }
  return unchanged ? kModeDone : kModeFound;
}

namespace {

// What was given, made once YAKO.CFG and its CONFIG.SL2 are read: it is
// asked for once.
using GivenLayers = std::function<Layers()>;

int ApplyToCfg(const CommandLine& c, const GivenLayers& given, std::vector<std::string> errors) {
  CfgBytes cfg;
  if (!LoadCfgToWrite(c, cfg)) return RefuseWrite(c, cfg.name, kModeTrouble);
  // A file made new holds the read's fix-ups, as the save makes it.
  if (!cfg.exists) cfg.image = FixedUp(cfg.image);
  const Layers layers = given();
  const PlannedChange plan = PlanChange(cfg, layers, std::move(errors));
  if (!plan.errors.empty()) {
    RefuseGiven(cfg, plan.errors);
    return RefuseWrite(c, cfg.name, c.dryrun ? kModeTrouble : kModeFound, plan.errors);
  }
  if (c.dryrun) return ShowPlan(c, cfg, plan.bytes);
  // The same assignments again, onto the file as another writer may have
  // left it meanwhile: what they do not name stays as that writer made it.
  // A file under the lock as it was read gives what the plan holds: the
  // same assignments on the same bytes give the same bytes and no error.
  std::vector<std::string> late;
  const int code = SaveAndReport(
      c, cfg.name,
      [&](std::vector<uint8_t>& bytes) {
        if (bytes == cfg.image) bytes = plan.bytes;
        else ApplyLayers(layers, bytes, late);
        return late.empty() ? std::string() : std::string(kGivenHasErrors);
      },
      late);
  if (!late.empty()) RefuseGiven(cfg, late);
  return code;
}

// What a new board's YAKO.CFG holds: the editor's defaults with the fix-ups
// of a read (a path ".\\", the host's highest node as the node count, once
// CONFIG.SL2 is read).
std::vector<uint8_t> NewBoardFile() { return FixedUp(LengthenedFile({})); }

}  // namespace

// Each text given, in order; a document that is no text at all is one error.
int ImportMode(const CommandLine& c) {
  Layers layers;
  std::vector<std::string> errors;
  for (const std::string& file : c.values) {
    std::string text;
    if (!ReadWhole(file, text)) return RefuseWrite(c, "", kModeTrouble);
    const std::string name = file == "-" ? "standard input" : file;
    layers.push_back(ReadGivenForm(text, name, errors));
  }
  return ApplyToCfg(c, [&] { return std::move(layers); }, errors);
}

int SetMode(const CommandLine& c) {
  std::vector<std::string> errors;
  const std::vector<Assignment> list = ReadSetArguments(c.values, errors);
  return ApplyToCfg(c, [&] { return Layers{list}; }, errors);
}

// Each setting named, or each under a section named, given the value it
// has in a new board's file; the write is --set's.
int ResetMode(const CommandLine& c) {
  std::vector<std::string> errors;
  for (const std::string& name : c.values)
    if (!FindSetting(name) && !IsSection(name))
      errors.push_back("--reset " + name + ": unknown key " + LowerCase(name) + " (yakocfg --keys lists them all)");
  return ApplyToCfg(c, [&] {
    const std::vector<uint8_t> fresh = NewBoardFile();
    std::vector<Assignment> list;
    std::set<std::string_view> taken;
    for (const std::string& name : c.values)
      for (const Setting& s : Settings())
        if (KeyUnder(s.key, LowerCase(name)) && taken.insert(s.key).second)
          list.push_back({"--reset " + name, std::string(s.key), QuotedAsBytes(ExactValueText(s, fresh))});
    return Layers{list};
  }, errors);
}

}  // namespace yako
