// The JSON documents, made with nlohmann::json from the same table and value
// rules as the text form.
#include "app/json.h"

#include <nlohmann/json.hpp>

#include "platform/cp437.h"
#include "platform/letters.h"
#include "store/diff.h"
#include "store/quoting.h"
#include "store/settings.h"
#include "store/textform.h"
#include "store/values.h"

namespace yako {

namespace {

using nlohmann::json;

// A message's text (a note, a difference, a finding): made in UTF-8 when the
// texts show the door's characters so, else its upper-half bytes are those characters.
std::string MessageText(const std::string& text) {
  return CharsetInUse() == Charset::kUtf8 ? text : ScreenText(text);
}

json SettingJson(const Setting& s, const std::vector<uint8_t>& file) {
  const std::string value = ValueText(s, file);
  json entry = {{"value", ScreenText(value)}};
  if (const std::string exact = ExactValueText(s, file); exact != value) entry["stored"] = exact;
  if (const std::string fault = StoredFault(s, file); !fault.empty()) entry["note"] = MessageText(fault);
  return entry;
}

// A file name from the system may hold bytes that are no UTF-8: they become U+FFFD.
std::string Document(const json& j) { return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n"; }

}  // namespace

std::string ScreenText(const std::string& bytes) { return DoorBytesInUtf8(bytes); }

std::string ExportJson(const std::vector<uint8_t>& file, const std::vector<std::string>& notes) {
  json settings = json::object();
  for (const Setting& s : Settings()) settings[std::string(s.key)] = SettingJson(s, file);
  json j = {{"text_form", kTextFormVersion}, {"notes", json::array()}, {"length", file.size()}};
  for (const std::string& note : notes) j["notes"].push_back(MessageText(note));
  j["settings"] = std::move(settings);
  return Document(j);
}

std::string GetJson(const std::vector<uint8_t>& file, const std::vector<std::string>& names) {
  json settings = json::object();
  for (const std::string& name : names) {
    const std::string lower = LowerCase(name);
    for (const Setting& s : Settings())
      if (KeyUnder(s.key, lower)) settings[std::string(s.key)] = SettingJson(s, file);
  }
  return Document({{"settings", settings}});
}

std::string DiffJson(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  json differences = json::array();
  for (const Setting& s : Settings()) {
    if (std::equal(a.begin() + s.offset, a.begin() + s.offset + s.length, b.begin() + s.offset)) continue;
    differences.push_back({{"key", std::string(s.key)},
                           {"old", ScreenText(ValueText(s, a))},
                           {"new", ScreenText(ValueText(s, b))}});
  }
  json lines = json::array();
  for (const std::string& line : DiffLines(a, b)) lines.push_back(MessageText(line));
  return Document({{"same", lines.empty()}, {"differences", differences}, {"lines", lines}});
}

std::string CheckJson(const std::vector<std::string>& findings) {
  json list = json::array();
  for (const std::string& f : findings) {
    const size_t colon = f.find(": ");
    list.push_back({{"key", f.substr(0, colon)}, {"text", MessageText(f.substr(colon + 2))}});
  }
  return Document({{"findings", list}});
}

}  // namespace yako
