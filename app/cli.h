// The modes that work on "YAKO.CFG" without a screen: --export, --import,
// --diff, --check, --get, --set, --reset, --keys, --list-backups, --restore,
// with --help and --version. None of them needs a terminal or waits for a key.
#pragma once
#include "app/cmdline.h"

namespace yako {

// Exit codes of the modes.
constexpr int kModeDone = 0;     // done; --diff: the same; --check: nothing found; --dry-run: nothing would change
constexpr int kModeFound = 1;    // --diff: they differ; --check: findings; --dry-run: something would change;
                                 // --import, --set, --reset, --get, --keys: errors in what was given (nothing written)
constexpr int kModeTrouble = 2;  // a file could not be found, read or written; a wrong command line

// Says what is wrong with a command line: exit code 2.
int RefuseCommandLine(const CommandLine& c);
// Runs the mode the command line chose (not the editor); returns its exit code.
int RunMode(const CommandLine& c);

}  // namespace yako
