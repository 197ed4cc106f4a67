// The program's life cycle: options, start-up, the main menu, shutdown.
#include "app/entry.h"

#include <cctype>
#include <cstring>

#include "console/mouse.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/term.h"
#include "screens/screens.h"
#include "app/cli.h"
#include "app/cmdline.h"
#include "platform/editors.h"
#include "store/hostcfg.h"
#include "store/image.h"
#include "store/save.h"

namespace yako {

namespace {

// How long the notice of another editor stays before the screen starts.
constexpr int kNoticeMs = 5000;

// Another editor open on this board is named on the normal terminal before
// the screen starts, and the notice is left there for a few seconds (a key
// goes on at once); it is there again when the screen is given back.
void announce_other_editors() {
  const std::vector<dos::EditorEntry> others = JoinEditors(CfgFileName());
  if (others.empty()) return;
  std::string notice = "yakocfg: YAKO.CFG is open in another editor too:\n";
  for (const dos::EditorEntry& e : others) notice += "  " + EditorLine(e) + "\n";
  notice +=
      "Both may change it: a save keeps what the other changed in other settings.\n"
      "(The editor starts in 5 seconds, or at a key.)\n";
  dos::console_error(notice);
  dos::console_pause_key(kNoticeMs);
}

// What the saves did, after the screen is given back.
void print_report(bool updateonly) {
  for (const std::string& line : RunReport(updateonly)) dos::console_print(line + "\n");
}

void restore_screen() {
  dos::window(1, 1, 80, 24);
  dos::textcolor(7);
  dos::textbackground(0);
  dos::clrscr();
  dos::end_screen();
}

}  // namespace

std::string helpdirof(const std::string& programpath) {
  const size_t slash = programpath.rfind('\\');
  if (slash != std::string::npos) return programpath.substr(0, slash + 1);
  const size_t colon = programpath.find(':');
  if (colon != std::string::npos) return programpath.substr(0, colon + 1);
  return std::string();
}

int yako_main(int argc, char** argv) {
  const CommandLine line = ReadCommandLine(argc, argv);
  if (!line.error.empty()) return RefuseCommandLine(line);
  if (line.backups) backupcount = *line.backups;
  if (line.mode != Mode::kEditor) return RunMode(line);
  const bool updateonly = line.update;
  dos::set_terminal_switches(line.terminal);
  YCHelpPath = helpdirof(dos::program_path(argc > 0 ? argv[0] : nullptr));

  dos::textbackground(0);
  dos::directvideo = 0;
  if (!updateonly) {
    if (!dos::have_terminal()) {
      dos::console_error(
          "yakocfg: the editor needs a terminal that can show full screens (standard input "
          "and output must be a terminal, and TERM must name a known terminal type); use -U "
          "to update YAKO.CFG without screens\n");
      return kExitFailed;
    }
    dos::set_backend(dos::terminal_backend());
  }

  mouse_init();
  if (mouseon) show_cursor();
  MakeEnvironment();
  if (getconfigdata(line.hostdir) == 0) {
    hide_cursor();
    dos::end_screen();
    return kExitNoHostConfig;
  }

  lengthsave = leavesave = SaveResult();
  if (!updateonly) announce_other_editors();
  const int read = TransferData('R');
  if (!updateonly) DoProgram();
  const bool unsaved = leavesave.outcome == SaveOutcome::kLeftUnsaved;
  const int written = unsaved ? 1 : TransferData('W');
  hide_cursor();
  dos::leave_editors();

  if (!updateonly) {
    restore_screen();
    print_report(updateonly);
    return kExitDone;
  }
  if (read == 0 || written == 0) {
    print_report(updateonly);
    return kExitFailed;
  }
  dos::console_print("Y.A.K.O. configuration updated\n\r");
  print_report(updateonly);
  return kExitDone;
}

}  // namespace yako
