// The configuration image and "YAKO.CFG".
//
// The file is 4096 bytes: five path slots at 0, the node count at 512, the
// switches at 523, the colours at 575, then the access, public and club
// tables from 1024. Every other byte is left alone: it is neither read nor
// written, and neither is anything past 4095 in a longer file.
#include "store/image.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "store/hostcfg.h"
#include "store/save.h"
#include "store/diff.h"
#include "store/settings.h"
#include "store/textform.h"

namespace yako {

char pathnames[10][46];
int16_t totalnodes;
int8_t switches[20];
int8_t colors[14];
accesslevels access[kAccessRecords];
PublicPrefs publicroomprefs[kPrefsRecords];
ClubYAKOPrefs yakoroomprefs[kPrefsRecords];

const int8_t flagset[20] = {0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
const int8_t clubyakorooms[kPrefsRecords] = {0, 0, 1, 2, 3, 4, 5, 6, 6, 0, 0, 0, 0, 0, 0, 0};

bool imageloaded = false;
std::vector<uint8_t> loadedbytes;

namespace {

// The colours the program starts with, before any file is read.
constexpr int8_t kStartColors[14] = {10, 14, 15, 11, 7, 10, 13, 13, 10, 14, 12, 11, 9, 14};
static_assert(sizeof kStartColors == sizeof colors);
[[maybe_unused]] const bool colors_started = (std::memcpy(colors, kStartColors, sizeof colors), true);

// The record layouts (store/image.h) under their short names.
namespace acc = field::acc;
namespace pub = field::pub;
namespace club = field::club;
using field::kFlagCount;

// --- File layout ------------------------------------------------------------

constexpr long kFlagsetLength = 640;    // files shorter than this lack the switches
constexpr long kTablesOffset = kAccessOffset;
constexpr unsigned kTablesLength = kAccessRecords * kAccessRecordSize + 2 * kPrefsRecords * kPrefsRecordSize;
constexpr unsigned kPathsLength = kPathSlotsStored * kPathSlotSize;
static_assert(kPathsOffset + kPathsLength <= kTotalNodesOffset);
static_assert(kSwitchesOffset + sizeof switches <= kColorsOffset);
static_assert(kColorsOffset + sizeof colors <= kAccessOffset);
static_assert(kAccessOffset + sizeof access / sizeof access[0] * kAccessRecordSize == kPublicOffset);
static_assert(kPublicOffset + sizeof publicroomprefs / sizeof publicroomprefs[0] * kPrefsRecordSize ==
              kClubOffset);
static_assert(kClubOffset + sizeof yakoroomprefs / sizeof yakoroomprefs[0] * kPrefsRecordSize ==
              kCfgFileSize);
static_assert(kTablesOffset + kTablesLength == kCfgFileSize);

// --- Little-endian fields ---------------------------------------------------

void put16(uint8_t* out, int16_t v) { PutLE16(out, static_cast<uint16_t>(v)); }
int16_t get16(const uint8_t* in) { return static_cast<int16_t>(GetLE16(in)); }

// The six flags both room records begin with, usedefault to delete_empty.
template <typename Prefs>
void put_flags(const Prefs& r, uint8_t* out) {
  const int8_t flags[kFlagCount] = {r.usedefault,   r.express_exit, r.allow_replies,
                                    r.allow_whisper, r.allow_invite, r.delete_empty};
  for (size_t i = 0; i < kFlagCount; ++i) out[i] = static_cast<uint8_t>(flags[i]);
}

template <typename Prefs>
void get_flags(const uint8_t* in, Prefs& r) {
  int8_t* const flags[kFlagCount] = {&r.usedefault,   &r.express_exit, &r.allow_replies,
                                     &r.allow_whisper, &r.allow_invite, &r.delete_empty};
  for (size_t i = 0; i < kFlagCount; ++i) *flags[i] = static_cast<int8_t>(in[i]);
}

}  // namespace

// --- Records ----------------------------------------------------------------

void encode(const accesslevels& r, uint8_t out[kAccessRecordSize]) {
  out[acc::usedefault] = static_cast<uint8_t>(r.usedefault);
  put16(out + acc::minlevel, r.minlevel);
  put16(out + acc::maxlevel, r.maxlevel);
  PutLE32(out + acc::required_attr, r.required_attr);
  PutLE32(out + acc::exclude_attr, r.exclude_attr);
  PutLE32(out + acc::required_pref, r.required_pref);
  PutLE32(out + acc::exclude_pref, r.exclude_pref);
  std::memcpy(out + acc::reserved, r.reserved, sizeof r.reserved);
}

void decode(const uint8_t in[kAccessRecordSize], accesslevels& r) {
  r.usedefault = static_cast<int8_t>(in[acc::usedefault]);
  r.minlevel = get16(in + acc::minlevel);
  r.maxlevel = get16(in + acc::maxlevel);
  r.required_attr = GetLE32(in + acc::required_attr);
  r.exclude_attr = GetLE32(in + acc::exclude_attr);
  r.required_pref = GetLE32(in + acc::required_pref);
  r.exclude_pref = GetLE32(in + acc::exclude_pref);
  std::memcpy(r.reserved, in + acc::reserved, sizeof r.reserved);
}

void encode(const PublicPrefs& r, uint8_t out[kPrefsRecordSize]) {
  put_flags(r, out + pub::flags);
  std::memcpy(out + pub::common, r.common, sizeof r.common);
  out[pub::review_method] = static_cast<uint8_t>(r.review_method);
  std::memcpy(out + pub::colors, r.colors, sizeof r.colors);
  out[pub::useaction] = static_cast<uint8_t>(r.useaction);
  out[pub::actioncomments] = static_cast<uint8_t>(r.actioncomments);
  out[pub::tearbar] = static_cast<uint8_t>(r.tearbar);
  std::memcpy(out + pub::actionwords, r.actionwords, sizeof r.actionwords);
  std::memcpy(out + pub::reserved, r.reserved, sizeof r.reserved);
}

void decode(const uint8_t in[kPrefsRecordSize], PublicPrefs& r) {
  get_flags(in + pub::flags, r);
  std::memcpy(r.common, in + pub::common, sizeof r.common);
  r.review_method = static_cast<int8_t>(in[pub::review_method]);
  std::memcpy(r.colors, in + pub::colors, sizeof r.colors);
  r.useaction = static_cast<int8_t>(in[pub::useaction]);
  r.actioncomments = static_cast<int8_t>(in[pub::actioncomments]);
  r.tearbar = static_cast<int8_t>(in[pub::tearbar]);
  std::memcpy(r.actionwords, in + pub::actionwords, sizeof r.actionwords);
  std::memcpy(r.reserved, in + pub::reserved, sizeof r.reserved);
}

void encode(const ClubYAKOPrefs& r, uint8_t out[kPrefsRecordSize]) {
  put_flags(r, out + club::flags);
  std::memcpy(out + club::common, r.common, sizeof r.common);
  std::memcpy(out + club::colors, r.colors, sizeof r.colors);
  out[club::roomtype] = static_cast<uint8_t>(r.roomtype);
  std::memcpy(out + club::reserved4, r.reserved4, sizeof r.reserved4);
}

void decode(const uint8_t in[kPrefsRecordSize], ClubYAKOPrefs& r) {
  get_flags(in + club::flags, r);
  std::memcpy(r.common, in + club::common, sizeof r.common);
  std::memcpy(r.colors, in + club::colors, sizeof r.colors);
  r.roomtype = static_cast<int8_t>(in[club::roomtype]);
  std::memcpy(r.reserved4, in + club::reserved4, sizeof r.reserved4);
}

namespace {

// The owner and mode of the file the image was read from, for settings kept
// aside: they are never readable by more than the file was.
std::optional<platform::Ownership> loadedowner;
// This run's start-up, for TransferData('W').
StartUp this_run;

}  // namespace

void ResetImage() {
  loadedowner.reset();
  this_run = StartUp();
  std::memset(pathnames, 0, sizeof pathnames);
  totalnodes = 0;
  std::memset(switches, 0, sizeof switches);
  std::memcpy(colors, kStartColors, sizeof colors);
  std::memset(access, 0, sizeof access);
  std::memset(publicroomprefs, 0, sizeof publicroomprefs);
  std::memset(yakoroomprefs, 0, sizeof yakoroomprefs);
  imageloaded = false;
  loadedbytes.clear();
}

namespace {

// --- Lengthening --------------------------------------------------------------

// Record 0 of each table with the defaults in the fields that have one; the
// other bytes of the records keep what they hold.
void set_default_access(accesslevels& r) {
  r.usedefault = 1;
  r.minlevel = 0;
  r.maxlevel = 255;
  r.required_attr = r.exclude_attr = r.required_pref = r.exclude_pref = 0;
}

void set_default_public(PublicPrefs& r) {
  static constexpr int8_t kColors[8] = {10, 11, 14, 15, 7, 10, 13, 13};
  static constexpr char kActionWords[] = "YAKOACT.SYS";
  static_assert(sizeof kActionWords <= sizeof PublicPrefs::actionwords);
  r.usedefault = r.express_exit = r.allow_replies = r.allow_whisper = r.allow_invite =
      r.delete_empty = 1;
  r.review_method = 1;
  std::memcpy(r.colors, kColors, sizeof kColors);
  r.useaction = r.actioncomments = r.tearbar = 1;
  std::memcpy(r.actionwords, kActionWords, sizeof kActionWords);
}

void set_default_club(ClubYAKOPrefs& r) {
  static constexpr int8_t kColors[7] = {15, 13, 12, 11, 10, 9, 15};
  r.usedefault = r.express_exit = r.allow_replies = r.allow_whisper = r.allow_invite =
      r.delete_empty = 1;
  std::memcpy(r.colors, kColors, sizeof kColors);
}

// Writes n bytes at `offset`, the file growing (zero-filled) to hold them.
void put(std::vector<uint8_t>& file, long offset, const void* data, size_t n) {
  const auto at = static_cast<size_t>(offset);
  if (at + n > file.size()) file.resize(at + n);
  std::memcpy(file.data() + at, data, n);
}

// The record 0 of each table that lengthening composes its defaults in.
struct DefaultRecords {
  accesslevels& access0;
  PublicPrefs& public0;
  ClubYAKOPrefs& club0;
};

// Writes one record into each of the `count` slots of a table.
void put_every(std::vector<uint8_t>& file, long offset, const uint8_t* rec, size_t size, long count) {
  for (long k = 0; k < count; ++k) put(file, offset + static_cast<long>(size) * k, rec, size);
}

void put_default_tables(std::vector<uint8_t>& file, DefaultRecords d) {
  uint8_t rec[kPrefsRecordSize];
  set_default_access(d.access0);
  encode(d.access0, rec);
  put_every(file, kAccessOffset, rec, kAccessRecordSize, kAccessRecords);

  set_default_public(d.public0);
  encode(d.public0, rec);
  put_every(file, kPublicOffset, rec, kPrefsRecordSize, kPrefsRecords);

  set_default_club(d.club0);
  for (long k = 0; k < kPrefsRecords; ++k) {
    d.club0.roomtype = static_cast<int8_t>(clubyakorooms[k] % 7);
    encode(d.club0, rec);
    put(file, kClubOffset + static_cast<long>(kPrefsRecordSize) * k, rec, kPrefsRecordSize);
  }
}

// Brings a missing (empty) or shorter file up to 4096 bytes: under 640
// bytes it gets the default switches, under 4096 it is set to 2048 bytes and
// gets the three default tables. A file of 4096 bytes or more is left alone.
void lengthen(std::vector<uint8_t>& file, DefaultRecords d) {
  if (file.size() < static_cast<size_t>(kFlagsetLength)) {
    file.resize(kFlagsetLength);
    put(file, kSwitchesOffset, flagset, sizeof flagset);
  }
  if (file.size() >= static_cast<size_t>(kCfgFileSize)) return;
  file.resize(kPublicOffset);
  put_default_tables(file, d);
}

// Lengthening as the file on disk gets it: the defaults composed in the
// image's own record 0 of each table.
void lengthen_with_image(std::vector<uint8_t>& file) {
  lengthen(file, {access[0], publicroomprefs[0], yakoroomprefs[0]});
}

// Record 0 of each table, to put back when a lengthening is not written.
struct RecordZeroCopies {
  accesslevels access0 = access[0];
  PublicPrefs public0 = publicroomprefs[0];
  ClubYAKOPrefs club0 = yakoroomprefs[0];
  void put_back() const {
    access[0] = access0;
    publicroomprefs[0] = public0;
    yakoroomprefs[0] = club0;
  }
};

// --- The image in file form --------------------------------------------------------

void encode_tables(uint8_t* out) {
  for (int k = 0; k < kAccessRecords; ++k) encode(access[k], out + kAccessRecordSize * k);
  out += kPublicOffset - kAccessOffset;
  for (int k = 0; k < kPrefsRecords; ++k) encode(publicroomprefs[k], out + kPrefsRecordSize * k);
  out += kClubOffset - kPublicOffset;
  for (int k = 0; k < kPrefsRecords; ++k) encode(yakoroomprefs[k], out + kPrefsRecordSize * k);
}

void decode_tables(const uint8_t* in) {
  for (int k = 0; k < kAccessRecords; ++k) decode(in + kAccessRecordSize * k, access[k]);
  in += kPublicOffset - kAccessOffset;
  for (int k = 0; k < kPrefsRecords; ++k) decode(in + kPrefsRecordSize * k, publicroomprefs[k]);
  in += kClubOffset - kPublicOffset;
  for (int k = 0; k < kPrefsRecords; ++k) decode(in + kPrefsRecordSize * k, yakoroomprefs[k]);
}

// The ranges of the file the image is read from and written to, in file order.
struct ImageRange {
  long offset;
  unsigned length;
};
constexpr ImageRange kImageRanges[] = {
    {kPathsOffset, kPathsLength},
    {kTotalNodesOffset, 2},
    {kSwitchesOffset, sizeof switches},
    {kColorsOffset, sizeof colors},
    {kTablesOffset, kTablesLength},
};

// The image in its file form, at the file's own offsets (bytes outside the
// ranges are zero).
std::vector<uint8_t> image_file_form() {
  std::vector<uint8_t> out(kCfgFileSize);
  std::memcpy(out.data() + kPathsOffset, pathnames, kPathsLength);
  put16(out.data() + kTotalNodesOffset, totalnodes);
  std::memcpy(out.data() + kSwitchesOffset, switches, sizeof switches);
  std::memcpy(out.data() + kColorsOffset, colors, sizeof colors);
  encode_tables(out.data() + kTablesOffset);
  return out;
}

// Fills the image from the file form (the read's fix-ups made already).
void take_image(const uint8_t* form) {
  for (int k = 0; k < kPathSlotsStored; ++k) {
    std::memcpy(pathnames[k], form + kPathsOffset + kPathSlotSize * k, kPathSlotSize);
    // A slot holds at most 45 characters; one without a terminator is cut
    // there. Bytes behind a terminator are kept as found.
    if (!std::memchr(pathnames[k], 0, kPathSlotSize - 1)) pathnames[k][kPathSlotSize - 1] = 0;
  }
  totalnodes = get16(form + kTotalNodesOffset);
  std::memcpy(switches, form + kSwitchesOffset, sizeof switches);
  std::memcpy(colors, form + kColorsOffset, sizeof colors);
  decode_tables(form + kTablesOffset);
}

// --- The file ---------------------------------------------------------------

// The image's own file form right after the read, to tell later changes by.
std::vector<uint8_t> loadedform;

void remember_loaded(const std::vector<uint8_t>& file) {
  loadedbytes = file;
  loadedform = file;
  PutImage(loadedform);
}

void report_not_saved(const std::string& name) {
  platform::console_error(
      "Error: the configuration was not saved, because YAKO.CFG could not be read at "
      "start-up; the file is left as it was\n");
  platform::console_print("Filespec = " + name + "\n\r");
  platform::console_wait_key();
}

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
  lengthen_with_image(e.bytes);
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
  lengthen_with_image(e.bytes);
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
  loadedowner.reset();
  if (found.readable) loadedowner = found.owner;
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
      imageloaded = true;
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
  if (!imageloaded) {
    report_not_saved(name);
    r.outcome = SaveOutcome::kFailed;
    r.why = "it could not be read at start-up";
    return r;
  }
  const RecordZeroCopies zeros;
  const std::vector<uint8_t> start_bytes = loadedbytes;
  std::vector<uint8_t> ours = loadedbytes;
  PutImage(ours);
  const SaveResult& early = start.lengthening;
  const bool saved_early = early.outcome == SaveOutcome::kSaved;
  SaveJob job{.name = name,
              .edit = [&](const CfgFound& found) { return edit_on_leaving(start_bytes, ours, found); },
              .backups = saved_early ? 0 : settings.backups,
              .nobackup = saved_early && early.before_length < 0 ? "this run made the file" : "",
              .aside_on_refusal = true,
              .wait = settings.wait,
              .aside_owner = loadedowner ? &*loadedowner : nullptr};
  r = SaveCfg(job);
  if (!SaveSucceeded(r)) {
    zeros.put_back();
    if (r.system_error) report_failure(name, r);
    return r;
  }
  // The version found at start-up is the run's backup.
  if (r.outcome == SaveOutcome::kSaved && saved_early && early.backup > 0 && r.backup == 0 && r.conflicts.empty()) {
    r.backup = early.backup;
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
    this_run = ReadCfgIn({});
    return this_run.read ? direction : 0;
  }
  return SaveSucceeded(WriteCfgOut({}, this_run)) ? direction : 0;
}

void LoadImage(const std::vector<uint8_t>& file) {
  GetImage(file);
  imageloaded = true;
  remember_loaded(file);
}

bool ImageChanged() { return imageloaded && ImageNow() != loadedform; }

std::vector<uint8_t> ImageAsRead() { return imageloaded ? loadedform : std::vector<uint8_t>(); }

std::vector<uint8_t> ImageNow() {
  std::vector<uint8_t> now = loadedbytes;
  PutImage(now);
  return now;
}

std::vector<std::string> ImageChanges() {
  if (!imageloaded) return {};
  return DiffLines(ImageAsRead(), ImageNow());
}

std::string CfgFileName() {
  return std::string(config.datapath, strnlen(config.datapath, sizeof config.datapath)) +
         "YAKO.CFG";
}

std::vector<uint8_t> LengthenedFile(std::vector<uint8_t> file) {
  RecordZeroCopies copies;  // the defaults are composed in copies: the image stays
  lengthen(file, {copies.access0, copies.public0, copies.club0});
  return file;
}

void PutImage(std::vector<uint8_t>& file) {
  if (file.size() < static_cast<size_t>(kCfgFileSize)) file.resize(kCfgFileSize);
  const std::vector<uint8_t> form = image_file_form();
  for (const ImageRange& r : kImageRanges)
    std::memcpy(file.data() + r.offset, form.data() + r.offset, r.length);
}

void GetImage(const std::vector<uint8_t>& file) {
  std::vector<uint8_t> form(file.begin(),
                            file.begin() + static_cast<long>(std::min<size_t>(file.size(), kCfgFileSize)));
  form.resize(kCfgFileSize);
  take_image(FixedUp(std::move(form)).data());
}

std::vector<uint8_t> FixedUp(std::vector<uint8_t> file) {
  if (file.size() < static_cast<size_t>(kCfgFileSize)) file.resize(kCfgFileSize);
  for (int k = 0; k < kPathSlotsStored; ++k) {
    uint8_t* slot = file.data() + kPathsOffset + kPathSlotSize * k;
    if (slot[0] == 0) std::memcpy(slot, ".\\", 3);
  }
  if (get16(file.data() + kTotalNodesOffset) == 0) put16(file.data() + kTotalNodesOffset, config.maxnode);
  return file;
}

}  // namespace yako
