// Reading and writing "YAKO.CFG": every way the program writes the file
// (leaving the editor, a hang-up, the lengthening at start-up, -U, the text
// form's import and settings, --restore) is one locked read-modify-write here.
//
// A save takes the board's save lock (platform/boardlock.h), reads the file
// as it is now, lets its writer compute the bytes to write from what it read,
// writes them and lets the lock go; nothing is ever written without the
// lock. It writes nothing when the file already holds the bytes. Otherwise
// the new file is made under a temporary name of this process's own beside
// the old one, flushed, given the old file's owner, group and mode and
// renamed over it; only then do the backups move up one name (YAKO.BK1 the
// newest), the old file becoming YAKO.BK1 as it is, the versions that
// killed or failed saves left (YKxxxxxx.TBK) taken in among them by age,
// and the directory is flushed once. A save that fails moves no backup. It writes in place instead where a new file would undo what
// the sysop set up: a symbolic link (of the target's own owner), a file
// with several hard links (of its directory's owner), a directory that only
// the file itself may be written in, an owner or group a new file cannot be
// given. Every name beside the file is reached through one handle of its
// directory and never through a link (platform/replace.h).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/boardlock.h"
#include "platform/replace.h"

namespace yako {

// "YAKO.CFG" as a read finds it: opened read-only (a read never needs more)
// and checked, at most kLongestCfgFile bytes.
struct CfgFound {
  bool exists = false;    // something has the name
  bool readable = false;  // opened and read whole (or its settings, as asked)
  std::vector<uint8_t> bytes;
  long long length = 0;   // the file's length, when readable
  std::string error;      // why it is there and not read: the system's text, or a refusal
  bool refused = false;   // the error is this program's refusal (a link, its size), not the system's
  bool too_long = false;  // longer than kLongestCfgFile
  bool writable = false;  // its mode lets this process write it
  platform::Ownership owner{};  // when readable
};
CfgFound ReadCfg(const std::string& name);
// The same, reading only bytes 0-4095 (the settings), for what needs no
// more: a longer file's `bytes` stop there and `length` tells its length.
CfgFound ReadCfgSettings(const std::string& name);

// What a writer makes of the file as it finds it under the save lock.
struct CfgEdit {
  std::vector<uint8_t> bytes;          // what the file is to hold
  std::string refusal;                 // not empty: nothing is written, for this reason
  bool keep_aside = false;             // the file is left alone; the editor keeps `bytes` aside
  bool merged = false;                 // another writer had changed the file since it was read
  std::vector<std::string> conflicts;  // settings both changed: DiffLines from theirs to ours
};
using EditFn = std::function<CfgEdit(const CfgFound& found)>;

// How many earlier versions a save keeps when --backups does not say.
constexpr int kDefaultBackups = 5;

struct SaveJob {
  std::string name;  // "YAKO.CFG" in host form
  EditFn edit;
  int backups = kDefaultBackups;  // how many earlier versions are kept (--backups); 0: none
  std::string nobackup;    // why none is kept, when backups is 0 for another reason than --backups=0
  // The editor: a file that cannot be read now is the edit's to handle, and
  // a save refused (read-only, the lock not got) or failed (a full disk, a
  // file-size limit, an I/O error) keeps the bytes aside.
  bool aside_on_refusal = false;
  std::optional<platform::Waiting> wait;  // how to wait for the save lock; none: WaitAtMost(kLockWaitMs)
  const platform::Ownership* aside_owner = nullptr;  // owner and mode of bytes kept aside (the file's at start-up)
};

// How long the text tools wait for another save.
constexpr int kLockWaitMs = 10000;
// A wait for the save lock that gives up after `ms`; the holder it last saw
// is kept in `holder` (pid 0: none named).
platform::Waiting WaitAtMost(int ms, platform::EditorEntry* holder = nullptr);

enum class SaveOutcome {
  kNone,         // no save was made
  kUnchanged,    // the file already held the bytes: nothing written
  kSaved,
  kFailed,       // a step failed or the save was refused; the file is as it was
  kKeptAside,    // the file was not written; the bytes are kept in YKxxxxxx.CFG, no backup moved
  kLeftUnsaved,  // the operator left the editor without saving
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::kNone;
  std::vector<uint8_t> file;           // the file's bytes after the save (kUnchanged, kSaved)
  long before_length = -1;             // the file's length before (-1: there was none)
  std::vector<uint8_t> previous;       // the file's bytes before (kSaved): the report's changes
                                       // are DiffLines(previous, file), made when it is shown
  int backup = 0;                      // the backup made (1: YAKO.BK1), or 0
  std::string backup_name;             // its name (YAKO.BK1; A.BK1 for A.CFG)
  std::string kept_as;                 // where the previous version is instead, when the
                                       // backups could not take it (YKxxxxxx.TBK)
  std::string nobackup;                // why none was made, when none was
  std::string inplace;                 // why the file was written in place, when it was
  bool merged = false;                 // another writer had changed the file since it was read
  std::vector<std::string> conflicts;  // settings both changed: DiffLines from theirs to ours
  std::string why;                     // what stopped the save (kFailed, kKeptAside)
  bool lock_held = false;              // another process held the save lock all the wait long
  platform::EditorEntry holder;             // that process, as its lock line names it (pid 0: unnamed)
  std::string kept_in;                 // kKeptAside: the file the bytes were kept in
  std::string warning;                 // what went wrong after the file was saved
  bool system_error = false;           // a failed system call stopped it
  std::string system_text;             // the system's text for it
};

// "YAKO.CFG" (host form) and the names of its backups beside it.
std::vector<std::string> CfgAndBackupNames(const std::string& name);

// The one locked read-modify-write.
SaveResult SaveCfg(const SaveJob& job);
// Whether the file holds the job's bytes afterwards (saved, or already there).
bool SaveSucceeded(const SaveResult& r);

// This editor among the others open on the board of "YAKO.CFG" (name in
// host form): enters it in the lock file and returns the others.
std::vector<platform::EditorEntry> JoinEditors(const std::string& name);

// The name a backup of YAKO.CFG has: YAKO.BK1 for 1.
std::string BackupName(int k);
// The name a backup of the file `name` (host form or its leaf) has: its
// stem and ".BKk", A.BK1 for A.CFG.
std::string BackupName(const std::string& name, int k);

// A version of the file kept beside it: a backup, a version a killed or
// failed save left (the next good save takes it into the backups), or an
// editor's settings kept aside.
struct KeptVersion {
  std::string name;   // in host form, beside the file
  std::string label;  // its own name: YAKO.BK1, YK0012AB.TBK
  std::string what;   // "" for a backup, else what it is
};
// The file's backups that are there (YAKO.BK1 first), then the other kept
// versions beside it, by name.
std::vector<KeptVersion> KeptVersions(const std::string& name);

// Why the backups of the file `name` (host form) would meet those of
// another file beside it, so that no save, listing or restore of it may use
// them; "" when they are its own.
std::string BackupsClash(const std::string& name);

// Reports that "YAKO.CFG" could not be opened, read or written: "Error::"
// and the reason, the file's name, then a key (none without a terminal).
void ReportCfgFailure(const std::string& name, const std::string& reason);

}  // namespace yako
