// The text modes, one function each, grouped in files by family: showing
// (cli_show.cpp), comparing (cli_compare.cpp), writing (cli_write.cpp) and
// the backups (cli_backups.cpp). Each returns its exit code (app/cli.h).
#pragma once
#include "app/cmdline.h"

namespace yako {

int ExportMode(const CommandLine& c);
int GetMode(const CommandLine& c);
int KeysMode(const CommandLine& c);
int CheckMode(const CommandLine& c);
int DiffMode(const CommandLine& c);
int ImportMode(const CommandLine& c);
int SetMode(const CommandLine& c);
int ResetMode(const CommandLine& c);
int ListBackupsMode(const CommandLine& c);
int RestoreMode(const CommandLine& c);

}  // namespace yako
