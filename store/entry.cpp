// The program's life cycle: options, start-up, the main menu, shutdown.
#include "store/entry.h"

#include <cctype>
#include <cstring>

#include "console/mouse.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/term.h"
#include "screens/screens.h"
#include "store/hostcfg.h"
#include "store/image.h"

namespace yako {

// Nonzero after -U: the run then needs no terminal, skips DoProgram and takes its exit code from
// the read and the write.
int8_t updateonly = 0;
std::string YCHelpPath;

namespace {

// -D<dir> and -U, each a '-' and the letter in either case; a later -D
// replaces an earlier one; every other argument is ignored.
void read_options(int argc, char** argv) {
  cfgpath.clear();
  updateonly = 0;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // Skips a lone "-" too. A long switch such as --mono gets past this test, but its second
    // character is '-', which matches neither letter below.
    if (arg[0] != '-' || arg[1] == 0) continue;
    const int letter = std::toupper(static_cast<unsigned char>(arg[1]));
    if (letter == 'D') cfgpath = arg + 2;
    if (letter == 'U') updateonly = 1;
  }
}

// The terminal switches among the long options (--no-mouse, --mono,
// --ascii); every other argument is left to read_options.
dos::TerminalSwitches terminal_switches(int argc, char** argv) {
  struct LongSwitch {
    const char* name;
    bool dos::TerminalSwitches::* member;
    bool value;
  };
  // Each row pairs a switch with the member it sets and the value it stores. Members whose switch
  // is not given keep the defaults of TerminalSwitches.
  static constexpr LongSwitch kSwitches[] = {
      {"--no-mouse", &dos::TerminalSwitches::mouse, false},
      {"--mono", &dos::TerminalSwitches::color, false},
      {"--ascii", &dos::TerminalSwitches::ascii, true},
  };
  dos::TerminalSwitches switches;
  for (int i = 1; i < argc; ++i)
    for (const LongSwitch& s : kSwitches)
      if (std::strcmp(argv[i], s.name) == 0) switches.*s.member = s.value;
  return switches;
}

void restore_screen() {
  // The window and colours are set before the clear, so that it covers this area in grey on black.
  // The screen is ended last, as the calls above still draw on it.
  dos::window(1, 1, 80, 24);
  dos::textcolor(7);
  dos::textbackground(0);
  dos::clrscr();
  dos::end_screen();
}

}  // namespace

// Keeps the separator, so a file name can be appended directly: "C:\YAKO\YC.EXE" gives "C:\YAKO\",
// "C:YC.EXE" gives "C:", and a bare "YC.EXE" gives an empty string.
std::string helpdirof(const std::string& programpath) {
  const size_t slash = programpath.rfind('\\');
  if (slash != std::string::npos) return programpath.substr(0, slash + 1);
  const size_t colon = programpath.find(':');
  if (colon != std::string::npos) return programpath.substr(0, colon + 1);
  return std::string();
}

int yako_main(int argc, char** argv) {
  read_options(argc, argv);
  dos::set_terminal_switches(terminal_switches(argc, argv));
  YCHelpPath = helpdirof(dos::program_path(argc > 0 ? argv[0] : nullptr));

  dos::textbackground(0);
  dos::directvideo = 0;
  if (!updateonly) {
    // Tested before any configuration is read, so this exit leaves YAKO.CFG untouched.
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
  // Must come before getconfigdata, whose second place to look is built from environment.
  // getconfigdata in turn fills config, which supplies the path of YAKO.CFG and the node count
  // used when the stored one is 0.
  MakeEnvironment();
  if (getconfigdata(cfgpath) == 0) {
    hide_cursor();
    dos::end_screen();
    return kExitNoHostConfig;
  }

  // With -U the read itself lengthens a missing or short file. After a failed read the run still
  // goes on, but TransferData('W') then refuses to save, because imageloaded is false.
  const int read = TransferData('R');
  if (!updateonly) DoProgram();
  const int written = TransferData('W');
  hide_cursor();

  if (!updateonly) {
    restore_screen();
    return kExitDone;
  }
  if (read == 0 || written == 0) return kExitFailed;
  dos::console_print("Y.A.K.O. configuration updated\n\r");
  return kExitDone;
}

}  // namespace yako
