// The configuration image and "YAKO.CFG".
//
// The file is 4096 bytes: five path slots at 0, the node count at 512, the
// switches at 523, the colours at 575, then the access, public and club
// tables from 1024. Every other byte is left alone: it is neither read nor
// written, and neither is anything past 4095 in a longer file.
#include "store/image.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/term.h"
#include "store/hostcfg.h"

namespace yako {

char pathnames[10][46];
int16_t totalnodes;
int8_t switches[20];
int8_t colors[14] = {10, 14, 15, 11, 7, 10, 13, 13, 10, 14, 12, 11, 9, 14};
accesslevels access[32];
PublicPrefs publicroomprefs[16];
ClubYAKOPrefs yakoroomprefs[16];

const int8_t flagset[20] = {0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
const int8_t clubyakorooms[16] = {0, 0, 1, 2, 3, 4, 5, 6, 6, 0, 0, 0, 0, 0, 0, 0};

bool imageloaded = false;

namespace {

constexpr int8_t kStartColors[14] = {10, 14, 15, 11, 7, 10, 13, 13, 10, 14, 12, 11, 9, 14};

// --- Record layouts, by byte offset within the record ----------------------

namespace acc {
constexpr size_t usedefault = 0, minlevel = 1, maxlevel = 3, required_attr = 5,
                 exclude_attr = 9, required_pref = 13, exclude_pref = 17, reserved = 21;
static_assert(minlevel == usedefault + 1);
static_assert(maxlevel == minlevel + 2);
static_assert(required_attr == maxlevel + 2);
static_assert(exclude_attr == required_attr + 4);
static_assert(required_pref == exclude_attr + 4);
static_assert(exclude_pref == required_pref + 4);
static_assert(reserved == exclude_pref + 4);
static_assert(reserved + sizeof(accesslevels::reserved) == kAccessRecordSize);
}  // namespace acc

// The six flags that open both room records.
constexpr size_t kFlagCount = 6;

namespace pub {
constexpr size_t flags = 0, common = 6, review_method = 15, colors = 16, useaction = 28,
                 actioncomments = 29, tearbar = 30, actionwords = 31, reserved = 44;
static_assert(common == flags + kFlagCount);
static_assert(review_method == common + sizeof(PublicPrefs::common));
static_assert(colors == review_method + 1);
static_assert(useaction == colors + sizeof(PublicPrefs::colors));
static_assert(actioncomments == useaction + 1);
static_assert(tearbar == actioncomments + 1);
static_assert(actionwords == tearbar + 1);
static_assert(reserved == actionwords + sizeof(PublicPrefs::actionwords));
static_assert(reserved + sizeof(PublicPrefs::reserved) == kPrefsRecordSize);
}  // namespace pub

namespace club {
constexpr size_t flags = 0, common = 6, colors = 16, roomtype = 26, reserved4 = 27;
static_assert(common == flags + kFlagCount);
static_assert(colors == common + sizeof(ClubYAKOPrefs::common));
static_assert(roomtype == colors + sizeof(ClubYAKOPrefs::colors));
static_assert(reserved4 == roomtype + 1);
static_assert(reserved4 + sizeof(ClubYAKOPrefs::reserved4) == kPrefsRecordSize);
}  // namespace club

// --- File layout ------------------------------------------------------------

constexpr long kFlagsetLength = 640;    // files shorter than this lack the switches
constexpr long kTablesOffset = kAccessOffset;
constexpr unsigned kTablesLength = 3 * 1024;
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

void put16(uint8_t* out, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  out[0] = static_cast<uint8_t>(u);
  out[1] = static_cast<uint8_t>(u >> 8);
}

void put32(uint8_t* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

int16_t get16(const uint8_t* in) {
  return static_cast<int16_t>(static_cast<uint16_t>(in[0] | (in[1] << 8)));
}

uint32_t get32(const uint8_t* in) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | in[i];
  return v;
}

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
  put32(out + acc::required_attr, r.required_attr);
  put32(out + acc::exclude_attr, r.exclude_attr);
  put32(out + acc::required_pref, r.required_pref);
  put32(out + acc::exclude_pref, r.exclude_pref);
  std::memcpy(out + acc::reserved, r.reserved, sizeof r.reserved);
}

void decode(const uint8_t in[kAccessRecordSize], accesslevels& r) {
  r.usedefault = static_cast<int8_t>(in[acc::usedefault]);
  r.minlevel = get16(in + acc::minlevel);
  r.maxlevel = get16(in + acc::maxlevel);
  r.required_attr = get32(in + acc::required_attr);
  r.exclude_attr = get32(in + acc::exclude_attr);
  r.required_pref = get32(in + acc::required_pref);
  r.exclude_pref = get32(in + acc::exclude_pref);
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

void ResetImage() {
  std::memset(pathnames, 0, sizeof pathnames);
  totalnodes = 0;
  std::memset(switches, 0, sizeof switches);
  std::memcpy(colors, kStartColors, sizeof colors);
  std::memset(access, 0, sizeof access);
  std::memset(publicroomprefs, 0, sizeof publicroomprefs);
  std::memset(yakoroomprefs, 0, sizeof yakoroomprefs);
  imageloaded = false;
}

namespace {

// --- The file ---------------------------------------------------------------

std::string cfg_file_name() {
  return std::string(config.datapath, strnlen(config.datapath, sizeof config.datapath)) +
         "YAKO.CFG";
}

bool put_at(int fd, long offset, const void* data, unsigned n) {
  return dos::seek_to(fd, offset) == offset &&
         dos::write_file(fd, data, n) == static_cast<int>(n);
}

bool get_at(int fd, long offset, void* data, unsigned n) {
  return dos::seek_to(fd, offset) == offset && dos::read_file(fd, data, n) == static_cast<int>(n);
}

// Record 0 of each table with the defaults in the fields that have one; the
// other bytes of the records keep what they hold.
void set_default_access() {
  accesslevels& r = access[0];
  r.usedefault = 1;
  r.minlevel = 0;
  r.maxlevel = 255;
  r.required_attr = r.exclude_attr = r.required_pref = r.exclude_pref = 0;
}

void set_default_public() {
  static constexpr int8_t kColors[8] = {10, 11, 14, 15, 7, 10, 13, 13};
  static constexpr char kActionWords[] = "YAKOACT.SYS";
  static_assert(sizeof kActionWords <= sizeof PublicPrefs::actionwords);
  PublicPrefs& r = publicroomprefs[0];
  r.usedefault = r.express_exit = r.allow_replies = r.allow_whisper = r.allow_invite =
      r.delete_empty = 1;
  r.review_method = 1;
  std::memcpy(r.colors, kColors, sizeof kColors);
  r.useaction = r.actioncomments = r.tearbar = 1;
  std::memcpy(r.actionwords, kActionWords, sizeof kActionWords);
}

void set_default_club() {
  static constexpr int8_t kColors[7] = {15, 13, 12, 11, 10, 9, 15};
  ClubYAKOPrefs& r = yakoroomprefs[0];
  r.usedefault = r.express_exit = r.allow_replies = r.allow_whisper = r.allow_invite =
      r.delete_empty = 1;
  std::memcpy(r.colors, kColors, sizeof kColors);
}

// Writes one record into each of the `count` slots of a table.
bool put_every(int fd, long offset, const uint8_t* rec, size_t size, long count) {
  for (long k = 0; k < count; ++k)
    if (!put_at(fd, offset + static_cast<long>(size) * k, rec, static_cast<unsigned>(size)))
      return false;
  return true;
}

// Brings a missing or shorter file up to 4096 bytes: under 640 bytes it
// gets the default switches, under 4096 it is set to 2048 bytes and gets
// the three default tables. A file of 4096 bytes or more is left alone.
bool lengthen(int fd) {
  long length = dos::file_length(fd);
  if (length < 0) return false;
  if (length < kFlagsetLength) {
    if (dos::change_size(fd, kFlagsetLength) != 0) return false;
    if (!put_at(fd, kSwitchesOffset, flagset, sizeof flagset)) return false;
  }
  length = dos::file_length(fd);
  if (length < 0) return false;
  if (length >= kCfgFileSize) return true;
  if (dos::change_size(fd, kPublicOffset) != 0) return false;

  uint8_t rec[kPrefsRecordSize];
  set_default_access();
  encode(access[0], rec);
  if (!put_every(fd, kAccessOffset, rec, kAccessRecordSize, 32)) return false;

  set_default_public();
  encode(publicroomprefs[0], rec);
  if (!put_every(fd, kPublicOffset, rec, kPrefsRecordSize, 16)) return false;

  set_default_club();
  for (long k = 0; k < 16; ++k) {
    yakoroomprefs[0].roomtype = static_cast<int8_t>(clubyakorooms[k] % 7);
    encode(yakoroomprefs[0], rec);
    if (!put_at(fd, kClubOffset + static_cast<long>(kPrefsRecordSize) * k, rec,
                kPrefsRecordSize))
      return false;
  }
  return true;
}

void encode_tables(uint8_t* out) {
  for (size_t k = 0; k < 32; ++k) encode(access[k], out + kAccessRecordSize * k);
  out += 1024;
  for (size_t k = 0; k < 16; ++k) encode(publicroomprefs[k], out + kPrefsRecordSize * k);
  out += 1024;
  for (size_t k = 0; k < 16; ++k) encode(yakoroomprefs[k], out + kPrefsRecordSize * k);
}

void decode_tables(const uint8_t* in) {
  for (size_t k = 0; k < 32; ++k) decode(in + kAccessRecordSize * k, access[k]);
  in += 1024;
  for (size_t k = 0; k < 16; ++k) decode(in + kPrefsRecordSize * k, publicroomprefs[k]);
  in += 1024;
  for (size_t k = 0; k < 16; ++k) decode(in + kPrefsRecordSize * k, yakoroomprefs[k]);
}

bool write_image(int fd) {
  uint8_t nodes[2];
  put16(nodes, totalnodes);
  uint8_t tables[kTablesLength];
  encode_tables(tables);
  return put_at(fd, kPathsOffset, pathnames, kPathsLength) &&
         put_at(fd, kTotalNodesOffset, nodes, sizeof nodes) &&
         put_at(fd, kSwitchesOffset, switches, sizeof switches) &&
         put_at(fd, kColorsOffset, colors, sizeof colors) &&
         put_at(fd, kTablesOffset, tables, kTablesLength);
}

// Reads every range first and changes the image only when all of them came in.
bool read_image(int fd) {
  char paths[kPathSlotsStored][kPathSlotSize];
  uint8_t nodes[2];
  int8_t sw[sizeof switches];
  int8_t co[sizeof colors];
  uint8_t tables[kTablesLength];
  if (!get_at(fd, kPathsOffset, paths, kPathsLength) ||
      !get_at(fd, kTotalNodesOffset, nodes, sizeof nodes) ||
      !get_at(fd, kSwitchesOffset, sw, sizeof sw) || !get_at(fd, kColorsOffset, co, sizeof co) ||
      !get_at(fd, kTablesOffset, tables, kTablesLength))
    return false;

  for (int k = 0; k < kPathSlotsStored; ++k) {
    std::memcpy(pathnames[k], paths[k], kPathSlotSize);
    // A slot holds at most 45 characters; one without a terminator is cut
    // there. Bytes behind a terminator are kept as found.
    if (!std::memchr(pathnames[k], 0, kPathSlotSize - 1)) pathnames[k][kPathSlotSize - 1] = 0;
    if (pathnames[k][0] == 0) std::strcpy(pathnames[k], ".\\");
  }
  totalnodes = get16(nodes);
  if (totalnodes == 0) totalnodes = config.maxnode;
  std::memcpy(switches, sw, sizeof switches);
  std::memcpy(colors, co, sizeof colors);
  decode_tables(tables);
  return true;
}

// The prefix is "Error:" and the report routine adds its own ": ", so the
// line reads "Error:: " and the system's text.
void report_failure(const std::string& name) {
  dos::report_error("Error:");
  dos::console_print("Filespec = " + name + "\n\r");
  dos::console_wait_key();
}

void report_not_saved(const std::string& name) {
  dos::console_error(
      "Error: the configuration was not saved, because YAKO.CFG could not be read at "
      "start-up; the file is left as it was\n");
  dos::console_print("Filespec = " + name + "\n\r");
  dos::console_wait_key();
}

}  // namespace

int TransferData(int8_t direction) {
  const std::string name = cfg_file_name();
  const bool writing = std::toupper(static_cast<unsigned char>(direction)) == 'W';

  // An image that never came from the file is the blank starting one; it is
  // never laid over the operator's file.
  if (writing && !imageloaded) {
    report_not_saved(name);
    return 0;
  }

  const int fd = dos::open_file(name, dos::kOpenReadWriteCreate);
  if (fd < 0) {
    report_failure(name);
    return 0;
  }

  // Lengthening composes the defaults in record 0 of each table; on a failure
  // the image goes back to what it held.
  const accesslevels access0 = access[0];
  const PublicPrefs public0 = publicroomprefs[0];
  const ClubYAKOPrefs club0 = yakoroomprefs[0];

  bool ok = lengthen(fd) && (writing ? write_image(fd) : read_image(fd));
  // A close that fails may have lost written data.
  if (dos::close_file(fd) != 0 && writing) ok = false;
  if (!ok) {
    access[0] = access0;
    publicroomprefs[0] = public0;
    yakoroomprefs[0] = club0;
    report_failure(name);
    return 0;
  }
  if (!writing) imageloaded = true;
  return direction;
}

}  // namespace yako
