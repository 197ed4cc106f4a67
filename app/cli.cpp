// The text modes. Each mode finds "YAKO.CFG" as the editor does (-D, SLBBS,
// the current directory, then the host's data path), or takes it from --cfg,
// and works on its bytes in memory: the file is read without being created or
// lengthened, and written only by --import, --set and --restore, through the
// editor's own write path, when a byte changes. This file hands the command
// line to its mode; the modes live by family in cli_*.cpp.
#include "app/cli.h"

#include <string>

#include "app/cli_files.h"
#include "app/cli_modes.h"
#include "app/output.h"
#include "platform/term.h"
#include "store/quoting.h"
#include "store/textform.h"
#include "store/version.h"

namespace yako {

const char* const kProgramVersion = YAKO_PROGRAM_VERSION;

namespace {

int Version() {
  PrintOut(std::string("yakocfg ") + kProgramVersion + " (configuration " + kVersion + ", text form " +
           std::to_string(kTextFormVersion) + ")\n");
  return kModeDone;
}

int ModeResult(const CommandLine& c) {
  switch (c.mode) {
    case Mode::kExport: return ExportMode(c);
    case Mode::kImport: return ImportMode(c);
    case Mode::kDiff: return DiffMode(c);
    case Mode::kCheck: return CheckMode(c);
    case Mode::kGet: return GetMode(c);
    case Mode::kSet: return SetMode(c);
    case Mode::kReset: return ResetMode(c);
    case Mode::kKeys: return KeysMode(c);
    case Mode::kListBackups: return ListBackupsMode(c);
    case Mode::kRestore: return RestoreMode(c);
    case Mode::kHelp: PrintOut(UsageText()); return kModeDone;
    case Mode::kVersion: return Version();
    case Mode::kEditor: break;
  }
  return kModeTrouble;
}

}  // namespace

int RefuseCommandLine(const CommandLine& c) {
  Complain(c.error);
  HintUsage();
  return kModeTrouble;
}

// Every mode's output is checked: one that could not be written all is
// trouble, whatever the mode did.
int RunMode(const CommandLine& c) {
  platform::console_never_wait();
  KeepRunningOnClosedPipe();
  // A JSON document is UTF-8 whatever the terminal takes.
  UseCharset(c.json || LocaleTakesUtf8() ? Charset::kUtf8 : Charset::kBytes);
  const int code = ModeResult(c);
  if (OutputTrouble().empty()) return code;
  Complain("cannot write standard output: " + OutputTrouble());
  return kModeTrouble;
}

}  // namespace yako
