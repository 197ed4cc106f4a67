// The program's life cycle: options, start-up, the main menu, shutdown.
#include "app/entry.h"

#include <cctype>
#include <cstring>

#include "console/mouse.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/term.h"
#include "screens/screens.h"
#include "app/cli.h"
#include "app/cli_files.h"
#include "app/cmdline.h"
#include "app/report.h"
#include "platform/boardlock.h"
#include "store/hostcfg.h"
#include "store/image.h"
#include "store/session.h"
#include "store/save.h"

namespace yako {

namespace {

// How long the notice of another editor stays before the screen starts.
constexpr int kNoticeMs = 5000;

// Another editor open on this board is named on the normal terminal before
// the screen starts, and the notice is left there for a few seconds (a key
// goes on at once); it is there again when the screen is given back.
void announce_other_editors() {
  const std::vector<platform::EditorEntry> others = JoinEditors(CfgFileName());
  if (others.empty()) return;
  platform::console_error(OtherEditorsNotice(others));
  platform::console_pause_key(kNoticeMs);
}

// The editor waits for another save as long as it takes, for its edits must
// not be lost: a line names the process holding the lock; Esc or a hang-up
// stops the wait, and the edits are kept aside instead.
platform::Waiting EditorWait() {
  platform::Waiting w;
  w.input_fd = 0;
  w.between = [](int ready, int ms) { return platform::console_key_or_ready(ready, ms) != 27 && !platform::input_gone(); };
  w.told = [](const platform::EditorEntry& holder) {
    const std::string who = holder.pid > 0 ? EditorLine(holder) : "another process";
    platform::console_error("yakocfg: YAKO.CFG is being saved by " + who +
                            "; waiting for it (Esc: stop waiting and keep your settings aside)\n");
  };
  return w;
}

// What the saves did, after the screen is given back; a save that failed
// also names the file it did not write, as the text modes name it: the host
// form and the file on this machine.
void print_report(const StartUp& start, const SaveResult& leave, bool updateonly) {
  for (const std::string& line : RunReport(start, leave, updateonly)) platform::console_print(line + "\n");
  if (SaveSucceeded(leave) || leave.outcome == SaveOutcome::kLeftUnsaved) return;
  platform::console_error(std::string("yakocfg: nothing was written to ").append(Named(CfgFileName())).append("\n"));
}

void restore_screen() {
  platform::window(1, 1, 80, 24);
  platform::textcolor(7);
  platform::textbackground(0);
  platform::clrscr();
  platform::end_screen();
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
  if (line.mode != Mode::kEditor) return RunMode(line);
  const bool updateonly = line.update;
  SaveSettings saving;
  saving.backups = line.backups.value_or(kDefaultBackups);
  saving.updateonly = updateonly;
  platform::set_terminal_switches(line.terminal);
  YCHelpPath = helpdirof(platform::program_path(argc > 0 ? argv[0] : nullptr));

  platform::textbackground(0);
  platform::directvideo = 0;
  if (!updateonly) {
    if (!platform::have_terminal()) {
      platform::console_error(
          "yakocfg: the editor needs a terminal that can show full screens (standard input "
          "and output must be a terminal, and TERM must name a known terminal type); use -U "
          "to update YAKO.CFG without screens\n");
      return kExitFailed;
    }
    platform::set_backend(platform::terminal_backend());
  }

  mouse_init();
  if (mouseon) show_cursor();
  MakeEnvironment();
  if (getconfigdata(line.hostdir) == 0) {
    hide_cursor();
    platform::end_screen();
    return kExitNoHostConfig;
  }

  if (!updateonly) announce_other_editors();
  if (!updateonly) saving.wait = EditorWait();
  const StartUp start = ReadCfgIn(saving);
  if (start.too_long) {
    // Nothing of it can be shown or written.
    hide_cursor();
    platform::leave_editors();
    platform::end_screen();
    return kExitFailed;
  }
  const bool unsaved = !updateonly && DoProgram() == kMenuLeftUnsaved;
  const SaveResult leave = unsaved ? LeftUnsaved() : WriteCfgOut(saving, start);
  hide_cursor();
  platform::leave_editors();

  if (!updateonly) {
    restore_screen();
    print_report(start, leave, updateonly);
    return kExitDone;
  }
  if (!start.read || !SaveSucceeded(leave)) {
    print_report(start, leave, updateonly);
    return kExitFailed;
  }
  platform::console_print("Y.A.K.O. configuration updated\n\r");
  print_report(start, leave, updateonly);
  return kExitDone;
}

}  // namespace yako
