// The text form's reader driven by any text (a JSON document when it begins
// with "{"): it either names what is wrong, line by line or by JSON path,
// and leaves the bytes alone, or gives a file whose export, as text and as
// JSON, reads back, onto a new file and onto another board's damaged one, as
// that same file. Aborts (through a failed check) when that does not hold, for
// libFuzzer and the replay test. The text is read once and the export once,
// so that a run stays cheap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "store/image.h"
#include "store/jsonform.h"
#include "store/textform.h"

namespace yako::fuzz {

inline void TextCheck(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
  }
}

inline std::vector<uint8_t> Applied(const std::vector<Assignment>& list, std::vector<uint8_t> file,
                                    std::vector<std::string>& errors) {
  ApplyAssignments(list, file, errors);
  return file;
}

// Another board's file, longer than 4096 bytes and holding no value a
// screen would leave: what an export must overwrite completely.
inline const std::vector<uint8_t>& DamagedBoard() {
  static const std::vector<uint8_t> board = [] {
    std::vector<uint8_t> bytes(4500);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    return bytes;
  }();
  return board;
}

inline int TextForm(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ResetImage();
  const std::vector<uint8_t> fresh = LengthenedFile({});
  std::vector<std::string> errors;
  const std::vector<Assignment> list =
      IsJsonForm(text) ? ReadJsonForm(text, "fuzz", errors) : ReadTextForm(text, "fuzz", errors);
  const std::vector<uint8_t> file = Applied(list, fresh, errors);
  if (!errors.empty()) {
    TextCheck(file == fresh, "a text with errors changes nothing");
    for (const std::string& e : errors)
      TextCheck(e.compare(0, 5, "fuzz:") == 0 && e.find(": ", 4) != std::string::npos, "errors name their line");
    return 0;
  }
  TextCheck(file.size() >= static_cast<size_t>(kCfgFileSize), "a file of 4096 bytes or more");
  TextCheck(Applied(list, file, errors) == file && errors.empty(), "a text applied twice changes nothing more");
  const std::vector<Assignment> exported = ReadTextForm(ExportText(file, {}), "export", errors);
  TextCheck(errors.empty(), "the export reads without errors");
  TextCheck(Applied(exported, file, errors) == file && errors.empty(), "the export changes nothing");
  TextCheck(Applied(exported, fresh, errors) == file && errors.empty(), "the export gives the file back");
  TextCheck(Applied(exported, DamagedBoard(), errors) == file && errors.empty(),
            "the export gives the file back onto another board's");
  const std::vector<Assignment> json = ReadJsonForm(ExportJson(file, {}), "json", errors);
  TextCheck(errors.empty(), "the JSON export reads without errors");
  TextCheck(Applied(json, fresh, errors) == file && errors.empty(), "the JSON export gives the file back");
  TextCheck(Applied(json, DamagedBoard(), errors) == file && errors.empty(),
            "the JSON export gives the file back onto another board's");
  return 0;
}

}  // namespace yako::fuzz
