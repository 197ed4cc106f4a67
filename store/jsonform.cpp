// The JSON form of "YAKO.CFG", made with nlohmann::json from the same table
// and value rules as the text form.
#include "store/jsonform.h"

#include "platform/letters.h"
#include "store/image.h"
#include "store/quoting.h"
#include "store/values.h"

namespace yako {

namespace {

using nlohmann::json;

// Turns file bytes into a JSON document, and such a document back into assignments. Going out,
// ExportJson and GetJson build each entry with SettingJson and print the result through Document.
// Coming in, ReadGivenForm picks the form with IsJsonForm, and ReadJsonForm sorts the top-level
// members while ReadSettings and AssignedValue rewrite each setting as text-form text. The readers
// add to the caller's error list and mostly go on, so a returned list can be partial: look at the
// errors before using it.
constexpr char kPastMember[] = "past_4095";

// Where the bytes past 4095 go in the text form: the key of its first hex line.
std::string PastKey() { return "unused." + OffsetDigits(kCfgFileSize); }

bool IsYesNo(const Setting& s) { return s.kind == Kind::kYesNo; }
// Step, two-word and color settings are neither yes/no nor number, so ValueJson gives them as
// strings.
bool IsNumber(const Setting& s) { return s.kind == Kind::kLevel || s.kind == Kind::kCount; }

// A value of the document as the text form's value: a number or true/false
// as its text, a string as the door's bytes in the text form's quoting.
bool AssignedValue(const Setting* s, const json& value, std::string& text, std::string& error) {
  // A null s is a key FindSetting does not know. It takes a boolean, integer or string here, so
  // its assignment still reaches the list.
  if (value.is_boolean() && (!s || IsYesNo(*s))) {
    text = value.get<bool>() ? "Yes" : "No";
  } else if (value.is_number_integer() && (!s || IsNumber(*s) || s->words)) {
    // A setting with a word list also takes a whole number: 5 for a color goes on as "5".
    text = std::to_string(value.get<long long>());
  } else if (value.is_string()) {
    std::string bytes;
    if (!TypedAsDoorBytes(value.get<std::string>(), bytes, error)) return false;
    text = QuotedAsBytes(bytes);
  } else {
    // Reached by null, arrays, objects and fractions such as 1.5, and by a type the known setting
    // does not take, such as true for a level.
    error = "the value is " + std::string(value.type_name()) + ", not " +
            (s && IsYesNo(*s) ? "true, false or a string" : s && IsNumber(*s) ? "a whole number or a string" : "a string");
    return false;
  }
  return true;
}

void ReadSettings(const json& settings, const std::string& name, std::vector<Assignment>& list,
                  std::vector<std::string>& errors) {
  // Checked first because items() on an array would hand out indexes as if they were keys.
  if (!settings.is_object()) {
    errors.push_back(name + ":/settings: not an object of settings by their keys");
    return;
  }
  for (const auto& [key, entry] : settings.items()) {
    const std::string where = name + ":/settings/" + key;
    const Setting* s = FindSetting(key);
    // The exact form wins: it gives the bytes themselves.
    const json* value = !entry.is_object() ? &entry : entry.contains("stored") ? &entry["stored"]
                        : entry.contains("value")                            ? &entry["value"]
                                                                             : nullptr;
    // Null only for an object with neither "stored" nor "value"; a bare entry such as "key": true
    // is its own value.
    if (!value) {
      errors.push_back(where + ": a setting is {\"value\": ...}");
      continue;
    }
    std::string text, error;
    if (!AssignedValue(s, *value, text, error)) {
      errors.push_back(where + ": " + LowerCase(key) + ": " + error);
      continue;
    }
    // Keys are lowered after parsing, so two members that differ only in case both end up in the
    // list.
    list.push_back({where, LowerCase(key), text});
  }
}

}  // namespace

std::string ScreenText(const std::string& bytes) { return DoorBytesInUtf8(bytes); }

// Without the replace handler, dump throws on a string that is not valid UTF-8.
std::string Document(const json& j) { return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n"; }

json ValueJson(const Setting& s, const std::vector<uint8_t>& file) {
  const std::string value = ValueText(s, file);
  // Any text other than the yes word gives false; "word" and "stored" keep what this loses.
  if (IsYesNo(s)) return value == s.words->word[1];
  // stol throws on text that does not start with a number, so ValueText must give digits for these
  // kinds.
  if (IsNumber(s)) return std::stol(value);
  return ScreenText(value);
}

json SettingJson(const Setting& s, const std::vector<uint8_t>& file) {
  const std::string value = ValueText(s, file);
  json entry = {{"value", ValueJson(s, file)}};
  if (IsYesNo(s)) entry["word"] = value;
  if (const std::string exact = ExactValueText(s, file); exact != value) entry["stored"] = exact;
  // Reading ignores "note" and "word"; editing either in a document changes nothing.
  if (const std::string fault = StoredFault(s, file); !fault.empty()) entry["note"] = ScreenText(fault);
  return entry;
}

std::string ExportJson(const std::vector<uint8_t>& file, const std::vector<std::string>& notes) {
  json settings = json::object();
  for (const Setting& s : Settings()) settings[std::string(s.key)] = SettingJson(s, file);
  // json::array() keeps "notes" as [] rather than null when there are none.
  json j = {{"text_form", kTextFormVersion}, {"notes", json::array()}, {"length", file.size()}};
  for (const std::string& note : notes) j["notes"].push_back(ScreenText(note));
  j["settings"] = std::move(settings);
  // A file of 4100 bytes gives the 4 bytes from offset 4096 on; one of exactly 4096 gets no such
  // member.
  if (file.size() > static_cast<size_t>(kCfgFileSize))
    j[kPastMember] = HexText(file.data() + kCfgFileSize, file.size() - static_cast<size_t>(kCfgFileSize));
  return Document(j);
}

std::string GetJson(const std::vector<uint8_t>& file, const std::vector<std::string>& names) {
  json settings = json::object();
  for (const std::string& name : names) {
    const std::string lower = LowerCase(name);
    // Entries are stored by key, so names that overlap give a setting once, and a name that
    // matches nothing adds nothing.
    for (const Setting& s : Settings())
      if (KeyUnder(s.key, lower)) settings[std::string(s.key)] = SettingJson(s, file);
  }
  return Document({{"settings", settings}});
}

bool IsJsonForm(std::string_view text) {
  text = WithoutByteOrderMark(text);
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

std::vector<Assignment> ReadJsonForm(std::string_view text, const std::string& name, std::vector<std::string>& errors) {
  text = WithoutByteOrderMark(text);
  // The false turns exceptions off: bad syntax comes back as a discarded value, tested next.
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    errors.push_back(name + ": not a JSON document of settings (yakocfg --export --json writes one)");
    return {};
  }
  std::vector<Assignment> list;
  // Members come in key order, not document order, so "text_form" is looked at after "settings"; a
  // wrong version adds an error but does not empty the list.
  for (const auto& [member, value] : doc.items()) {
    const std::string where = name + ":/" + member;
    if (member == "settings") {
      ReadSettings(value, name, list, errors);
    } else if (member == "text_form") {
      if (!value.is_number_integer() || value.get<long long>() != kTextFormVersion)
        errors.push_back(where + ": this is text form " + value.dump() + "; this yakocfg reads text form " +
                         std::to_string(kTextFormVersion));
    } else if (member == "length") {
      if (value.is_number_integer()) list.push_back({where, "unused.length", std::to_string(value.get<long long>())});
      else errors.push_back(where + ": the length is a whole number of bytes");
    } else if (member == kPastMember) {
      if (value.is_string()) list.push_back({where, PastKey(), value.get<std::string>()});
      else errors.push_back(where + ": the bytes past 4095 are a string of hex bytes");
    } else if (member != "notes") {
      // "notes" is accepted and dropped; any other name is an error, so a misspelled member does
      // not pass unnoticed.
      errors.push_back(where + ": unknown member \"" + member + "\" (a document holds text_form, notes, length, "
                       "settings and " + kPastMember + ")");
    }
  }
  return list;
}

std::vector<Assignment> ReadGivenForm(std::string_view text, const std::string& name, std::vector<std::string>& errors) {
  if (IsJsonForm(text)) return ReadJsonForm(text, name, errors);
  if (std::string trouble = NotTextTrouble(text); !trouble.empty()) {
    errors.push_back(name + ": " + trouble);
    return {};
  }
  return ReadTextForm(text, name, errors);
}

}  // namespace yako
