// The text modes' answers as JSON documents, for scripts that parse rather
// than read: --diff, --check and --keys with --json, and the result of a mode
// that writes YAKO.CFG. The form of YAKO.CFG itself is store/jsonform.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "store/save.h"

namespace yako {

// {"same": bool, "differences": [{"key": ..., "old": ..., "new": ...}], "lines": [...]}; a
// difference in length is keyed "unused.length", one in the bytes past 4095 "past_4095".
std::string DiffJson(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// One finding of --check: its setting's key, or none (a finding about the
// file as a whole, such as its length) with the file it is about.
struct Finding {
  std::string key;   // "" for the file as a whole
  std::string file;  // for the file as a whole: the file, as messages name it
  std::string text;
};
// {"findings": [{"key": KEY or null, "file": ... (when null), "text": ...}]}
std::string CheckJson(const std::vector<Finding>& findings);

// What a mode that writes YAKO.CFG did or, with --dry-run, would do.
struct WriteResult {
  std::string file;          // YAKO.CFG as messages name it
  bool dryrun = false;
  SaveResult save;           // outcome, bytes before and after, backup, why it failed
  std::vector<std::string> errors;  // errors in what was given
};
// {"file", "dry_run", "changed", "created", "lengthened_from", "backup",
//  "changes": [{"key", "old", "new"}], "reason", "errors"}
std::string WriteResultJson(const WriteResult& r);

// {"keys": [{"key", "kind", "offset", "length", "values" or "range", "default"}]} of the keys under prefix.
std::string KeysJson(const std::string& prefix);

}  // namespace yako
