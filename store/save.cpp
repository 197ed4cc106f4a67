// Reading and writing "YAKO.CFG": the one locked read-modify-write, its
// backups, and the merge with another writer's changes.
#include "store/save.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/files.h"
#include "platform/replace.h"
#include "platform/messages.h"
#include "store/diff.h"
#include "store/image.h"
#include "store/settings.h"
#include "store/textform.h"

namespace yako {

namespace {

using Bytes = std::vector<uint8_t>;

// --- Names ------------------------------------------------------------------------

// A name of this process's own beside the file (8.3, from the process id), so
// that two writers never meet on one: YK0012AB.TMP.
std::string own_name(const char* extension) {
  char name[16];
  std::snprintf(name, sizeof name, "YK%06X.%s", static_cast<unsigned>(getpid()) & 0xFFFFFFu, extension);
  return name;
}

constexpr char kNewFile[] = "TMP";     // the new file, until it is renamed over YAKO.CFG
constexpr char kOldFile[] = "TBK";     // the old one, until it is named YAKO.BK1
constexpr char kAsideFile[] = "CFG";   // settings kept aside without the lock
constexpr char kRescued[] = "OLD";     // a version no backup name could take

// What a killed save leaves: YKxxxxxx.TMP or YKxxxxxx.TBK. Under the save
// lock no other save is running, so any such name is a leftover.
bool is_leftover(const std::string& name) {
  if (name.size() != 12 || name.compare(0, 2, "YK") != 0 || name[8] != '.') return false;
  if (!std::all_of(name.begin() + 2, name.begin() + 8, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return false;
  return name.compare(9, 3, kNewFile) == 0 || name.compare(9, 3, kOldFile) == 0;
}

// A new file left over is removed. An old one, a regular file that is not
// the file as it is now (a save killed after its rename), is a previous
// version: it is kept as YKxxxxxx.OLD, with the killed process's number.
void clear_leftovers(const platform::Folder& folder, const platform::Opened& now) {
  for (const std::string& name : platform::names_matching(folder, is_leftover)) {
    struct stat st;
    const bool previous = name.compare(9, 3, kOldFile) == 0 && platform::regular_status(folder, name, st) &&
                          !(now.fd >= 0 && platform::name_holds(folder, name, now.fd));
    if (previous) platform::rename_in_folder(folder, name, name.substr(0, 9) + kRescued);
    else platform::remove_in_folder(folder, name);
  }
}

// --- Failures ------------------------------------------------------------------------

// Keeps the system's text of the error that stopped the save.
bool fail(SaveResult& r, const std::string& what) {
  r.outcome = SaveOutcome::kFailed;
  r.system_text = platform::file_error_text();
  r.why = what + " (" + r.system_text + ")";
  r.system_error = true;
  return false;
}

bool refuse(SaveResult& r, const std::string& why) {
  r.outcome = SaveOutcome::kFailed;
  r.why = why;
  return false;
}

// --- Reading ------------------------------------------------------------------------

struct Reading {
  platform::Opened file;
  CfgFound found;
  ~Reading() { platform::close_opened(file); }
};

// How much of the file a reading takes.
enum class Reach { kWhole, kSettings };

void read_in(const platform::Folder& folder, Reading& rd, Reach reach = Reach::kWhole) {
  rd.file = platform::open_in_folder(folder, folder.leaf);
  CfgFound& f = rd.found;
  f.exists = rd.file.exists;
  if (rd.file.fd < 0) {
    f.refused = !rd.file.refusal.empty();
    f.error = f.refused ? rd.file.refusal : platform::file_error_text();
    return;
  }
  if (rd.file.st.st_size > kLongestCfgFile) {
    f.refused = f.too_long = true;
    f.error = "it is " + std::to_string(static_cast<long long>(rd.file.st.st_size)) +
              " bytes long, and a YAKO.CFG of more than " + std::to_string(kLongestCfgFile) +
              " bytes is not read";
    platform::close_opened(rd.file);
    return;
  }
  const bool read = reach == Reach::kWhole ? platform::read_whole(rd.file.fd, kLongestCfgFile, f.bytes)
                                            : platform::read_head(rd.file.fd, kCfgFileSize, f.bytes);
  if (!read) {
    f.error = platform::file_error_text();
    f.bytes.clear();
    platform::close_opened(rd.file);
    return;
  }
  f.readable = true;
  f.length = reach == Reach::kWhole ? static_cast<long long>(f.bytes.size()) : rd.file.st.st_size;
  f.writable = platform::mode_lets_me_write(rd.file.st);
  f.owner = platform::ownership_of(rd.file.st);
}

// --- The merge ----------------------------------------------------------------

struct Range {
  size_t offset, length;
};

// Whether two images hold the same bytes in a range; a byte past the end of
// one image and not of the other differs.
bool same(const Bytes& a, const Bytes& b, Range r) {
  const size_t end = r.offset + r.length;
  const size_t a_end = std::clamp(a.size(), r.offset, end);
  const size_t b_end = std::clamp(b.size(), r.offset, end);
  if (a_end != b_end) return false;
  return a_end == r.offset || std::memcmp(a.data() + r.offset, b.data() + r.offset, a_end - r.offset) == 0;
}

// The settings (past 4095: the bytes) in which `after` differs from
// `before`, within the bytes `after` has.
std::vector<Range> changed_settings(const Bytes& before, const Bytes& after) {
  std::vector<Range> ranges;
  for (size_t at = 0; at < after.size();) {
    const Setting* s = SettingAt(static_cast<long>(at));
    const size_t end = s ? static_cast<size_t>(s->offset + s->length) : at + 1;
    const Range r{at, std::max<size_t>(1, std::min(end, after.size()) - at)};
    if (!same(before, after, r)) ranges.push_back(r);
    at += r.length;
  }
  return ranges;
}

// Our changes laid onto the file as it is now; the settings both changed,
// as DiffLines from the other writer's values to ours.
CfgEdit merge(const Bytes& start, const Bytes& ours, const Bytes& now) {
  CfgEdit e;
  // Nobody else wrote since the read: our bytes are the merge.
  if (now == start && ours.size() >= now.size()) {
    e.bytes = ours;
    return e;
  }
  e.merged = true;
  e.bytes = now;
  if (e.bytes.size() < ours.size()) e.bytes.resize(ours.size());
  Bytes theirs_with_ours = now;
  theirs_with_ours.resize(e.bytes.size());
  bool conflict = false;
  for (const Range& r : changed_settings(start, ours)) {
    const auto from = ours.begin() + static_cast<long>(r.offset);
    if (!same(now, start, r) && !same(now, ours, r)) {
      conflict = true;
      std::copy_n(from, r.length, theirs_with_ours.begin() + static_cast<long>(r.offset));
    }
    std::copy_n(from, r.length, e.bytes.begin() + static_cast<long>(r.offset));
  }
  if (conflict) e.conflicts = DiffLines(now, theirs_with_ours);
  return e;
}

// --- Backups ---------------------------------------------------------------------

bool backup_names_take_files(const platform::Folder& folder, int count, SaveResult& r) {
  for (int k = 1; k <= count; ++k)
    if (!platform::name_takes_file(folder, BackupName(k)))
      return fail(r, BackupName(k) + " cannot hold a backup");
  return true;
}

// Whether two backup names hold one file, as a killed rotation leaves them:
// the lower name may then be taken without losing a version.
bool same_backup(const platform::Folder& folder, int a, int b) {
  struct stat sa, sb;
  return platform::regular_status(folder, BackupName(a), sa) && platform::regular_status(folder, BackupName(b), sb) &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A file of this process's own that must outlast the next save's clean-up
// of leftovers: named YKxxxxxx.OLD; its name afterwards.
std::string rescue(const platform::Folder& folder, const std::string& name) {
  const std::string kept = own_name(kRescued);
  return platform::rename_in_folder(folder, name, kept) ? kept : name;
}

// The backups move up one name as far as the first free one (absent, or
// holding the same file as the name above it; YAKO.BK`count` given up when
// all are taken), then `old` becomes YAKO.BK1. Only after the
// file was saved: what fails here is a warning. Returns where `old` is now.
std::string name_backup(const platform::Folder& folder, const std::string& old, int count, SaveResult& r) {
  int free = count;
  for (int k = 1; k < count; ++k)
    if (!platform::name_exists(folder, BackupName(k)) || same_backup(folder, k, k + 1)) {
      free = k;
      break;
    }
  std::string failed;
  // Each name takes the one below it while that keeps its file too, so that
  // a kill at any moment leaves the names without a gap and no version lost.
  for (int k = free - 1; k >= 1 && failed.empty(); --k)
    if (!platform::link_over(folder, BackupName(k), BackupName(k + 1), own_name(kNewFile)))
      failed = BackupName(k) + " could not become " + BackupName(k + 1);
  if (failed.empty() && platform::rename_in_folder(folder, old, BackupName(1))) {
    r.backup = 1;
    return BackupName(1);
  }
  if (failed.empty()) failed = old + " could not become " + BackupName(1);
  failed += " (" + std::string(platform::file_error_text()) + ")";
  const std::string kept = rescue(folder, old);
  r.warning = failed + "; the previous version is kept as " + kept;
  return kept;
}

// The file as the save read it, under a name of this process's own: the very
// same file (a link), or where that cannot be, a copy of its bytes.
bool keep_old(const platform::Folder& folder, const Reading& rd, const std::string& old) {
  return platform::link_opened(folder, rd.file, old) ||
         platform::make_in_folder(folder, old, rd.found.bytes, &rd.found.owner, false) == platform::Made::kMade;
}

// --- The write ---------------------------------------------------------------------

// The old file is kept (when backups are kept) and then written over.
bool write_in_place(const platform::Folder& folder, const Reading& rd, const Bytes& bytes, int count,
                    SaveResult& r) {
  const std::string old = own_name(kOldFile);
  if (count > 0 && platform::make_in_folder(folder, old, rd.found.bytes, &rd.found.owner, false) != platform::Made::kMade)
    return fail(r, "its backup " + BackupName(1) + " could not be written as " + old);
  if (!platform::overwrite_opened(rd.file, bytes)) {
    fail(r, "it could not be written");
    if (platform::overwrite_opened(rd.file, rd.found.bytes) && count > 0) platform::remove_in_folder(folder, old);
    else if (count > 0) r.why += "; its old contents are kept in " + rescue(folder, old);
    return false;
  }
  if (count > 0) name_backup(folder, old, count, r);
  platform::flush_folder(folder);
  return true;
}

// A new file under this process's own name, flushed; the old one linked as
// the backup-to-be; the new one renamed over it; then the backups move up
// and the directory is flushed. Until the rename nothing else has moved.
bool replace_file(const platform::Folder& folder, const Reading& rd, const Bytes& bytes, int count,
                  SaveResult& r) {
  const std::string temp = own_name(kNewFile);
  // The file's own owner and mode; a file made new, the directory's owner's
  // where root makes it for another user.
  platform::Ownership fresh{};
  const platform::Ownership* owner = rd.found.readable                             ? &rd.found.owner
                                     : platform::new_file_ownership(folder, fresh) ? &fresh
                                                                                   : nullptr;
  switch (platform::make_in_folder(folder, temp, bytes, owner, rd.found.readable)) {
    case platform::Made::kOwnerNotKept:
      r.inplace = "a new file could not be given its owner and group";
      return write_in_place(folder, rd, bytes, count, r);
    case platform::Made::kFailed:
      return fail(r, "the temporary file " + temp + " could not be written");
    case platform::Made::kMade:
      break;
  }
  const std::string old = own_name(kOldFile);
  if (count > 0 && !keep_old(folder, rd, old)) {
    fail(r, "its backup " + BackupName(1) + " could not be made as " + old);
    platform::remove_in_folder(folder, temp);
    return false;
  }
  if (!platform::rename_in_folder(folder, temp, folder.leaf)) {
    fail(r, "the temporary file " + temp + " could not be renamed to YAKO.CFG");
    platform::remove_in_folder(folder, temp);
    if (count > 0) platform::remove_in_folder(folder, old);
    return false;
  }
  if (count > 0) name_backup(folder, old, count, r);
  platform::flush_folder(folder);
  return true;
}

// Why the file is written in place rather than replaced; empty: replaced.
std::string in_place_reason(const platform::Folder& folder, const Reading& rd) {
  if (!rd.found.exists) return "";
  if (rd.file.via_link) return "YAKO.CFG is a symbolic link";
  if (rd.file.st.st_nlink > 1) return "YAKO.CFG has more than one hard link";
  if (!platform::folder_writable(folder)) return "its directory cannot be written";
  return "";
}

// The settings could not be kept aside either: both reasons. The system's
// text stays that of what stopped the save, when a system call did.
void not_kept_either(SaveResult& r, const std::string& aside) {
  const SaveResult before = r;
  fail(r, "your settings could not be kept either: " + aside + " could not be written");
  r.why = before.why + ", and " + r.why;
  if (before.system_error) r.system_text = before.system_text;
}

// The bytes go into a backup instead of the file, which is left alone.
SaveResult keep_aside(const SaveJob& job, const platform::Folder& folder, const Bytes& bytes, SaveResult r) {
  const std::string aside = own_name(kOldFile);
  const int count = std::max(job.backups, 1);
  if (!backup_names_take_files(folder, count, r) ||
      platform::make_in_folder(folder, aside, bytes, job.aside_owner, false) != platform::Made::kMade) {
    not_kept_either(r, aside);
    return r;
  }
  r.kept_in = name_backup(folder, aside, count, r);
  platform::flush_folder(folder);
  r.outcome = SaveOutcome::kKeptAside;
  return r;
}

// Where the board's files are not to be touched (no lock, or a save that
// failed part way, which must leave every backup where it was), the settings
// go into a new file of this process's own name, no more readable than the
// file was at start-up.
void keep_in_own_file(const SaveJob& job, const platform::Folder& folder, const Bytes& bytes, SaveResult& r) {
  const std::string aside = own_name(kAsideFile);
  if (platform::make_in_folder(folder, aside, bytes, job.aside_owner, false) != platform::Made::kMade) {
    not_kept_either(r, aside);
    return;
  }
  platform::flush_folder(folder);
  r.outcome = SaveOutcome::kKeptAside;
  r.kept_in = aside;
}

// A save that failed: the editor's settings are kept aside all the same.
SaveResult failed_save(const SaveJob& job, const platform::Folder& folder, const Bytes& bytes, SaveResult r) {
  if (job.aside_on_refusal) keep_in_own_file(job, folder, bytes, r);
  return r;
}

// How many backups this save keeps: the other writer's version of a setting
// both changed is always kept, backups off or not.
int backups_for(const SaveJob& job, const CfgEdit& e) {
  return e.conflicts.empty() ? job.backups : std::max(job.backups, 1);
}

// What a lock file made new is like: YAKO.CFG, or without one its directory,
// so that whoever may write there may lock it.
struct stat lock_file_like(const platform::Folder& folder) {
  struct stat like;
  if (!platform::regular_status(folder, folder.leaf, like) && !platform::folder_status(folder, like)) like = {};
  return like;
}

SaveResult save_under_lock(const SaveJob& job, const platform::Folder& folder) {
  Reading rd;
  read_in(folder, rd);
  clear_leftovers(folder, rd.file);
  const CfgFound& found = rd.found;
  SaveResult r;
  r.before_length = found.readable ? static_cast<long>(found.bytes.size()) : -1;
  if (found.exists && !found.readable && !job.aside_on_refusal) {
    r.outcome = SaveOutcome::kFailed;
    r.system_error = !found.refused;
    r.system_text = found.error;
    r.why = found.refused ? found.error : "it could not be opened (" + found.error + ")";
    return r;
  }
  const CfgEdit e = job.edit(found);
  if (!e.refusal.empty()) {
    r.system_error = !found.readable && !found.refused;
    r.system_text = found.error;
    r.why = e.refusal;
    if (e.keep_aside) return keep_aside(job, folder, e.bytes, r);
    refuse(r, e.refusal);
    return r;
  }
  r.merged = e.merged;
  if (found.exists && e.bytes == found.bytes) {
    r.outcome = SaveOutcome::kUnchanged;
    r.file = found.bytes;
    return r;
  }
  if (e.bytes.size() > static_cast<size_t>(kLongestCfgFile)) {
    refuse(r, "it would be longer than " + std::to_string(kLongestCfgFile) + " bytes");
    return failed_save(job, folder, e.bytes, r);
  }
  if (found.exists && !found.writable) {
    r.why = "it is read-only";
    if (job.aside_on_refusal) return keep_aside(job, folder, e.bytes, r);
    refuse(r, r.why);
    return r;
  }
  r.inplace = in_place_reason(folder, rd);
  const bool can_back_up = r.inplace.empty() || platform::folder_writable(folder);
  int count = found.exists && can_back_up ? backups_for(job, e) : 0;
  if (!found.exists) r.nobackup = "there was none";
  else if (!can_back_up) r.nobackup = "no backup can be made in its directory";
  else if (count == 0) r.nobackup = job.nobackup.empty() ? "backups are off" : job.nobackup;
  const bool written = backup_names_take_files(folder, count, r) &&
                       (r.inplace.empty() ? replace_file(folder, rd, e.bytes, count, r)
                                          : write_in_place(folder, rd, e.bytes, count, r));
  if (!written) return failed_save(job, folder, e.bytes, r);
  r.outcome = SaveOutcome::kSaved;
  r.file = e.bytes;
  r.previous = found.bytes;
  r.conflicts = e.conflicts;
  if (r.backup == 0 && count > 0 && r.nobackup.empty()) r.nobackup = std::move(r.warning);
  return r;
}

}  // namespace

SaveResult ApplyToCfgFile(const std::string& name, int backups, const ApplyFn& apply) {
  Bytes base;
  const EditFn edit = [&](const CfgFound& found) {
    CfgEdit e;
    if (IsTextForm(found.bytes)) {
      e.refusal = name + " holds the text form, not the binary YAKO.CFG (--import reads the text)";
      return e;
    }
    base = found.exists ? LengthenedFile(found.bytes) : FixedUp(LengthenedFile({}));
    e.bytes = base;
    e.refusal = apply(e.bytes);
    return e;
  };
  SaveJob job;
  job.name = name;
  job.edit = edit;
  job.backups = backups;
  SaveResult r = SaveCfg(job);
  if (r.outcome == SaveOutcome::kSaved) r.previous = base;
  return r;
}

std::vector<std::string> CfgAndBackupNames(const std::string& name) {
  const size_t cut = name.find_last_of("\\/:");
  const std::string dir = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
  std::vector<std::string> names = {name};
  for (int k = 1; k <= 9; ++k) names.push_back(dir + BackupName(k));
  return names;
}

std::string BackupName(int k) { return "YAKO.BK" + std::to_string(k); }

namespace {

CfgFound ReadCfgAsFar(const std::string& name, Reach reach) {
  platform::Folder folder;
  Reading rd;
  if (!platform::open_folder(name, folder)) {
    rd.found.error = platform::file_error_text();
    return rd.found;
  }
  read_in(folder, rd, reach);
  platform::close_folder(folder);
  return std::move(rd.found);
}

}  // namespace

CfgFound ReadCfg(const std::string& name) { return ReadCfgAsFar(name, Reach::kWhole); }
CfgFound ReadCfgSettings(const std::string& name) { return ReadCfgAsFar(name, Reach::kSettings); }

CfgEdit LayOnto(const std::vector<uint8_t>& start, const std::vector<uint8_t>& ours, const CfgFound& found) {
  CfgEdit e;
  if (!found.readable || found.bytes.size() < start.size()) {
    e.bytes = ours;
    e.keep_aside = true;
    e.refusal = found.readable ? "it became shorter since it was read (" + std::to_string(start.size()) +
                                     " bytes, now " + std::to_string(found.bytes.size()) + ")"
                               : "it can no longer be read (" + found.error + ")";
    return e;
  }
  return merge(start, ours, found.bytes);
}

platform::KeepWaiting WaitAtMost(int ms, platform::EditorEntry* holder) {
  const auto start = std::chrono::steady_clock::now();
  return [start, ms, holder](const platform::EditorEntry* e) {
    if (holder) *holder = e ? *e : platform::EditorEntry();
    return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ms);
  };
}

bool SaveSucceeded(const SaveResult& r) {
  return r.outcome == SaveOutcome::kSaved || r.outcome == SaveOutcome::kUnchanged;
}

SaveResult SaveCfg(const SaveJob& job) {
  SaveResult r;
  platform::Folder folder;
  if (!platform::open_folder(job.name, folder)) {
    fail(r, "its directory could not be opened");
    return r;
  }
  const struct stat like = lock_file_like(folder);
  platform::EditorEntry holder;
  const platform::KeepWaiting wait = job.wait ? job.wait : WaitAtMost(kLockWaitMs);
  platform::SaveLock lock;
  const platform::Locking locking = platform::take_save_lock(folder, &like, lock, [&](const platform::EditorEntry* e) {
    holder = e ? *e : platform::EditorEntry();
    return wait(e);
  });
  if (locking == platform::Locking::kLocked) {
    r = save_under_lock(job, folder);
    platform::release_save_lock(lock);
  } else {
    r.outcome = SaveOutcome::kFailed;
    r.lock_held = locking == platform::Locking::kGaveUp;
    r.holder = holder;
    r.why = r.lock_held ? "another process holds its save lock" : "no save lock can be taken (" + lock.nofile + ")";
    if (job.aside_on_refusal) keep_in_own_file(job, folder, job.edit(CfgFound()).bytes, r);
  }
  platform::close_folder(folder);
  return r;
}

std::vector<platform::EditorEntry> JoinEditors(const std::string& name) {
  platform::Folder folder;
  if (!platform::open_folder(name, folder)) return {};
  const struct stat like = lock_file_like(folder);
  std::vector<platform::EditorEntry> others = platform::join_editors(folder, &like);
  platform::close_folder(folder);
  return others;
}

// The prefix is "Error:" and the report adds its own ": ", so the line
// reads "Error:: " and the reason.
void ReportCfgFailure(const std::string& name, const std::string& reason) {
  platform::console_error("Error:: " + reason + "\n");
  platform::console_print("Filespec = " + name + "\n\r");
  platform::console_wait_key();
}

}  // namespace yako
