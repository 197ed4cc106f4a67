// The program's version: on the main menu and in --version.
#pragma once

namespace yako {

inline constexpr const char* kVersion = "2.1a, May 1995";

}  // namespace yako
