// The checks of "YAKO.CFG", one pass over the table of settings: each
// setting's stored bytes, and beside them what only some kinds need: a
// path's directory, an action word file, the node count against the host.
#include "store/check.h"

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/letters.h"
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

// A path on a drive without its DOSDRIVE_X: why nothing on it can be found.
std::string UnmappedDrive(const std::string& path) {
  if (path.size() < 2 || path[1] != ':' || !platform::native_path(path).empty()) return "";
  const char drive = static_cast<char>(UpperAtoZ(static_cast<uint8_t>(path[0])));
  return std::string("drive ") + drive + ": is not mapped: DOSDRIVE_" + drive + " is not set";
}

std::string DirectoryFinding(const Setting& s, const std::vector<uint8_t>& file) {
  const std::string path = ValueText(s, file);
  if (platform::path_kind(path) == platform::PathKind::kDirectory) return "";
  if (std::string unmapped = UnmappedDrive(path); !unmapped.empty()) return Quoted(path) + ": " + unmapped;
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
  if (platform::path_kind(directory + name) == platform::PathKind::kFile) return "";
  if (std::string unmapped = UnmappedDrive(directory); !unmapped.empty())
    return Quoted(name) + " cannot be looked for in " + Quoted(directory) + ": " + unmapped;
  return Quoted(name) + " is not in the action word directory " + Quoted(directory) + " (paths.action_words)";
}

// A node count above the host's highest node (a count below 0 is a stored fault).
std::string CountFinding(const Setting& s, const std::vector<uint8_t>& file, int highestnode, const std::string& host) {
  const int count = static_cast<int16_t>(GetLE16(file.data() + s.offset));
  if (highestnode <= 0 || count <= highestnode) return "";
  return std::to_string(count) + " nodes, more than the host's highest node " + std::to_string(highestnode) + " in " +
         host;
}

// The finding only this kind of setting can have.
std::string KindFinding(const Setting& s, const std::vector<uint8_t>& file, int highestnode, const std::string& host) {
  switch (s.kind) {
    case Kind::kPath: return DirectoryFinding(s, file);
    case Kind::kFileName: return ActionFileFinding(s, file);
    case Kind::kCount: return CountFinding(s, file, highestnode, host);
    default: return "";
  }
}

}  // namespace

std::vector<std::string> CheckFindings(const std::vector<uint8_t>& file, int highestnode, const std::string& host) {
  std::vector<std::string> lines;
  for (const Setting& s : Settings()) {
    for (const std::string& finding : {StoredFault(s, file), KindFinding(s, file, highestnode, host)})
      if (!finding.empty()) lines.push_back(std::string(s.key) + ": " + finding);
  }
  return lines;
}

}  // namespace yako
