// The main menu and the editing screens. Each screen changes the image in
// place and returns 0 when the operator leaves it.
#pragma once

namespace yako {

// Where a screen opens: the record chosen on its row A (0 on a screen without
// records), the row selected, and for the room colours row of the
// public/private screen the colour row the colours screen opens on (-1: the
// screen stays on its own row). The screen opens there as if the operator had
// walked there by keys: the record stepped to with Space on row A, then Down
// to the row (on a record that uses the default settings, no further than the
// use-default row), then Enter on the room colours row.
struct ScreenStart {
  int record = 0;
  int row = 0;
  int subrow = -1;
};

// How the operator left the main menu: the way that saves (Esc, a right
// click, a click on the bottom line: 0), or F10's without saving.
enum MenuExit : int { kMenuLeftToSave = 0, kMenuLeftUnsaved = 1 };

int DoProgram();        // main menu: how it was left
int DoFilePaths();      // A: file paths
int DoGlobalData();     // B: global switches
int DoPublicPrefs();    // C: public/private room preferences
int DoPubColors(int roomno);  // their room colours
int DoClubYAKOPrefs();  // D: club room preferences
int DoSecurity();       // E: security attributes

// The screens opened at a start position; the calls above open each at its
// first record and row.
int DoFilePathsAt(const ScreenStart& start);
int DoGlobalDataAt(const ScreenStart& start);
int DoPublicPrefsAt(const ScreenStart& start);
int DoClubYAKOPrefsAt(const ScreenStart& start);
int DoSecurityAt(const ScreenStart& start);

}  // namespace yako
