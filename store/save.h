// Writing "YAKO.CFG": every way the program writes the file (leaving the
// editor, the lengthening at start-up, -U, the text form's import and
// settings) goes through here.
//
// A save writes nothing when the file already holds the bytes. Otherwise it
// keeps the file it replaces as YAKO.BK1 (the one before as YAKO.BK2, and so
// on up to `backupcount`), writes the new file as YAKOCFG.TMP beside it,
// flushes it, gives it the old file's owner, group and mode and renames it
// over the old one. It writes in place instead where a new file would undo
// what the sysop set up: a symbolic link, a file with several hard links, a
// directory that only the file itself may be written in (no backup can be
// made there either), an owner or group a new file cannot be given. Given the
// bytes the file held when it was read, it lays only the changes made since
// onto the file as it is now, so that another writer's changes to other
// settings survive. Saves of editors on one board follow one another through
// the lock file YAKOCFG.LCK beside the file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/editors.h"

namespace yako {

// How many earlier versions of "YAKO.CFG" a save keeps (YAKO.BK1 the newest);
// 0 keeps none. Set by --backups=N.
extern int backupcount;

// Reads the whole of a file given in host form, without creating or changing
// it. False when it cannot be opened or read (a missing file among them).
bool ReadCfgBytes(const std::string& name, std::vector<uint8_t>& bytes);

// "YAKO.CFG" as a save finds it: opened for reading and writing (never
// created), its error kept for ReportCfgFailure when it cannot be.
struct CfgOnDisk {
  bool there = false;     // something has the name
  bool readable = false;  // opened and read whole
  std::vector<uint8_t> bytes;
  std::string error;      // the system's text when it is there but not readable
};
CfgOnDisk ReadCfgOnDisk(const std::string& name);

struct SaveJob {
  std::string name;            // "YAKO.CFG" in host form
  std::vector<uint8_t> bytes;  // what the file is to hold
  // The file's bytes as they were read, before the changes that made
  // `bytes`; only the settings changed since are laid onto the file as it is
  // now. Empty: `bytes` are written as they are.
  std::vector<uint8_t> start;
};

enum class SaveOutcome {
  kNone,         // no save was made
  kUnchanged,    // the file already held the bytes: nothing written
  kSaved,
  kFailed,       // a step failed (its error kept for ReportCfgFailure); the file is as it was
  kKeptAside,    // the file became unreadable or shorter since it was read: it
                 // is left alone and the bytes are kept in a backup instead
  kLeftUnsaved,  // the operator left the editor without saving
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::kNone;
  std::vector<uint8_t> file;           // the file's bytes after the save (kUnchanged, kSaved)
  long before_length = -1;             // the file's length before (-1: there was none)
  std::vector<uint8_t> previous;       // the file's bytes before (kSaved): the report's changes
                                       // are DiffLines(previous, file), made when it is shown
  int backup = 0;                      // the backup made (1: YAKO.BK1), or 0
  int backupslots = 0;                 // how many backup names it kept
  std::string nobackup;                // why none was made, when none was
  std::string inplace;                 // why the file was written in place, when it was
  bool merged = false;                 // another writer had changed the file since it was read
  std::vector<std::string> conflicts;  // settings both changed: DiffLines from theirs to ours
  std::string why;                     // what stopped the save (kFailed, kKeptAside)
  bool system_error = false;           // a failed system call stopped it; its error is kept
};

SaveResult SaveCfg(const SaveJob& job);
// Whether the file holds the job's bytes afterwards (saved, or already there).
bool SaveSucceeded(const SaveResult& r);

// Saves these bytes as the whole of "YAKO.CFG" (name in host form). When
// they cannot be saved the failure is reported as a failed open is, and the
// result is false.
bool SaveCfgBytes(const std::string& name, const std::vector<uint8_t>& bytes);

// What a save did, in lines for standard output: "YAKO.CFG saved: N
// settings changed, previous version kept as YAKO.BK1" and the changes (at
// most 20, then "and K more"), what was merged, "YAKO.CFG unchanged", or why
// it was not saved.
std::vector<std::string> SaveReport(const SaveResult& r);

// This run's saves: the lengthening of a missing or short file at start-up,
// and the save on leaving (the F10 box sets kLeftUnsaved there instead).
extern SaveResult lengthsave;
extern SaveResult leavesave;
// The report after the run: the lengthening at start-up (what it added to a
// short file; a file made new is named only after the screen), then, unless
// only updating, the save on leaving; with -U the save on leaving only when
// it failed.
std::vector<std::string> RunReport(bool updateonly);

// This editor among the others open on the board of "YAKO.CFG" (name in
// host form): enters it in the lock file and returns the others.
std::vector<dos::EditorEntry> JoinEditors(const std::string& name);
// One line about another editor, for the notice at start-up.
std::string EditorLine(const dos::EditorEntry& e);

}  // namespace yako
