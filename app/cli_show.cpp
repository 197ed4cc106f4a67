// The modes that show YAKO.CFG: --export, --get and --keys.
#include "app/cli.h"
#include "app/cli_files.h"
#include "app/cli_modes.h"
#include "app/json.h"
#include "app/output.h"

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/letters.h"
#include "platform/term.h"
#include "store/image.h"
#include "store/jsonform.h"
#include "store/quoting.h"
#include "store/settings.h"
#include "store/textform.h"
#include "store/values.h"

namespace yako {

namespace {

// What the editor would do to the file before anything else, or "".
std::string LengtheningNote(const CfgBytes& cfg) {
  // A missing file is tested for first, since its stored bytes start out empty and the length test
  // below would take it for a short file.
  if (!cfg.exists) return "YAKO.CFG does not exist yet: these are the values the editor gives a new one";
  if (cfg.stored.size() >= static_cast<size_t>(kCfgFileSize)) return "";
  return "YAKO.CFG is " + std::to_string(cfg.stored.size()) +
         " bytes long: shown as the editor brings it up to 4096 bytes";
}

}  // namespace

int ExportMode(const CommandLine& c) {
  CfgBytes cfg;
  if (!LoadCfg(c, cfg)) return kModeTrouble;
  std::vector<std::string> notes;
  if (std::string note = LengtheningNote(cfg); !note.empty()) notes.push_back(note);
  // This goes to standard error, so it can't mix with a text sent to standard output, and the
  // export still goes on.
  if (!cfg.exists) Complain(Named(cfg.name) + " does not exist: the export holds the values the editor gives a new one");
  const std::string out = c.values.empty() ? "-" : c.values[0];
  // WriteWhole replaces its target, so this check must come before it. Paths are compared as well
  // as files, to catch a name that same_file does not match.
  if (out != "-")
    for (const std::string& kept : CfgAndBackupNames(cfg.name))
      if (platform::same_file(out, kept) || platform::native_path(out) == platform::native_path(kept)) {
        Complain("the text is not written over " + Named(kept) + " itself");
        return kModeTrouble;
      }
  const std::string text = c.json ? ExportJson(cfg.image, notes) : ExportText(cfg.image, notes);
  return WriteWhole(out, text) ? kModeDone : kModeTrouble;
}

int GetMode(const CommandLine& c) {
  // Every name is checked before anything is read or printed: with one good key and one unknown,
  // no value comes out and the exit code is 1.
  for (const std::string& name : c.values)
    if (!FindSetting(name) && !IsSection(name)) {
      Complain("unknown key " + name + " (yakocfg --keys lists them all)");
      return kModeFound;
    }
  CfgBytes cfg;
  if (!LoadExistingCfg(c, cfg)) return kModeTrouble;
  if (c.json) {
    PrintOut(GetJson(cfg.image, c.values));
    return kModeDone;
  }
  for (const std::string& name : c.values) {
    // A null here means a section, as the loop above let no other name through. A setting's value
    // needs its line end added; a section's text is printed as it comes.
    const Setting* s = FindSetting(name);
    PrintOut(s ? Quoted(ExactValueText(*s, cfg.image)) + "\n" : SectionText(cfg.image, name));
  }
  return kModeDone;
}

int KeysMode(const CommandLine& c) {
  const std::string prefix = c.values.empty() ? "" : c.values[0];
  std::string out;
  if (c.json) {
    out = KeysJson(prefix);
  } else {
    for (const Setting& s : Settings())
      if (KeyUnder(s.key, LowerCase(prefix)))
        out += std::string(s.key) + "\t" + KindName(s) + "\t" + OfferedValues(s) + "\n";
  }
  // Both forms share this test, so KeysJson must return an empty string, not an empty document,
  // when no key matches.
  if (out.empty()) {
    Complain("no key is " + prefix + " or under it (yakocfg --keys lists them all)");
    return kModeFound;
  }
  PrintOut(out);
  return kModeDone;
}

}  // namespace yako
