// The versions: the chat program's configuration the menu shows, and this
// editor's own release (the build states it once, in CMakeLists.txt).
#pragma once

namespace yako {

// "Version 2.1a, May 1995" on the main menu.
inline constexpr const char* kVersion = "2.1a, May 1995";
// The release of yakocfg, as --version and the Debian package give it.
extern const char* const kProgramVersion;

}  // namespace yako
