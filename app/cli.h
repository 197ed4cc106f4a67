// The long options: one table of every option (its name, what it takes, the
// mode it chooses, one usage line), and the modes that work on "YAKO.CFG"
// without a screen: --export, --import, --diff, --check, --get and --set, with
// --help and --version. None of them needs a terminal or waits for a key.
#pragma once

namespace yako {

// Exit codes of the modes.
constexpr int kModeDone = 0;     // done; --diff: the same; --check: nothing found
constexpr int kModeFound = 1;    // --diff: they differ; --check: findings; --import, --set, --get: errors
                                 // in what was given (then nothing is written)
constexpr int kModeTrouble = 2;  // a file could not be found, read or written; a wrong command line

// The editor's terminal switches (--no-mouse, --mono, --ascii): recognised
// here, for the editor's start-up to use.
extern bool nomouse;
extern bool monochrome;
extern bool asciionly;

// Reads the arguments that begin with "--" (the others are left to -D and -U;
// `update` says whether -U was given). Returns the exit code when they chose
// a mode, which then ran, or were wrong; -1 when the editor or -U goes on as
// before. `backups` gets what --backups says (5 when it is not given).
int RunLongOptions(int argc, char** argv, bool update, int& backups);

}  // namespace yako
