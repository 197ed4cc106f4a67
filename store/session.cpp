// The editing session: the read at start-up, the save on leaving, and what
// the run changed.
#include "store/session.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/messages.h"
#include "store/diff.h"
#include "store/hostcfg.h"
#include "store/image.h"
#include "store/merge.h"
#include "store/textform.h"

namespace yako {

Session session;

void ResetSession() {
  session = Session();
  ResetImage();
}

namespace {

void remember_loaded(const std::vector<uint8_t>& file) {
  session.bytes = file;
  session.form = file;
  PutImage(session.form);
}

void report_not_saved(const std::string& name) {
  platform::console_error(
      "Error: the configuration was not saved, because YAKO.CFG could not be read at "
      "start-up; the file is left as it was\n");
  platform::console_print("Filespec = " + name + "\n\r");
  platform::console_wait_key();
}

// What the system says of a file that may not be written.
std::string unwritable_text() { return std::strerror(EACCES); }

// The reason a failed save gives after "Error::": the system's text, or this
// program's own refusal.
void report_failure(const std::string& name, const SaveResult& r) {
  ReportCfgFailure(name, r.system_error ? r.system_text : r.why);
}

// The lengthening, computed under the save lock from the file as it is
// then: the defaults composed in the image's record 0; a file made new holds
// the read's fix-ups already, so that it is what the read would make of it.
CfgEdit lengthening(const CfgFound& now) {
  CfgEdit e;
  e.bytes = now.bytes;
  LengthenWithImage(e.bytes);
  if (!now.exists) e.bytes = FixedUp(e.bytes);
  return e;
}

// What the save on leaving writes: the image's changes since the read laid
// onto the file as it is now; with no bytes read in this run, the image
// over the file as it is, lengthened (the defaults composed in the image's
// record 0).
CfgEdit edit_on_leaving(const std::vector<uint8_t>& start, const std::vector<uint8_t>& ours, const CfgFound& found) {
  if (!start.empty()) return LayOnto(start, ours, found);
  CfgEdit e;
  const bool unreadable = !found.readable && found.exists;
  if (unreadable) {
    e.refusal = found.refused ? found.error : "it could not be opened (" + found.error + ")";
    e.keep_aside = true;
  }
  if (!unreadable) e.bytes = found.bytes;
  LengthenWithImage(e.bytes);
  PutImage(e.bytes);
  return e;
}

}  // namespace

StartUp ReadCfgIn(const SaveSettings& settings) {
  StartUp s;
  const std::string name = CfgFileName();
  CfgFound found = ReadCfg(name);
  if (found.readable && IsTextForm(found.bytes)) {
    // A text taken for the binary file would be "updated" into nonsense.
    found.readable = false;
    found.error = "it holds the text form, not the binary YAKO.CFG (yakocfg --import reads the text)";
  }
  if (found.exists && !found.readable) {
    s.error = found.error;
    s.too_long = found.too_long;
    ReportCfgFailure(name, found.error);
    return s;
  }
  s.unwritable = found.readable && !found.writable;
  if (s.unwritable && !settings.updateonly) ReportCfgFailure(name, unwritable_text());
  session.owner.reset();
  if (found.readable) session.owner = found.owner;
  std::vector<uint8_t> file = found.bytes;
  if (!found.exists || file.size() < static_cast<size_t>(kCfgFileSize)) {
    const RecordZeroCopies zeros;
    SaveJob job;
    job.name = name;
    job.edit = lengthening;
    job.backups = settings.backups;
    job.wait = settings.wait;
    s.lengthening = SaveCfg(job);
    if (!SaveSucceeded(s.lengthening)) {
      zeros.put_back();
      if (s.lengthening.system_error || !found.readable) {
        s.error = s.lengthening.why;
        report_failure(name, s.lengthening);
        return s;
      }
      // Refused (read-only, the lock not got): shown as the editor would
      // make it; the report after the run says it was not saved.
      GetImage(LengthenedFile(found.bytes));
      session.loaded = true;
      remember_loaded(found.bytes);
      s.read = true;
      return s;
    }
    file = s.lengthening.file;
  }
  LoadImage(file);
  s.read = true;
  return s;
}

SaveResult WriteCfgOut(const SaveSettings& settings, const StartUp& start) {
  const std::string name = CfgFileName();
  SaveResult r;
  if (!session.loaded) {
    report_not_saved(name);
    r.outcome = SaveOutcome::kFailed;
    r.why = "it could not be read at start-up";
    return r;
  }
  const RecordZeroCopies zeros;
  const std::vector<uint8_t> start_bytes = session.bytes;
  std::vector<uint8_t> ours = session.bytes;
  PutImage(ours);
  // Nothing changed, no fix-up of the read and nothing left to lengthen:
  // nothing to write, and no lock taken.
  if (ours == start_bytes) {
    r.outcome = SaveOutcome::kUnchanged;
    r.file = start_bytes;
    return r;
  }
  // Only what the operator changed is kept aside when the save fails.
  const bool edited = ImageChanged();
  const SaveResult& early = start.lengthening;
  const bool saved_early = early.outcome == SaveOutcome::kSaved;
  SaveJob job{.name = name,
              .edit = [&](const CfgFound& found) { return edit_on_leaving(start_bytes, ours, found); },
              .backups = saved_early ? 0 : settings.backups,
              .nobackup = saved_early && early.before_length < 0 ? "this run made the file" : "",
              .aside_on_refusal = edited,
              .wait = settings.wait,
              .aside_owner = session.owner ? &*session.owner : nullptr};
  r = SaveCfg(job);
  if (!SaveSucceeded(r)) {
    zeros.put_back();
    if (r.system_error) report_failure(name, r);
    else if (start.unwritable && settings.updateonly) ReportCfgFailure(name, unwritable_text());
    return r;
  }
  // The version found at start-up is the run's backup.
  if (r.outcome == SaveOutcome::kSaved && saved_early && early.backup > 0 && r.backup == 0 && r.conflicts.empty()) {
    r.backup = early.backup;
    r.backup_name = early.backup_name;
    r.nobackup.clear();
  }
  remember_loaded(r.file);
  return r;
}

SaveResult LeftUnsaved() {
  SaveResult r;
  r.outcome = SaveOutcome::kLeftUnsaved;
  return r;
}

int TransferData(int8_t direction) {
  const bool writing = std::toupper(static_cast<unsigned char>(direction)) == 'W';
  if (!writing) {
    session.start = ReadCfgIn({});
    return session.start.read ? direction : 0;
  }
  return SaveSucceeded(WriteCfgOut({}, session.start)) ? direction : 0;
}

void LoadImage(const std::vector<uint8_t>& file) {
  GetImage(file);
  session.loaded = true;
  remember_loaded(file);
}

bool ImageChanged() { return session.loaded && ImageNow() != session.form; }

std::vector<uint8_t> ImageAsRead() { return session.loaded ? session.form : std::vector<uint8_t>(); }

std::vector<uint8_t> ImageNow() {
  std::vector<uint8_t> now = session.bytes;
  PutImage(now);
  return now;
}

std::vector<std::string> ImageChanges() {
  if (!session.loaded) return {};
  return DiffLines(ImageAsRead(), ImageNow());
}

std::string CfgFileName() {
  return std::string(config.datapath, strnlen(config.datapath, sizeof config.datapath)) +
         "YAKO.CFG";
}

SaveResult ApplyToCfgFile(const std::string& name, int backups, const ApplyFn& apply) {
  std::vector<uint8_t> base;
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

}  // namespace yako
