// Reading and writing "YAKO.CFG": the one locked read-modify-write and its
// backups. What is written is the writer's (SaveJob::edit).
#include "store/save.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/files.h"
#include "platform/replace.h"
#include "platform/messages.h"
#include "store/image.h"

namespace yako {

namespace {

using Bytes = std::vector<uint8_t>;

// --- Names ------------------------------------------------------------------------

// A name of this process's own beside the file (8.3, from the process id, so
// that two writers never meet on one: YK0012AB.TMP); `step` counts on past
// names another file already has.
std::string own_name(const char* extension, unsigned step = 0) {
  char name[16];
  std::snprintf(name, sizeof name, "YK%06X.%s", (static_cast<unsigned>(getpid()) + step) & 0xFFFFFFu, extension);
  return name;
}
// How many own names are tried before a file of one's own is given up.
constexpr unsigned kOwnNameTries = 512;

constexpr char kNewFile[] = "TMP";     // the new file, until it is renamed over YAKO.CFG
constexpr char kOldFile[] = "TBK";     // the old one, until it is named YAKO.BK1
constexpr char kAsideFile[] = "CFG";   // the editor's settings, where they could not be saved
constexpr char kRescued[] = "OLD";     // a version an earlier release kept under a name of its own

// Whether a name is YKxxxxxx.EXT, a name some process made its own.
bool is_own_name(const std::string& name, const char* extension) {
  if (name.size() != 12 || name.compare(0, 2, "YK") != 0 || name[8] != '.') return false;
  if (!std::all_of(name.begin() + 2, name.begin() + 8, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return false;
  return name.compare(9, 3, extension) == 0;
}

// What a killed save leaves: YKxxxxxx.TMP, YKxxxxxx.TBK (or, from an earlier
// release, YKxxxxxx.OLD). Under the save lock no other save is running, so
// any such name is a leftover.
bool is_leftover(const std::string& name) {
  return is_own_name(name, kNewFile) || is_own_name(name, kOldFile) || is_own_name(name, kRescued);
}

// The name a file's backup k has: its own name's stem and ".BKk".
std::string backup_of(const std::string& leaf, int k) {
  const size_t dot = leaf.rfind('.');
  return (dot == std::string::npos || dot == 0 ? leaf : leaf.substr(0, dot)) + ".BK" + std::to_string(k);
}

std::string backup_name(const platform::Folder& folder, int k) { return backup_of(folder.leaf, k); }

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string stem_of(const std::string& leaf) {
  const size_t dot = leaf.rfind('.');
  return dot == std::string::npos || dot == 0 ? leaf : leaf.substr(0, dot);
}
std::string extension_of(const std::string& leaf) {
  const size_t dot = leaf.rfind('.');
  return dot == std::string::npos || dot == 0 ? "" : leaf.substr(dot + 1);
}

bool is_backup_extension(const std::string& ext) {
  return ext.size() == 3 && upper(ext).compare(0, 2, "BK") == 0 && ext[2] >= '1' && ext[2] <= '9';
}

// Why the file's backups would meet another file's, or "": its own name is
// a backup name, or another file of its stem holds these backup names (a
// name of the stem ending .CFG, another in case only, owns them; two of
// other endings share them).
std::string backup_clash(const platform::Folder& folder) {
  const std::string& leaf = folder.leaf;
  if (is_backup_extension(extension_of(leaf))) return leaf + " has the name of a backup";
  const std::string stem = upper(stem_of(leaf));
  const bool ours = upper(extension_of(leaf)) == "CFG";
  const std::vector<std::string> others = platform::names_matching(folder, [&](const std::string& name) {
    struct stat st;
    const std::string ext = upper(extension_of(name));
    return name != leaf && upper(stem_of(name)) == stem && !is_backup_extension(ext) && (ext == "CFG" || !ours) &&
           platform::regular_status(folder, name, st);
  });
  if (others.empty()) return "";
  return "its backups " + backup_name(folder, 1) + ".. would be those of " + others.front() + " too";
}

// --- Leftovers --------------------------------------------------------------------

// An earlier version left by a killed or failed save, as a save finds it.
struct Leftover {
  std::string name;
  struct stat st;
};

// Under the save lock: a new file left over is removed, and so is an old one
// that is the file as it is now (a save killed before its rename). Every
// other old one is a previous version (a save killed or failed after its
// rename): kept, for the next good save to take into the backups by age.
std::vector<Leftover> take_stock(const platform::Folder& folder, const platform::Opened& now) {
  std::vector<Leftover> versions;
  for (const std::string& name : platform::names_matching(folder, is_leftover)) {
    Leftover v{name, {}};
    const bool previous = !is_own_name(name, kNewFile) && platform::regular_status(folder, name, v.st) &&
                          !(now.fd >= 0 && platform::name_holds(folder, name, now.fd));
    if (previous) versions.push_back(v);
    else platform::remove_in_folder(folder, name);
  }
  return versions;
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

// --- Backups ---------------------------------------------------------------------

bool backup_names_take_files(const platform::Folder& folder, int count, SaveResult& r) {
  for (int k = 1; k <= count; ++k)
    if (!platform::name_takes_file(folder, backup_name(folder, k)))
      return fail(r, backup_name(folder, k) + " cannot hold a backup");
  return true;
}

bool same_inode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

long long age_of(const struct stat& st) {
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// One earlier version in the backups to be: a file, under every name that
// holds it now (the lowest backup name first, or a leftover's).
struct Version {
  struct stat st;
  std::vector<std::string> names;
};

// The backups YAKO.BK1 to YAKO.BK`count` that hold a file, in name order,
// one entry for each file (a killed rotation leaves one under two names).
std::vector<Version> backups_held(const platform::Folder& folder, int count) {
  std::vector<Version> held;
  for (int k = 1; k <= count; ++k) {
    struct stat st;
    if (!platform::regular_status(folder, backup_name(folder, k), st)) continue;
    auto same = std::find_if(held.begin(), held.end(), [&](const Version& v) { return same_inode(v.st, st); });
    if (same != held.end()) same->names.push_back(backup_name(folder, k));
    else held.push_back({st, {backup_name(folder, k)}});
  }
  return held;
}

// The earlier versions newest first: the backups in their order, with the
// leftovers that are no backup already taken in among them by age.
std::vector<Version> chain_of(std::vector<Version> held, std::vector<Leftover> left) {
  std::sort(left.begin(), left.end(), [](const Leftover& a, const Leftover& b) { return age_of(a.st) > age_of(b.st); });
  std::vector<Version> chain;
  size_t b = 0;
  for (const Leftover& v : left) {
    if (std::any_of(held.begin(), held.end(), [&](const Version& h) { return same_inode(h.st, v.st); })) continue;
    while (b < held.size() && age_of(held[b].st) > age_of(v.st)) chain.push_back(held[b++]);
    chain.push_back({v.st, {v.name}});
  }
  chain.insert(chain.end(), held.begin() + static_cast<long>(b), held.end());
  return chain;
}

// The backups after a good save: `old` (the file as the save found it)
// becomes YAKO.BK1, the earlier versions follow newest first, the leftovers
// of killed saves among them by age, and what passes YAKO.BK`count` goes.
// The names are filled from the last: each takes its version by a link
// that leaves the version's other name too, so that a kill at any moment
// loses no version and leaves no gap; the leftovers' names go last. Only
// after the file was saved: what fails here is a warning, and `old` is
// then where the previous version is. Returns where `old` is now.
std::string name_backup(const platform::Folder& folder, const std::string& old, int count,
                        const std::vector<Leftover>& left, SaveResult& r) {
  std::vector<Version> chain = chain_of(backups_held(folder, count), left);
  if (chain.size() > static_cast<size_t>(count - 1)) chain.resize(static_cast<size_t>(count - 1));
  std::string failed;
  for (size_t i = chain.size(); i-- > 0 && failed.empty();) {
    const std::string to = backup_name(folder, static_cast<int>(i) + 2);
    const std::vector<std::string>& names = chain[i].names;
    if (std::find(names.begin(), names.end(), to) != names.end()) continue;
    if (!platform::link_over(folder, names.front(), to, own_name(kNewFile)))
      failed = names.front() + " could not become " + to;
  }
  if (failed.empty() && platform::rename_in_folder(folder, old, backup_name(folder, 1))) {
    r.backup = 1;
    r.backup_name = backup_name(folder, 1);
    for (const Leftover& v : left) platform::remove_in_folder(folder, v.name);
    return r.backup_name;
  }
  if (failed.empty()) failed = old + " could not become " + backup_name(folder, 1);
  r.warning = failed + " (" + std::string(platform::file_error_text()) + ")";
  r.kept_as = old;
  return old;
}

// The file as the save read it, under a free name of this process's own:
// the very same file (a link, unless the file is to be written in place),
// or a copy of its bytes. Its name, or "" when none could be made.
enum class Keep { kLinkOrCopy, kCopy };
std::string keep_old(const platform::Folder& folder, const Reading& rd, Keep how) {
  for (unsigned step = 0; step < kOwnNameTries; ++step) {
    const std::string old = own_name(kOldFile, step);
    if (platform::name_exists(folder, old)) continue;
    const bool kept = (how == Keep::kLinkOrCopy && platform::link_opened(folder, rd.file, old)) ||
                      platform::make_new_in_folder(folder, old, rd.found.bytes, &rd.found.owner, false) ==
                          platform::Made::kMade;
    return kept ? old : "";
  }
  return "";
}

// --- The write ---------------------------------------------------------------------

// What one save writes with: the file as read, the backups to keep and the
// leftovers of earlier saves to take in.
struct Writing {
  const platform::Folder& folder;
  const Reading& rd;
  int count;
  const std::vector<Leftover>& left;
};

// The old file is kept (when backups are kept) and then written over.
bool write_in_place(const Writing& w, const Bytes& bytes, SaveResult& r) {
  const std::string old = w.count > 0 ? keep_old(w.folder, w.rd, Keep::kCopy) : "";
  if (w.count > 0 && old.empty())
    return fail(r, "its backup " + backup_name(w.folder, 1) + " could not be written as " + own_name(kOldFile));
  if (!platform::overwrite_opened(w.rd.file, bytes)) {
    fail(r, "it could not be written");
    if (platform::overwrite_opened(w.rd.file, w.rd.found.bytes) && w.count > 0) platform::remove_in_folder(w.folder, old);
    else if (w.count > 0) r.why += "; its old contents are kept in " + old;
    return false;
  }
  if (w.count > 0) name_backup(w.folder, old, w.count, w.left, r);
  platform::flush_folder(w.folder);
  return true;
}

// A new file under this process's own name, flushed; the old one linked as
// the backup-to-be; the new one renamed over it; then the backups move up
// and the directory is flushed. Until the rename nothing else has moved.
bool replace_file(const Writing& w, const Bytes& bytes, SaveResult& r) {
  const platform::Folder& folder = w.folder;
  const std::string temp = own_name(kNewFile);
  // The file's own owner and mode; a file made new, the directory's owner's
  // where root makes it for another user.
  platform::Ownership fresh{};
  const platform::Ownership* owner = w.rd.found.readable                           ? &w.rd.found.owner
                                     : platform::new_file_ownership(folder, fresh) ? &fresh
                                                                                   : nullptr;
  switch (platform::make_in_folder(folder, temp, bytes, owner, w.rd.found.readable)) {
    case platform::Made::kOwnerNotKept:
      r.inplace = "a new file could not be given its owner and group";
      return write_in_place(w, bytes, r);
    case platform::Made::kFailed:
      return fail(r, "the temporary file " + temp + " could not be written");
    case platform::Made::kMade:
      break;
  }
  const std::string old = w.count > 0 ? keep_old(folder, w.rd, Keep::kLinkOrCopy) : "";
  if (w.count > 0 && old.empty()) {
    fail(r, "its backup " + backup_name(folder, 1) + " could not be made as " + own_name(kOldFile));
    platform::remove_in_folder(folder, temp);
    return false;
  }
  if (!platform::rename_in_folder(folder, temp, folder.leaf)) {
    fail(r, "the temporary file " + temp + " could not be renamed to " + folder.leaf);
    platform::remove_in_folder(folder, temp);
    if (w.count > 0) platform::remove_in_folder(folder, old);
    return false;
  }
  if (w.count > 0) name_backup(folder, old, w.count, w.left, r);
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

// A save that could not be made never touches the board's files: the
// editor's settings go into a new file of this process's own name that no
// file has yet (YKxxxxxx.CFG), no more readable than the file was at
// start-up; every backup stays where it was.
void keep_in_own_file(const SaveJob& job, const platform::Folder& folder, const Bytes& bytes, SaveResult& r) {
  for (unsigned step = 0; step < kOwnNameTries; ++step) {
    const std::string aside = own_name(kAsideFile, step);
    if (platform::name_exists(folder, aside)) continue;
    if (platform::make_new_in_folder(folder, aside, bytes, job.aside_owner, false) != platform::Made::kMade) {
      if (platform::name_exists(folder, aside)) continue;  // another process took the name meanwhile
      not_kept_either(r, aside);
      return;
    }
    platform::flush_folder(folder);
    r.outcome = SaveOutcome::kKeptAside;
    r.kept_in = aside;
    return;
  }
  platform::set_file_error(EEXIST);
  not_kept_either(r, own_name(kAsideFile));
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
  const std::vector<Leftover> left = take_stock(folder, rd.file);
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
    refuse(r, e.refusal);
    if (e.keep_aside) return failed_save(job, folder, e.bytes, r);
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
    refuse(r, "it is read-only");
    return failed_save(job, folder, e.bytes, r);
  }
  r.inplace = in_place_reason(folder, rd);
  const bool can_back_up = r.inplace.empty() || platform::folder_writable(folder);
  int count = found.exists && can_back_up ? backups_for(job, e) : 0;
  if (!found.exists) r.nobackup = "there was none";
  else if (!can_back_up) r.nobackup = "no backup can be made in its directory";
  else if (count == 0) r.nobackup = job.nobackup.empty() ? "backups are off" : job.nobackup;
  const Writing w{folder, rd, count, left};
  const bool written = backup_names_take_files(folder, count, r) &&
                       (r.inplace.empty() ? replace_file(w, e.bytes, r) : write_in_place(w, e.bytes, r));
  if (!written) return failed_save(job, folder, e.bytes, r);
  r.outcome = SaveOutcome::kSaved;
  r.file = e.bytes;
  r.previous = found.bytes;
  r.conflicts = e.conflicts;
  return r;
}

}  // namespace

std::vector<std::string> CfgAndBackupNames(const std::string& name) {
  const size_t cut = name.find_last_of("\\/:");
  const std::string dir = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
  std::vector<std::string> names = {name};
  const std::string leaf = name.substr(dir.size());
  for (int k = 1; k <= 9; ++k) names.push_back(dir + backup_of(leaf, k));
  return names;
}

std::string BackupName(int k) { return backup_of("YAKO.CFG", k); }

std::string BackupName(const std::string& name, int k) {
  const size_t cut = name.find_last_of("\\/:");
  return backup_of(cut == std::string::npos ? name : name.substr(cut + 1), k);
}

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

platform::Waiting WaitAtMost(int ms, platform::EditorEntry* holder) {
  platform::Waiting w;
  w.limit_ms = ms;
  if (holder) w.told = [holder](const platform::EditorEntry& e) { *holder = e; };
  return w;
}

bool SaveSucceeded(const SaveResult& r) {
  return r.outcome == SaveOutcome::kSaved || r.outcome == SaveOutcome::kUnchanged;
}

std::vector<KeptVersion> KeptVersions(const std::string& name) {
  std::vector<KeptVersion> kept;
  platform::Folder folder;
  if (!platform::open_folder(name, folder)) return kept;
  const size_t cut = name.find_last_of("\\/:");
  const std::string dir = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
  for (int k = 1; k <= 9; ++k)
    if (platform::name_exists(folder, backup_name(folder, k)))
      kept.push_back({dir + backup_name(folder, k), backup_name(folder, k), ""});
  std::vector<std::string> others = platform::names_matching(folder, [](const std::string& n) {
    return is_own_name(n, kOldFile) || is_own_name(n, kRescued) || is_own_name(n, kAsideFile);
  });
  std::sort(others.begin(), others.end());
  for (const std::string& n : others)
    kept.push_back({dir + n, n, is_own_name(n, kAsideFile) ? "settings an editor kept aside" : "left by an interrupted save"});
  platform::close_folder(folder);
  return kept;
}

std::string BackupsClash(const std::string& name) {
  platform::Folder folder;
  if (!platform::open_folder(name, folder)) return "";
  const std::string clash = backup_clash(folder);
  platform::close_folder(folder);
  return clash;
}

SaveResult SaveCfg(const SaveJob& job) {
  SaveResult r;
  platform::Folder folder;
  if (!platform::open_folder(job.name, folder)) {
    fail(r, "its directory could not be opened");
    return r;
  }
  if (const std::string clash = backup_clash(folder); !clash.empty()) {
    refuse(r, clash);
    if (job.aside_on_refusal) keep_in_own_file(job, folder, job.edit(CfgFound()).bytes, r);
    platform::close_folder(folder);
    return r;
  }
  const struct stat like = lock_file_like(folder);
  platform::EditorEntry holder;
  platform::Waiting wait = job.wait ? *job.wait : WaitAtMost(kLockWaitMs);
  wait.told = [&holder, told = wait.told](const platform::EditorEntry& e) {
    holder = e;
    if (told) told(e);
  };
  platform::SaveLock lock;
  const platform::Locking locking = platform::take_save_lock(folder, &like, lock, wait);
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
