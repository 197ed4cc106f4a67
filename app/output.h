// Standard output of the text modes, checked: a full disk, a closed pipe or
// a closed descriptor is remembered, so that the mode ends with trouble and
// says so instead of reporting success over a cut text.
#pragma once
#include <string>

namespace yako {

// Writes text to standard output and flushes it; false when this or an
// earlier write failed.
bool PrintOut(const std::string& text);
// Why standard output failed ("No space left on device"), or "" while it has not.
std::string OutputTrouble();
// From now on a write to a closed pipe fails with its error instead of ending the program.
void KeepRunningOnClosedPipe();

// Whether the locale (LC_ALL, LC_CTYPE, LANG, as the C library reads them)
// takes UTF-8; the locale of the program itself stays as it was.
bool LocaleTakesUtf8();

}  // namespace yako
