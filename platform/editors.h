// The editors open on one board at the same time find each other through a
// lock file of their own beside "YAKO.CFG" (never "YAKO.CFG" itself, which a
// DOS program may open and lock). The file holds one 128-byte line per slot;
// each running editor holds a record lock on a slot of its own and keeps a
// line there saying which process it is, whose, on which terminal and since
// when. Slot 0 is locked while a save runs, so that saves follow one another.
// The locks are the system's locks on open files: they go when the process
// ends, however it ends, so a line whose slot is not locked counts for
// nothing. Paths are host paths.
#pragma once
#include <string>
#include <vector>

namespace dos {

// One running editor, as its line in the lock file gives it.
struct EditorEntry {
  long pid = 0;
  std::string user;
  std::string tty;      // "-" when it had none
  long long since = 0;  // start, in seconds since 1970
};

// Enters this process in the lock file (made when missing, with the owner,
// group and mode of `like` when that exists) and returns the editors already
// in it. Without a usable lock file: nothing, and no error.
std::vector<EditorEntry> join_editors(const std::string& lockpath, const std::string& like);
// Takes this process's line out again (the lock goes with the process anyway).
void leave_editors();

// Waits until no other save holds slot 0 (at most about ten seconds, then
// goes on), and holds it until end_save. The handle for end_save; -1 when
// there is no usable lock file (the save goes on without).
int begin_save(const std::string& lockpath, const std::string& like);
void end_save(int handle);

}  // namespace dos
