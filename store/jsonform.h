// "YAKO.CFG" as one JSON document, both ways, for tools that parse rather
// than read: every setting by its key with its value (a number, a yes/no as
// true/false with its word beside it, any other value in the screens'
// words, in UTF-8 with the door's characters as themselves), "stored" (the
// exact form, "{05}") where the bytes are not what the value gives, the
// unused ranges in hex, the length and the bytes past 4095. Reading it gives
// the same assignments as the text form, with the same rules.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/settings.h"
#include "store/textform.h"

namespace yako {

// {"text_form": 1, "notes": [...], "length": N, "settings": {KEY: {...}}, "past_4095": "hex"}
// ("past_4095" only for a file longer than 4096 bytes).
std::string ExportJson(const std::vector<uint8_t>& file, const std::vector<std::string>& notes);
// {"settings": {KEY: {...}}} for these keys and sections.
std::string GetJson(const std::vector<uint8_t>& file, const std::vector<std::string>& names);

// A setting's value as the documents give it: a number, true/false, or text.
nlohmann::json ValueJson(const Setting& s, const std::vector<uint8_t>& file);
// {"value": ..., "word": ..., "stored": ..., "note": ...}: the word of a
// yes/no, "stored" and "note" only where the bytes are not what the value gives.
nlohmann::json SettingJson(const Setting& s, const std::vector<uint8_t>& file);

// A document as the tools write it (UTF-8; a byte no UTF-8 holds becomes U+FFFD).
std::string Document(const nlohmann::json& j);
// A stored text in UTF-8, each byte of the upper half as its code page 437 character.
std::string ScreenText(const std::string& bytes);

// Whether a text is a JSON document: its first character (after blanks) is "{".
bool IsJsonForm(std::string_view text);
// The assignments of a document named `name` as ExportJson or GetJson write
// it; what is wrong is added to errors as "NAME:/settings/KEY: what" (the JSON
// path of the bad value), or "NAME: what" for the document as a whole.
std::vector<Assignment> ReadJsonForm(std::string_view text, const std::string& name, std::vector<std::string>& errors);

// The assignments of a document given to --import or --diff: the JSON form
// when it begins with "{", else the text form; a document that is neither
// (a binary file, a letter) is one error, "NAME: why".
std::vector<Assignment> ReadGivenForm(std::string_view text, const std::string& name, std::vector<std::string>& errors);

}  // namespace yako
