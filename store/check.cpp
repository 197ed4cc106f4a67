// The checks of "YAKO.CFG", one pass over the table of settings: each
// setting's stored bytes, and beside them what only some kinds need: a
// path's directory, an action word file, the order of a level range.
#include "store/check.h"

#include "platform/bytes.h"
#include "platform/files.h"
#include "store/image.h"
#include "store/quoting.h"
#include "store/settings.h"
#include "store/values.h"

namespace yako {

namespace {

std::string ActionWordDirectory(const std::vector<uint8_t>& file) {
  std::string text = ValueText(*FindSetting("paths.action_words"), file);
  if (text.back() != '\\') text += '\\';
  return text;
}

std::string DirectoryFinding(const Setting& s, const std::vector<uint8_t>& file) {
  const std::string path = ValueText(s, file);
  if (dos::path_kind(path) == dos::PathKind::kDirectory) return "";
  return "the directory " + Quoted(path) + " does not exist";
}

// Whether the door reads a public/private record's own action words: record 0
// always, the others while they do not use the Default Settings; and only with
// action words on.
bool ActionWordsUsed(const std::vector<uint8_t>& file, long record) {
  const bool own = record == kPublicOffset || file[record + field::flag::usedefault] == 0;
  return own && file[record + field::pub::useaction] != 0;
}

std::string ActionFileFinding(const Setting& s, const std::vector<uint8_t>& file) {
  if (!ActionWordsUsed(file, s.offset - static_cast<long>(field::pub::actionwords))) return "";
  const std::string name = ValueText(s, file);
  if (name.empty()) return "action words are on, but no file is named";
  const std::string directory = ActionWordDirectory(file);
  if (dos::path_kind(directory + name) == dos::PathKind::kFile) return "";
  return Quoted(name) + " is not in the action word directory " + Quoted(directory) + " (paths.action_words)";
}

std::string LevelOrderFinding(const Setting& s, const std::vector<uint8_t>& file) {
  const long record = s.offset - static_cast<long>(field::acc::maxlevel);
  if ((record - kAccessOffset) % static_cast<long>(kAccessRecordSize) != 0) return "";  // the minimum
  const Setting* minimum = SettingAt(record + static_cast<long>(field::acc::minlevel));
  const auto level = [&](const Setting& l) { return static_cast<int16_t>(GetLE16(file.data() + l.offset)); };
  if (level(s) >= level(*minimum)) return "";
  return "the maximum " + ValueText(s, file) + " is below the minimum " + ValueText(*minimum, file) + " (" +
         std::string(minimum->key) + ")";
}

// The finding only this kind of setting can have.
std::string KindFinding(const Setting& s, const std::vector<uint8_t>& file) {
  switch (s.kind) {
    case Kind::kPath: return DirectoryFinding(s, file);
    case Kind::kFileName: return ActionFileFinding(s, file);
    case Kind::kLevel: return LevelOrderFinding(s, file);
    default: return "";
  }
}

}  // namespace

std::vector<std::string> CheckFindings(const std::vector<uint8_t>& file) {
  std::vector<std::string> lines;
  for (const Setting& s : Settings()) {
    for (const std::string& finding : {StoredFault(s, file), KindFinding(s, file)})
      if (!finding.empty()) lines.push_back(std::string(s.key) + ": " + finding);
  }
  return lines;
}

}  // namespace yako
