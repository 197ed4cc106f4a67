// Writing "YAKO.CFG": the one write path, its backups, the merge with
// another writer's changes, and the report of what was saved.
#include "store/save.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/files.h"
#include "platform/replace.h"
#include "store/diff.h"
#include "store/image.h"
#include "store/settings.h"

namespace yako {

int backupcount = 5;
SaveResult lengthsave;
SaveResult leavesave;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr char kTempName[] = "YAKOCFG.TMP";
constexpr char kLockName[] = "YAKOCFG.LCK";
constexpr size_t kShownChanges = 20;

// A file beside `name` (host form): its directory part, then `other`.
std::string sibling(const std::string& name, const std::string& other) {
  const size_t cut = name.find_last_of("\\/:");
  return (cut == std::string::npos ? std::string() : name.substr(0, cut + 1)) + other;
}

std::string backup_name(int k) { return "YAKO.BK" + std::to_string(k); }

// Keeps the system's text of the error that stopped the save.
bool fail(SaveResult& r, const std::string& what) {
  r.outcome = SaveOutcome::kFailed;
  r.why = what + " (" + dos::file_error_text() + ")";
  r.system_error = true;
  return false;
}

bool read_all(int fd, Bytes& bytes) {
  const long length = dos::file_length(fd);
  if (length < 0) return false;
  bytes.assign(static_cast<size_t>(length), 0);
  return dos::read_file(fd, bytes.data(), static_cast<unsigned>(length)) == length;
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

struct Merged {
  Bytes bytes;
  std::vector<Range> conflicts;  // both changed, to different values
};

// The job's own changes laid onto the file as it is now.
Merged merge(const SaveJob& job, const Bytes& now) {
  // Nobody else wrote since the read: the job's bytes are the merge.
  if (now == job.start && job.bytes.size() >= now.size()) return {job.bytes, {}};
  Merged m{now, {}};
  if (m.bytes.size() < job.bytes.size()) m.bytes.resize(job.bytes.size());
  for (const Range& r : changed_settings(job.start, job.bytes)) {
    if (!same(now, job.start, r) && !same(now, job.bytes, r)) m.conflicts.push_back(r);
    std::copy_n(job.bytes.begin() + static_cast<long>(r.offset), r.length,
                m.bytes.begin() + static_cast<long>(r.offset));
  }
  return m;
}

// The settings both changed, as DiffLines from the other writer's values to ours.
std::vector<std::string> conflict_lines(const Bytes& now, const Merged& m) {
  Bytes ours = now;
  ours.resize(std::max(now.size(), m.bytes.size()));
  for (const Range& r : m.conflicts)
    std::copy_n(m.bytes.begin() + static_cast<long>(r.offset), r.length,
                ours.begin() + static_cast<long>(r.offset));
  return m.conflicts.empty() ? std::vector<std::string>() : DiffLines(now, ours);
}

// --- Backups and the write ---------------------------------------------------------

// Keeps `bytes` as YAKO.BK1, the backups before it moved up one name each
// (YAKO.BK1 to YAKO.BK2, ...) up to `count`. The new backup is written in
// full before any name moves; nothing is moved when a name cannot take it.
bool keep_backup(const std::string& name, const Bytes& bytes, int count, SaveResult& r) {
  for (int k = 1; k <= count; ++k)
    if (!dos::name_takes_file(sibling(name, backup_name(k))))
      return fail(r, backup_name(k) + " cannot hold a backup");
  const std::string temp = sibling(name, kTempName);
  if (dos::make_file(temp, bytes, name, dos::OwnerRule::kIfPossible) != dos::Made::kMade)
    return fail(r, "its backup " + backup_name(1) + " could not be written");
  for (int k = count - 1; k >= 0; --k) {
    const std::string from = k == 0 ? temp : sibling(name, backup_name(k));
    if (k > 0 && !dos::file_facts(from).exists) continue;
    if (!dos::rename_file(from, sibling(name, backup_name(k + 1)))) {
      fail(r, "its backup " + backup_name(k + 1) + " could not be written");
      dos::remove_file(temp);
      return false;
    }
  }
  r.backup = 1;
  r.backupslots = count;
  return true;
}

// Why the file is written in place rather than replaced; empty: replaced.
std::string in_place_reason(const dos::FileFacts& f) {
  if (!f.exists) return "";
  if (f.symlink) return "YAKO.CFG is a symbolic link";
  if (f.links > 1) return "YAKO.CFG has more than one hard link";
  if (!f.dir_writable) return "its directory cannot be written";
  return "";
}

bool write_in_place(const std::string& name, const Bytes& bytes, SaveResult& r) {
  return dos::overwrite_file(name, bytes) || fail(r, "it could not be written");
}

bool write_new_file(const std::string& name, const Bytes& bytes, SaveResult& r) {
  const std::string temp = sibling(name, kTempName);
  switch (dos::make_file(temp, bytes, name, dos::OwnerRule::kRequired)) {
    case dos::Made::kMade:
      if (dos::rename_file(temp, name)) return true;
      fail(r, "it could not be written");
      dos::remove_file(temp);
      return false;
    case dos::Made::kOwnerNotKept:
      r.inplace = "a new file could not be given its owner and group";
      return write_in_place(name, bytes, r);
    case dos::Made::kFailed:
      break;
  }
  return fail(r, "it could not be written");
}

bool write_file(const std::string& name, const Bytes& bytes, const dos::FileFacts& facts,
               SaveResult& r) {
  r.inplace = in_place_reason(facts);
  return r.inplace.empty() ? write_new_file(name, bytes, r) : write_in_place(name, bytes, r);
}

// How many backups this save keeps: the other writer's version of a setting
// both changed is always kept, backups off or not.
int backups_for(const Merged& m) {
  return m.conflicts.empty() ? backupcount : std::max(backupcount, 1);
}

// The file became unreadable or shorter since it was read: it is not
// overwritten blindly; the job's bytes go into a backup instead.
SaveResult keep_aside(const SaveJob& job, const CfgOnDisk& now) {
  SaveResult r;
  r.before_length = now.readable ? static_cast<long>(now.bytes.size()) : -1;
  const std::string what =
      now.readable ? "it became shorter since it was read (" + std::to_string(job.start.size()) +
                         " bytes, now " + std::to_string(now.bytes.size()) + ")"
                   : "it can no longer be read (" + now.error + ")";
  if (!keep_backup(job.name, job.bytes, std::max(backupcount, 1), r)) {
    r.why = what + ", and " + r.why;
    return r;
  }
  r.outcome = SaveOutcome::kKeptAside;
  r.why = what;
  r.system_error = !now.readable;  // the error of the open or read is still the last one
  return r;
}

SaveResult save_under_lock(const SaveJob& job) {
  const CfgOnDisk now = ReadCfgOnDisk(job.name);
  const bool merging = !job.start.empty();
  if (merging && (!now.readable || now.bytes.size() < job.start.size())) return keep_aside(job, now);
  SaveResult r;
  if (now.there && !now.readable) {
    fail(r, "it could not be opened");
    return r;
  }
  const Merged m = merging ? merge(job, now.bytes) : Merged{job.bytes, {}};
  r.before_length = now.there ? static_cast<long>(now.bytes.size()) : -1;
  r.merged = merging && now.bytes != job.start;
  if (now.there && m.bytes == now.bytes) {
    r.outcome = SaveOutcome::kUnchanged;
    r.file = now.bytes;
    return r;
  }
  const dos::FileFacts facts = dos::file_facts(job.name);
  const int count = backups_for(m);
  if (!now.there) {
    r.nobackup = "there was none";
  } else if (count == 0) {
    r.nobackup = "backups are off";
  } else if (!facts.dir_writable) {
    r.nobackup = "no backup can be made in its directory";
  } else if (!keep_backup(job.name, now.bytes, count, r)) {
    return r;
  }
  if (!write_file(job.name, m.bytes, facts, r)) return r;
  r.outcome = SaveOutcome::kSaved;
  r.file = m.bytes;
  r.previous = now.bytes;
  r.conflicts = conflict_lines(now.bytes, m);
  return r;
}

// --- The report -----------------------------------------------------------------

std::string kept_text(const SaveResult& r) {
  if (r.backup > 0) return "previous version kept as " + backup_name(r.backup);
  return "no previous version kept (" + r.nobackup + ")";
}

// The changes (at most 20), then how the file was written and merged.
void add_details(const SaveResult& r, const std::vector<std::string>& changes,
                 std::vector<std::string>& lines) {
  const size_t shown = std::min(changes.size(), kShownChanges);
  lines.insert(lines.end(), changes.begin(), changes.begin() + static_cast<long>(shown));
  if (changes.size() > shown) lines.push_back("and " + std::to_string(changes.size() - shown) + " more");
  if (!r.inplace.empty()) lines.push_back("written in place: " + r.inplace);
  if (r.merged)
    lines.push_back("Changed elsewhere since it was read: those changes to other settings are kept");
  for (const std::string& c : r.conflicts)
    lines.push_back("changed elsewhere too, yours written (theirs in " + backup_name(r.backup) +
                    "): " + c);
}

// A file made new is named only after the screen: with -U the update line
// stays alone, as the host's scripts read it.
std::vector<std::string> lengthening_report(const SaveResult& r, bool updateonly) {
  if (r.outcome != SaveOutcome::kSaved) return SaveReport(r);
  if (r.before_length < 0) {
    if (updateonly) return {};
    return {"YAKO.CFG created with the default settings"};
  }
  std::vector<std::string> lines = {"YAKO.CFG lengthened from " + std::to_string(r.before_length) +
                                    " to " + std::to_string(r.file.size()) + " bytes, " +
                                    kept_text(r)};
  add_details(r, DiffLines(r.previous, r.file), lines);
  return lines;
}

// An earlier save's backup as it is named after a later save of the run
// moved the backups up one name.
SaveResult named_after(SaveResult early, const SaveResult& later) {
  if (early.backup == 0 || later.backup == 0) return early;
  if (++early.backup > later.backupslots) {
    early.backup = 0;
    early.nobackup = "the save on leaving kept " + std::to_string(later.backupslots) + " backups only";
  }
  return early;
}

}  // namespace

bool ReadCfgBytes(const std::string& name, std::vector<uint8_t>& bytes) {
  const int fd = dos::open_file(name, dos::kOpenReadOnly);
  if (fd < 0) return false;
  const bool ok = read_all(fd, bytes);
  dos::close_file(fd);
  return ok;
}

CfgOnDisk ReadCfgOnDisk(const std::string& name) {
  CfgOnDisk d;
  const int fd = dos::open_existing(name);
  if (fd >= 0) {
    d.there = true;
    d.readable = read_all(fd, d.bytes);
    dos::close_file(fd);
  } else {
    d.there = dos::file_facts(name).exists;
  }
  if (!d.readable) d.error = dos::file_error_text();
  return d;
}

bool SaveSucceeded(const SaveResult& r) {
  return r.outcome == SaveOutcome::kSaved || r.outcome == SaveOutcome::kUnchanged;
}

SaveResult SaveCfg(const SaveJob& job) {
  const int lock = dos::begin_save(sibling(job.name, kLockName), job.name);
  SaveResult r = save_under_lock(job);
  dos::end_save(lock);
  return r;
}

bool SaveCfgBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  const SaveResult r = SaveCfg({name, bytes, {}});
  if (r.system_error) ReportCfgFailure(name);
  return SaveSucceeded(r);
}

std::vector<std::string> SaveReport(const SaveResult& r) {
  switch (r.outcome) {
    case SaveOutcome::kNone:
      return {};
    case SaveOutcome::kUnchanged:
      return {"YAKO.CFG unchanged"};
    case SaveOutcome::kLeftUnsaved:
      return {"YAKO.CFG not saved: left without saving"};
    case SaveOutcome::kFailed:
      return {"YAKO.CFG not saved: " + r.why + "; the file is left as it was"};
    case SaveOutcome::kKeptAside:
      return {"YAKO.CFG not saved: " + r.why + "; it is left as it is, and your settings are kept in " +
              backup_name(r.backup)};
    case SaveOutcome::kSaved:
      break;
  }
  const std::vector<std::string> changes = DiffLines(r.previous, r.file);
  const size_t n = changes.size();
  std::vector<std::string> lines = {"YAKO.CFG saved: " + std::to_string(n) +
                                    (n == 1 ? " setting changed, " : " settings changed, ") + kept_text(r)};
  add_details(r, changes, lines);
  return lines;
}

std::vector<std::string> RunReport(bool updateonly) {
  std::vector<std::string> lines = lengthening_report(named_after(lengthsave, leavesave), updateonly);
  if (!updateonly || !SaveSucceeded(leavesave)) {
    const std::vector<std::string> left = SaveReport(leavesave);
    lines.insert(lines.end(), left.begin(), left.end());
  }
  return lines;
}

std::vector<dos::EditorEntry> JoinEditors(const std::string& name) {
  return dos::join_editors(sibling(name, kLockName), name);
}

std::string EditorLine(const dos::EditorEntry& e) {
  char since[32] = "?";
  const std::time_t t = static_cast<std::time_t>(e.since);
  if (const std::tm* local = std::localtime(&t)) std::strftime(since, sizeof since, "%Y-%m-%d %H:%M", local);
  return "process " + std::to_string(e.pid) + " of " + e.user + " on " + e.tty + ", since " + since;
}

}  // namespace yako
