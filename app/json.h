// The text modes' facts as one JSON document, for scripts that parse rather
// than read: --export, --get, --diff and --check with --json. Values are in
// the screens' words; a stored byte of the upper half comes out as the code
// page 437 character the screen shows for it, every other byte as itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace yako {

// {"text_form": 1, "notes": [...], "length": N, "settings": {KEY: {"value": ..., "stored": ..., "note": ...}}}
// "stored" (the exact form, "{05}") and "note" only where the bytes are not what the value gives.
std::string ExportJson(const std::vector<uint8_t>& file, const std::vector<std::string>& notes);
// {"settings": {KEY: {...}}} for these keys and sections.
std::string GetJson(const std::vector<uint8_t>& file, const std::vector<std::string>& names);
// {"same": bool, "differences": [{"key": ..., "old": ..., "new": ...}], "lines": [...]}
std::string DiffJson(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
// {"findings": [{"key": ..., "text": ...}]}
std::string CheckJson(const std::vector<std::string>& findings);

// A stored text as the screen shows it, in UTF-8.
std::string ScreenText(const std::string& bytes);

}  // namespace yako
