// What the saves did, in lines for standard output, for the editor and the
// text tools alike: "YAKO.CFG saved: N settings changed, previous version
// kept as YAKO.BK1" and the changes (at most 20, then "and K more"), what was
// merged, "YAKO.CFG unchanged", or "YAKO.CFG not saved: ..." and why; and
// the notice of other editors open on the board.
#pragma once
#include <string>
#include <vector>

#include "platform/boardlock.h"
#include "store/image.h"
#include "store/session.h"
#include "store/save.h"

namespace yako {

// "1 setting", "N settings": how the reports count settings.
std::string SettingCount(size_t n);

// One save.
std::vector<std::string> SaveReport(const SaveResult& r);
// A save of --restore: the headline names the version restored, `from`
// (YAKO.BK2), also where it made the file new.
std::vector<std::string> RestoreReport(const SaveResult& r, const std::string& from);
// The report after the run: the lengthening at start-up (what it added to a
// short file; a file made new is named only after the screen, and then
// alone when the save on leaving changed nothing), then, unless only
// updating, the save on leaving; with -U the save on leaving only when it
// failed.
std::vector<std::string> RunReport(const StartUp& start, const SaveResult& leave, bool updateonly);

// One process on the board, for the notice at start-up and the save's wait.
std::string EditorLine(const platform::EditorEntry& e);
// The notice of the other editors open on the board, before the screen.
std::string OtherEditorsNotice(const std::vector<platform::EditorEntry>& others);

}  // namespace yako
