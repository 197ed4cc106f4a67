// The board's lock file, YAKOCFG.LCK beside "YAKO.CFG" (never "YAKO.CFG"
// itself, which a DOS program may open and lock): how the editors open on
// one board find each other, and how every save waits for the one before.
//
// The file holds one 128-byte line per slot. Each running editor holds a
// record lock on a slot of its own and keeps a line there saying which
// process it is, whose, on which terminal and since when. Slot 0 is the save
// lock: a save holds it, and its line names the saving process meanwhile.
// The locks are the system's locks on open files: they go when the process
// ends, however it ends, so a line whose slot is not locked counts for
// nothing.
//
// The lock file is reached through the directory's handle, never through a
// link, and taken only when every writer would take it: a regular file with
// one link, whose owner may write "YAKO.CFG" (in a directory of another user
// root counts only when "YAKO.CFG" is root's: a file root did not make for
// the board is never written), and whose mode lets nobody open it who may
// not write it (an old one readable by others is left alone). Only
// those who may write "YAKO.CFG" can then lock it: no reader can hold up a
// save. Where it cannot be used, YAKOCFG.LK2 beside it serves, on the same
// terms; in a directory that may not be written and holds neither, a lock
// of "YAKO.CFG" itself opened for writing, one byte at 2^40, past anything a
// DOS program can lock. One this program makes gets the owner and group of "YAKO.CFG" (made
// by root in a directory of another user: that user's).
#pragma once
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/replace.h"

namespace platform {

// One process on the board, as its line in the lock file gives it (pid 0:
// its line cannot be read).
struct EditorEntry {
  long pid = 0;
  std::string user;
  std::string tty;      // "-" when it had none
  long long since = 0;  // start, in seconds since 1970
};

// Enters this process in the lock file (made when missing, with the owner and
// group of `like` when given, and a mode that lets only those who may write
// `like` open it) and returns the editors already in
// it. Without a usable lock file: nothing, and no error.
std::vector<EditorEntry> join_editors(const Folder& folder, const struct stat* like);
// Takes this process's line out again (the lock goes with the process anyway).
void leave_editors();

// The save lock while it is held.
struct SaveLock {
  int lockfile = -1;    // the lock file, slot 0 locked; -1: none held
  bool on_file = false; // `lockfile` is "YAKO.CFG" itself (its directory may not be written)
  std::string nofile;   // why no lock file could be used
};

// How a save waits while another process holds the save lock: blocked until
// the lock is let go (the system hands it on in turn), without using the
// processor.
struct Waiting {
  int limit_ms = -1;  // gives up after this long; -1: no limit
  // The operator's part, for a wait that Esc may stop: waits up to `ms` for
  // a key or for `ready` to become readable (the lock handed on), blocked,
  // and says whether to go on (called again while the lock is held). Empty:
  // none.
  std::function<bool(int ready, int ms)> between;
  int input_fd = -1;  // its hang-up stops the wait; -1: none watched
  // Told who holds the lock when the wait begins and whenever that changes
  // (pid 0: nobody can be named).
  std::function<void(const EditorEntry& holder)> told;
};

// The process holding the save lock `lock` waits for: from its line in the
// lock file, or where it wrote none, the process the system names for the
// lock (its user and terminal from /proc); pid 0 when neither names one.
EditorEntry save_lock_holder(const SaveLock& lock);

// Takes the save lock, waiting as `waiting` says. Unless kLocked nothing is
// held: kGaveUp, the wait was given up; kNoLock, no lock file can be used
// (`nofile` says why).
enum class Locking { kLocked, kGaveUp, kNoLock };
Locking take_save_lock(const Folder& folder, const struct stat* like, SaveLock& lock, const Waiting& waiting);
void release_save_lock(SaveLock& lock);

}  // namespace platform
