// The modes that compare: --check (YAKO.CFG against what the door needs)
// and --diff (two files, YAKO.CFG or text).
#include "app/cli.h"
#include "app/cli_files.h"
#include "app/cli_modes.h"
#include "app/output.h"

#include <string>
#include <vector>

#include "app/json.h"
#include "platform/term.h"
#include "store/check.h"
#include "store/diff.h"
#include "store/image.h"
#include "store/jsonform.h"
#include "store/settings.h"
#include "store/textform.h"

namespace yako {

namespace {

// One side of --diff: a YAKO.CFG, or a text (a file without a zero byte;
// an empty one, /dev/null, is the empty text, as --import takes it).
struct DiffSide {
  std::vector<uint8_t> image;
  bool text = false;
  std::vector<Assignment> list;
};

bool LoadSide(const std::string& name, DiffSide& side, std::vector<std::string>& errors) {
  std::string whole;
  if (!ReadWhole(name, whole)) return false;
  side.text = whole.find('\0') == std::string::npos;
  if (!side.text && whole.size() > static_cast<size_t>(kLongestCfgFile)) {
    Complain("cannot read " + name + ": it is " + std::to_string(whole.size()) + " bytes long, and a YAKO.CFG of more than " +
             std::to_string(kLongestCfgFile) + " bytes is not read");
    return false;
  }
  if (side.text) side.list = ReadGivenForm(whole, name, errors);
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

// How the file checked is brought up to date, as the command line named it.
std::string UpdateAdvice(const CommandLine& c) {
  if (!c.cfg.empty()) return "yakocfg --cfg " + c.cfg + " --import /dev/null";
  return c.hostdir.empty() ? "yakocfg -U" : "yakocfg -D" + c.hostdir + " -U";
}

}  // namespace

int CheckMode(const CommandLine& c) {
  CfgBytes cfg;
  if (!LoadExistingCfg(c, cfg)) return kModeTrouble;
  std::vector<std::string> lines;
  std::vector<Finding> findings;
  if (cfg.stored.size() < static_cast<size_t>(kCfgFileSize)) {
    const std::string what = std::to_string(cfg.stored.size()) + " bytes, shorter than 4096 (" + UpdateAdvice(c) +
                             " brings it up to date)";
    lines.push_back(Named(cfg.name) + ": " + what);
    findings.push_back({"", Named(cfg.name), what});
  }
  for (const std::string& line : CheckFindings(cfg.image, cfg.highestnode, cfg.host)) {
    // "KEY: what", or a line about the file as a whole.
    const size_t colon = line.find(": ");
    const bool keyed = colon != std::string::npos && FindSetting(line.substr(0, colon));
    lines.push_back(line);
    findings.push_back(keyed ? Finding{line.substr(0, colon), "", line.substr(colon + 2)} : Finding{"", Named(cfg.name), line});
  }
  if (c.json) PrintOut(CheckJson(findings));
  else PrintLines(lines);
  if (findings.empty() && !c.quiet && !c.json) PrintOut(Named(cfg.name) + ": nothing found\n");
  return findings.empty() ? kModeDone : kModeFound;
}

int DiffMode(const CommandLine& c) {
  if (c.values[0] == "-" && c.values[1] == "-") {
    Complain("--diff - -: standard input is read once, for one side only");
    return kModeTrouble;
  }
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
  if (c.json) PrintOut(DiffJson(a.image, b.image));
  else PrintLines(lines);
  return lines.empty() ? kModeDone : kModeFound;
}

}  // namespace yako
