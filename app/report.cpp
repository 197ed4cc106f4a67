// What the saves did, and who else is on the board.
#include "app/report.h"

#include <algorithm>
#include <ctime>

#include "store/diff.h"
#include "store/settings.h"

namespace yako {

namespace {

constexpr size_t kShownChanges = 20;

std::string kept_text(const SaveResult& r) {
  if (r.backup > 0) return "previous version kept as " + r.backup_name;
  if (!r.kept_as.empty()) return "previous version kept as " + r.kept_as + " (" + r.warning + ")";
  return "no previous version kept (" + r.nobackup + ")";
}

// Why a save was not made; a lock held elsewhere names its holder.
std::string why_text(const SaveResult& r) {
  // The holder is looked at only when the lock was the cause. A pid of zero or less gets its own
  // wording here, so EditorLine's sentence about an unreadable line does not appear in a save
  // report.
  if (!r.lock_held) return r.why;
  const std::string who = r.holder.pid > 0 ? EditorLine(r.holder) : "a process that cannot be named";
  return r.why + ": " + who;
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
    lines.push_back("changed elsewhere too, yours written (theirs in " + (r.backup > 0 ? r.backup_name : r.kept_as) +
                    "): " + c);
  if (!r.warning.empty() && r.kept_as.empty()) lines.push_back("note: " + r.warning);
}

// The lengthening at start-up: a short file's is reported as any save is
// ("YAKO.CFG lengthened from ..."). A file made new is named only after the
// screen, without the defaults as changes; with -U the update line stays
// alone, as the host's scripts read it.
std::vector<std::string> lengthening_report(const SaveResult& r, bool updateonly) {
  // A negative before_length means there was no file before the save. Failures and files that
  // already existed take the usual wording; only a newly made file goes on to the two cases below.
  if (r.outcome != SaveOutcome::kSaved || r.before_length >= 0) return SaveReport(r);
  if (updateonly) return {};
  return {"YAKO.CFG created with the default settings"};
}

}  // namespace

std::string SettingCount(size_t n) { return std::to_string(n) + (n == 1 ? " setting" : " settings"); }

std::vector<std::string> SaveReport(const SaveResult& r) {
  // Every outcome but kSaved returns its whole report here, so the code after the switch may rely
  // on previous, file and before_length describing a finished save.
  switch (r.outcome) {
    case SaveOutcome::kNone:
      return {};
    case SaveOutcome::kUnchanged:
      return {"YAKO.CFG unchanged"};
    case SaveOutcome::kLeftUnsaved:
      return {"YAKO.CFG not saved: left without saving"};
    case SaveOutcome::kFailed:
      return {"YAKO.CFG not saved: " + why_text(r) + "; the file is left as it was"};
    case SaveOutcome::kKeptAside:
      return {"YAKO.CFG not saved: " + why_text(r) + "; it is left as it is, and your settings are kept in " +
              r.kept_in};
    case SaveOutcome::kSaved:
      break;
  }
  // Counted before add_details cuts the list, so the heading gives the full number even when only
  // 20 changes are shown.
  const std::vector<std::string> changes = DiffLines(r.previous, r.file);
  const size_t n = changes.size();
  std::vector<std::string> lines;
  // The order matters: a negative length would also pass the test for a short file. A short file
  // that did not grow is reported as an ordinary save. The lengthened heading gives no count, but
  // its changes still follow.
  if (r.before_length < 0)
    lines.push_back("YAKO.CFG created with the default settings");
  else if (r.before_length < kCfgFileSize && static_cast<long>(r.file.size()) > r.before_length)
    lines.push_back("YAKO.CFG lengthened from " + std::to_string(r.before_length) + " to " +
                    std::to_string(r.file.size()) + " bytes, " + kept_text(r));
  else
    lines.push_back("YAKO.CFG saved: " + SettingCount(n) + " changed, " + kept_text(r));
  add_details(r, changes, lines);
  return lines;
}

std::vector<std::string> RestoreReport(const SaveResult& r, const std::string& from) {
  std::vector<std::string> lines = SaveReport(r);
  if (r.outcome == SaveOutcome::kUnchanged) return {"YAKO.CFG unchanged: it holds " + from + " already"};
  if (r.outcome != SaveOutcome::kSaved || lines.empty()) return lines;
  const size_t n = DiffLines(r.previous, r.file).size();
  lines[0] = "YAKO.CFG restored from " + from + ": " +
             (r.before_length < 0 ? "there was none" : SettingCount(n) + " changed, " + kept_text(r));
  // A file made new lists no changes from the defaults it never held.
  if (r.before_length < 0) lines.resize(1);
  return lines;
}

std::vector<std::string> RunReport(const StartUp& start, const SaveResult& leave, bool updateonly) {
  std::vector<std::string> lines = lengthening_report(start.lengthening, updateonly);
  // When start-up made the file and leaving changed nothing, "YAKO.CFG unchanged" after "created"
  // would only confuse, so the second report is dropped.
  const bool created = start.lengthening.outcome == SaveOutcome::kSaved && start.lengthening.before_length < 0;
  const bool said_all = created && leave.outcome == SaveOutcome::kUnchanged;
  // With -U a successful save on leaving adds nothing, while a failed one is reported. Without -U
  // it is reported either way, unless said_all holds.
  if ((!updateonly || !SaveSucceeded(leave)) && !said_all) {
    const std::vector<std::string> left = SaveReport(leave);
    lines.insert(lines.end(), left.begin(), left.end());
  }
  return lines;
}

std::string EditorLine(const platform::EditorEntry& e) {
  if (e.pid <= 0) return "a process whose line in YAKOCFG.LCK cannot be read";
  const std::string who = "process " + std::to_string(e.pid) + " of " + e.user;
  // A holder named by the system alone: its terminal when it has one, no time.
  if (e.since == 0) return who + (e.tty == "-" ? "" : " on " + e.tty);
  char since[32] = "?";
  const std::time_t t = static_cast<std::time_t>(e.since);
  if (const std::tm* local = std::localtime(&t)) std::strftime(since, sizeof since, "%Y-%m-%d %H:%M", local);
  return who + " on " + e.tty + ", since " + since;
}

std::string OtherEditorsNotice(const std::vector<platform::EditorEntry>& others) {
  const bool one = others.size() == 1;
  std::string notice = one ? "yakocfg: YAKO.CFG is open in another editor too:\n"
                           : "yakocfg: YAKO.CFG is open in " + std::to_string(others.size()) + " other editors too:\n";
  for (const platform::EditorEntry& e : others) notice += "  " + EditorLine(e) + "\n";
  return notice +
         (one ? "Both may change it: a save keeps what the other changed in other settings.\n"
              : "All " + std::to_string(others.size() + 1) +
                    " may change it: a save keeps what the others changed in other settings.\n") +
         "(The editor starts in 5 seconds, or at a key.)\n";
}

}  // namespace yako
