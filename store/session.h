// The editing session: what the run read from "YAKO.CFG" at start-up, the
// save on leaving, what the run changed, and the text tools' saves of the
// file's bytes. The image itself and the file's codec are store/image.h; the
// save protocol store/save.h.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/replace.h"
#include "store/save.h"

namespace yako {

// What a run's saves are given: how many earlier versions to keep
// (--backups), and how long to wait for another save's lock.
struct SaveSettings {
  int backups = 5;
  std::optional<platform::Waiting> wait;  // none: the text tools' wait (kLockWaitMs)
  // -U: a file that cannot be written is reported only when there is
  // something to write (the editor reports it at start-up).
  bool updateonly = false;
};

// What the read at start-up did.
struct StartUp {
  bool read = false;       // the image was filled from the file
  SaveResult lengthening;  // the save of a missing or short file (kNone: none was needed)
  std::string error;       // why the file could not be read, when it could not
  bool too_long = false;   // it is longer than kLongestCfgFile
  bool unwritable = false; // it was read, and this user may not write it
};

// What this run read and saved, all of it: Session() is a run that has read
// nothing.
struct Session {
  bool loaded = false;                // the read at start-up filled the image from the file
  std::vector<uint8_t> bytes;         // the file's bytes the image was read from (after
                                      // lengthening), or last saved to
  std::vector<uint8_t> form;          // `bytes` with the image laid on right after the read:
                                      // what later changes are told by
  std::optional<platform::Ownership> owner;  // of the file read: settings kept aside are
                                             // never readable by more than it was
  StartUp start;                      // this run's start-up, for TransferData('W')
};
extern Session session;

// Puts the session and the image back to how the program starts.
void ResetSession();

// The read at start-up: "YAKO.CFG" in config.datapath, opened read-only; a
// missing or shorter file is first brought up to 4096 bytes with defaults
// (a new one holding the read's fix-ups already), in one locked save. A
// file this user may not write is reported as one that cannot be opened
// for writing ("Error:: Permission denied", its name, a key), and its
// values are read all the same.
StartUp ReadCfgIn(const SaveSettings& settings);
// The save on leaving: the image's changes since the read laid onto the
// file as it is now. A run keeps at most one backup: the version found at
// start-up. An image that never came from the file is never written.
SaveResult WriteCfgOut(const SaveSettings& settings, const StartUp& start);
// The save's value for a run left without saving (F10).
SaveResult LeftUnsaved();

// Moves the image between memory and "YAKO.CFG" in config.datapath: 'W' or
// 'w' writes (WriteCfgOut after this run's ReadCfgIn), anything else reads
// (ReadCfgIn), with the default settings. Returns 0 when the file cannot be
// read (or, writing, when it is not saved), otherwise direction.
int TransferData(int8_t direction);

// Fills the image from file bytes as the read does (GetImage), and keeps
// them as the bytes read, for the save on leaving and ImageChanged.
void LoadImage(const std::vector<uint8_t>& file);
// Whether the image differs from what the read (or the last save) left.
bool ImageChanged();
// The image as file bytes, as the read (or the last save) left it (empty
// before a read), and as it is now (laid over the bytes read, or over zeros
// before a read).
std::vector<uint8_t> ImageAsRead();
std::vector<uint8_t> ImageNow();
// What this run has changed: the --diff lines (DiffLines) from the image as
// read to the image now.
std::vector<std::string> ImageChanges();

// "YAKO.CFG" in config.datapath, in host form.
std::string CfgFileName();

// A text tool's change, applied to the file's bytes as read under the save
// lock (brought up to 4096 bytes as the editor would; a new file's with the
// read's fix-ups too): a returned text refuses the save, nothing written.
// The result's changes are those of `apply`, from the bytes it was given.
using ApplyFn = std::function<std::string(std::vector<uint8_t>& bytes)>;
SaveResult ApplyToCfgFile(const std::string& name, int backups, const ApplyFn& apply);

}  // namespace yako
