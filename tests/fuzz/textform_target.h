// The text form's reader driven by any text: it either names what is wrong,
// line by line, and leaves the bytes alone, or gives a file whose export reads
// back, onto itself and onto a new file, as that same file. Aborts (through a
// failed check) when that does not hold, for libFuzzer and the replay test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "store/image.h"
#include "store/textform.h"

namespace yako::fuzz {

inline void TextCheck(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
  }
}

// A text applied to file bytes, as --diff takes it (the length included).
inline std::vector<uint8_t> TextApplied(std::string_view text, std::vector<uint8_t> file,
                                        std::vector<std::string>& errors) {
  const std::vector<Assignment> list = ReadTextForm(text, "fuzz", errors);
  ApplyAssignments(list, file, errors);
  return file;
}

inline int TextForm(const uint8_t* data, size_t size) {
  if (size > (1 << 18)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ResetImage();
  const std::vector<uint8_t> fresh = LengthenedFile({});
  std::vector<std::string> errors;
  const std::vector<uint8_t> file = TextApplied(text, fresh, errors);
  if (!errors.empty()) {
    TextCheck(file == fresh, "a text with errors changes nothing");
    for (const std::string& e : errors)
      TextCheck(e.compare(0, 5, "fuzz:") == 0 && e.find(": ", 5) != std::string::npos, "errors name their line");
    return 0;
  }
  TextCheck(file.size() >= static_cast<size_t>(kCfgFileSize), "a file of 4096 bytes or more");
  TextCheck(TextApplied(text, file, errors) == file && errors.empty(), "a text applied twice changes nothing more");
  const std::string exported = ExportText(file, {});
  TextCheck(TextApplied(exported, file, errors) == file && errors.empty(), "the export changes nothing");
  TextCheck(TextApplied(exported, fresh, errors) == file && errors.empty(), "the export gives the file back");
  return 0;
}

}  // namespace yako::fuzz
