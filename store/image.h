// The configuration image: the chat program's whole configuration in memory,
// and "YAKO.CFG", the 4096-byte file it is read from and written back to.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace yako {

// Access rules of a room or feature; 32 bytes in the file.
struct accesslevels {
  int8_t usedefault;
  int16_t minlevel;
  int16_t maxlevel;
  uint32_t required_attr;
  uint32_t exclude_attr;
  uint32_t required_pref;
  uint32_t exclude_pref;
  uint8_t reserved[11];
};

// Preferences of a public or private room; 64 bytes in the file.
struct PublicPrefs {
  int8_t usedefault;
  int8_t express_exit;
  int8_t allow_replies;
  int8_t allow_whisper;
  int8_t allow_invite;
  int8_t delete_empty;
  uint8_t common[9];
  int8_t review_method;
  int8_t colors[12];
  int8_t useaction;
  int8_t actioncomments;
  int8_t tearbar;
  char actionwords[13];
  uint8_t reserved[20];
};

// Preferences of a club room; 64 bytes in the file.
struct ClubYAKOPrefs {
  int8_t usedefault;
  int8_t express_exit;
  int8_t allow_replies;
  int8_t allow_whisper;
  int8_t allow_invite;
  int8_t delete_empty;
  uint8_t common[10];
  int8_t colors[10];
  int8_t roomtype;
  uint8_t reserved4[37];
};

constexpr size_t kAccessRecordSize = 32;
constexpr size_t kPrefsRecordSize = 64;
// The records each table of the file holds: access rules, public/private room
// preferences, club room preferences (the screens offer the first few).
constexpr int kAccessRecords = 32;
constexpr int kPrefsRecords = 16;
constexpr long kCfgFileSize = 4096;
// The longest YAKO.CFG this program reads, writes or takes as text.
constexpr long kLongestCfgFile = 1 << 20;

// The record layouts, by byte offset within the record.
namespace field {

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

// The six flags that open both room records, in this order.
constexpr size_t kFlagCount = 6;
namespace flag {
constexpr size_t usedefault = 0, express_exit = 1, allow_replies = 2, allow_whisper = 3,
                 allow_invite = 4, delete_empty = 5;
static_assert(delete_empty + 1 == kFlagCount);
}  // namespace flag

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

}  // namespace field

// The file's layout, by byte offset.
constexpr long kPathsOffset = 0;
constexpr int kPathSlotSize = 46;
constexpr int kPathSlotsStored = 5;
constexpr long kTotalNodesOffset = 512;
constexpr long kSwitchesOffset = 523;
constexpr long kColorsOffset = 575;
constexpr long kAccessOffset = 1024;
constexpr long kPublicOffset = 2048;
constexpr long kClubOffset = 3072;

// Records to and from their file form: little-endian, packed, field by field.
void encode(const accesslevels& r, uint8_t out[kAccessRecordSize]);
void decode(const uint8_t in[kAccessRecordSize], accesslevels& r);
void encode(const PublicPrefs& r, uint8_t out[kPrefsRecordSize]);
void decode(const uint8_t in[kPrefsRecordSize], PublicPrefs& r);
void encode(const ClubYAKOPrefs& r, uint8_t out[kPrefsRecordSize]);
void decode(const uint8_t in[kPrefsRecordSize], ClubYAKOPrefs& r);

// The image.
extern char pathnames[10][46];
extern int16_t totalnodes;
extern int8_t switches[20];
extern int8_t colors[14];
extern accesslevels access[kAccessRecords];
extern PublicPrefs publicroomprefs[kPrefsRecords];
extern ClubYAKOPrefs yakoroomprefs[kPrefsRecords];

// Defaults that differ from slot to slot.
extern const int8_t flagset[20];
extern const int8_t clubyakorooms[kPrefsRecords];

// Puts the image back to its starting values: zeros, and the starting colors.
// What a run read and saved is the session's (store/session.h).
void ResetImage();

// The file's bytes in memory -------------------------------------------------

// What lengthening leaves of a file with these bytes (an empty vector for a
// missing file): the same defaults TransferData writes into a missing or
// shorter file on disk, computed in memory. Record 0 of each table in the
// image gives the bytes the defaults leave alone; the image is not changed.
// A file of 4096 bytes or more comes back as it is.
std::vector<uint8_t> LengthenedFile(std::vector<uint8_t> file);
// Lays the image's ranges over file bytes (made 4096 long when shorter);
// every other byte stays as it is.
void PutImage(std::vector<uint8_t>& file);
// Fills the image from file bytes (missing bytes past the end read as zero)
// with the fix-ups of a read (FixedUp). What was read is the session's.
void GetImage(const std::vector<uint8_t>& file);
// Lengthening as the file on disk gets it (a missing file is an empty
// vector): the defaults composed in the image's own record 0 of each table.
void LengthenWithImage(std::vector<uint8_t>& file);
// Record 0 of each table as it is now, to put back when a lengthening
// composed in the image is not written.
struct RecordZeroCopies {
  accesslevels access0 = access[0];
  PublicPrefs public0 = publicroomprefs[0];
  ClubYAKOPrefs club0 = yakoroomprefs[0];
  void put_back() const;
};
// The bytes with the fix-ups of a read: an empty path slot becomes ".\", a
// node count of 0 the host's highest node.
std::vector<uint8_t> FixedUp(std::vector<uint8_t> file);

}  // namespace yako
