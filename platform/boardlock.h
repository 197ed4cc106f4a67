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
// link; it is taken only when it is a regular file with one link that
// belongs to this user or to the owner of "YAKO.CFG" (one this program made
// gets that owner and group, and may be opened only by those who may write
// "YAKO.CFG"). A save also locks the directory itself (an
// advisory lock of the whole directory, which the DOS side never sees), so
// that saves follow one another even where a lock file cannot be used.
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
  int lockfile = -1;    // the lock file, slot 0 locked; -1: it could not be used
  int directory = -1;   // the directory, locked whole
  std::string nofile;   // why the lock file was not used
};

// Called while another process holds the save lock, about every 20 ms, with
// that process (null when it cannot be named); false gives up.
using KeepWaiting = std::function<bool(const EditorEntry* holder)>;

// Takes the save lock, waiting as long as `keep_waiting` says. Unless
// kLocked nothing is held: kGaveUp, the wait was given up; kNoLock, neither
// the lock file nor the directory can be locked (`nofile` says why).
enum class Locking { kLocked, kGaveUp, kNoLock };
Locking take_save_lock(const Folder& folder, const struct stat* like, SaveLock& lock,
                       const KeepWaiting& keep_waiting);
void release_save_lock(SaveLock& lock);

}  // namespace platform
