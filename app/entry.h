// The program's life cycle: command line, start-up, the main menu, shutdown.
#pragma once
#include <cstdint>
#include <string>

#include "console/help.h"  // YCHelpPath, which start-up sets

namespace yako {

// Exit codes.
constexpr int kExitDone = 1;          // after every run that found CONFIG.SL2
constexpr int kExitNoHostConfig = 0;  // CONFIG.SL2 not found
constexpr int kExitFailed = 2;        // -U could not read or write YAKO.CFG; no terminal

// The directory part of a program path in host form: everything up to and
// including the last backslash; else the drive ("C:") when there is a colon;
// else empty (the current directory).
std::string helpdirof(const std::string& programpath);

// The whole run; returns the exit code.
int yako_main(int argc, char** argv);

}  // namespace yako
