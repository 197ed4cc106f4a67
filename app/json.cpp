// The documents of the text modes' answers, made with nlohmann::json from
// the same table and value rules as their text.
#include "app/json.h"

#include <nlohmann/json.hpp>

#include "app/report.h"
#include "platform/letters.h"
#include "store/diff.h"
#include "store/image.h"
#include "store/jsonform.h"
#include "store/quoting.h"
#include "store/settings.h"
#include "store/textform.h"
#include "store/values.h"

namespace yako {

namespace {

using nlohmann::json;

// A message's text (a difference, a finding): made in UTF-8 when the texts
// show the door's characters so, else its upper-half bytes are those characters.
std::string MessageText(const std::string& text) {
  // nlohmann::json strings must be UTF-8. Text already made in UTF-8 is passed through as it is,
  // because a second conversion would garble its upper-half characters.
  return CharsetInUse() == Charset::kUtf8 ? text : ScreenText(text);
}

std::string PastText(const std::vector<uint8_t>& file) {
  // Returning here for a file of kCfgFileSize bytes or fewer also keeps the unsigned subtraction
  // below from wrapping round to a huge length.
  if (file.size() <= static_cast<size_t>(kCfgFileSize)) return "";
  return HexText(file.data() + kCfgFileSize, file.size() - static_cast<size_t>(kCfgFileSize));
}

// Each setting whose bytes differ, then the length and the bytes past 4095.
json Differences(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  // Everything below, the sizes included, compares what LengthenedFile returns and not the raw
  // inputs, so an empty vector can stand for a file that was not there.
  const std::vector<uint8_t> a = LengthenedFile(before), b = LengthenedFile(after);
  json differences = json::array();
  for (const Setting& s : Settings())
    if (SettingDiffers(s, a, b))
      differences.push_back({{"key", std::string(s.key)}, {"old", ValueJson(s, a)}, {"new", ValueJson(s, b)}});
  if (a.size() != b.size()) differences.push_back({{"key", "unused.length"}, {"old", a.size()}, {"new", b.size()}});
  // A longer file can give two entries: its length above, and here its extra bytes in hex against
  // "" for the side that has none.
  if (PastText(a) != PastText(b))
    differences.push_back({{"key", "past_4095"}, {"old", PastText(a)}, {"new", PastText(b)}});
  return differences;
}

json TextOrNull(const std::string& text) { return text.empty() ? json(nullptr) : json(MessageText(text)); }

}  // namespace

std::string DiffJson(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  json lines = json::array();
  for (const std::string& line : DiffLines(a, b)) lines.push_back(MessageText(line));
  // "same" follows the text lines and not the differences array, so it agrees with the lines sent
  // beside it.
  return Document({{"same", lines.empty()}, {"differences", Differences(a, b)}, {"lines", lines}});
}

std::string CheckJson(const std::vector<Finding>& findings) {
  json list = json::array();
  for (const Finding& f : findings) {
    // Both arms are wrapped in json because the conditional operator needs one common type.
    json entry = {{"key", f.key.empty() ? json(nullptr) : json(f.key)}};
    if (f.key.empty()) entry["file"] = MessageText(f.file);
    entry["text"] = MessageText(f.text);
    list.push_back(entry);
  }
  return Document({{"findings", list}});
}

std::string WriteResultJson(const WriteResult& r) {
  const SaveResult& s = r.save;
  // Only kSaved counts as a change; any other outcome leaves "created" false, "lengthened_from"
  // null and "changes" empty.
  const bool changed = s.outcome == SaveOutcome::kSaved;
  // A negative before_length means there was no file, while 0 is an existing empty one and counts
  // as short. A file of 4000 bytes saved as 4095 gives "lengthened_from" 4000.
  const bool lengthened = changed && s.before_length >= 0 && s.before_length < kCfgFileSize &&
                          static_cast<long>(s.file.size()) > s.before_length;
  json j = {{"file", MessageText(r.file)},
            {"dry_run", r.dryrun},
            {"changed", changed},
            {"created", changed && s.before_length < 0},
            {"lengthened_from", lengthened ? json(s.before_length) : json(nullptr)},
            {"backup", s.backup > 0 ? json(BackupName(s.backup)) : json(nullptr)},
            {"changes", changed ? Differences(s.previous, s.file) : json::array()}};
  // Errors in the input take precedence over the save's outcome. Otherwise the reason is the
  // headline of SaveReport, which returns no lines for kNone, hence the fallback before element 0
  // is read.
  std::string reason;
  if (!r.errors.empty()) reason = "what was given has errors";
  else if (!SaveSucceeded(s)) reason = SaveReport(s).empty() ? "not saved" : SaveReport(s)[0];
  j["reason"] = TextOrNull(reason);
  j["errors"] = json::array();
  for (const std::string& e : r.errors) j["errors"].push_back(MessageText(e));
  return Document(j);
}

std::string KeysJson(const std::string& prefix) {
  // What a new board's file holds: the editor's defaults and a read's fix-ups.
  const std::vector<uint8_t> fresh = FixedUp(LengthenedFile({}));
  json keys = json::array();
  for (const Setting& s : Settings()) {
    // Only the prefix is lowered, so the match relies on the table's keys being in lower case.
    if (!KeyUnder(s.key, LowerCase(prefix))) continue;
    json entry = {{"key", std::string(s.key)}, {"kind", KindName(s)}, {"offset", s.offset}, {"length", s.length}};
    // The word list is tested before the kind, so each entry gets exactly one of "values", "range"
    // and "form".
    if (s.words) {
      entry["values"] = json::array();
      for (int k = 0; k < s.words->count; ++k) entry["values"].push_back(s.words->word[k]);
    } else if (s.kind == Kind::kLevel) {
      entry["range"] = {kLowestLevel, kHighestLevel};
    } else if (s.kind == Kind::kCount) {
      entry["range"] = {INT16_MIN, INT16_MAX};
    } else {
      entry["form"] = OfferedValues(s);
    }
    entry["default"] = ValueJson(s, fresh);
    keys.push_back(entry);
  }
  // A prefix that matches no key gives an empty string instead of a document with an empty list,
  // so a caller can tell the two apart.
  return keys.empty() ? "" : Document({{"keys", keys}});
}

}  // namespace yako
