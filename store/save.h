// Writing "YAKO.CFG": every way the program writes the file (leaving the
// editor, -U, the text form's import and settings) goes through here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace yako {

// How many earlier versions of "YAKO.CFG" a save keeps (YAKO.BK1 the newest);
// 0 keeps none. Set by --backups=N.
extern int backupcount;

// Reads the whole of a file given in host form, without creating or changing
// it. False when it cannot be opened or read (a missing file among them).
bool ReadCfgBytes(const std::string& name, std::vector<uint8_t>& bytes);

// Writes these bytes as the whole of "YAKO.CFG" (name in host form). When it
// cannot be written the failure is reported as a failed open is, and the
// result is false.
bool SaveCfgBytes(const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace yako
