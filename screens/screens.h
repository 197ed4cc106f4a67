// The main menu and the editing screens. Each screen changes the image in
// place and returns 0 when the operator leaves it.
#pragma once

namespace yako {

int DoProgram();        // main menu
int DoFilePaths();      // A: file paths
int DoGlobalData();     // B: global switches
int DoPublicPrefs();    // C: public/private room preferences
int DoPubColors(int roomno);  // their room colours
int DoClubYAKOPrefs();  // D: club room preferences
int DoSecurity();       // E: security attributes

}  // namespace yako
