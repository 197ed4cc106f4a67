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
constexpr long kCfgFileSize = 4096;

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
extern accesslevels access[32];
extern PublicPrefs publicroomprefs[16];
extern ClubYAKOPrefs yakoroomprefs[16];

// Defaults that differ from slot to slot.
extern const int8_t flagset[20];
extern const int8_t clubyakorooms[16];

// Whether the read at start-up filled the image from the file.
extern bool imageloaded;
// The file's bytes the image was read from (after lengthening), or last
// saved to; empty before the first read.
extern std::vector<uint8_t> loadedbytes;

// Moves the image between memory and "YAKO.CFG" in config.datapath, first
// bringing a missing or shorter file up to 4096 bytes with defaults. 'W' or
// 'w' writes; anything else reads. Returns 0 when the file cannot be opened
// (or, writing, when the write fails), otherwise direction.
//
// Both directions write only through the save (store/save.h): the
// lengthening of a file that needs it, and the image laid over the bytes it
// was read from, merged into the file as it is now. A file that became
// unreadable or shorter since it was read is not written (0). What each save
// did is kept in lengthsave and leavesave.
int TransferData(int8_t direction);

// Fills the image from file bytes as the read does (GetImage), and keeps
// them as the bytes read, for the save on leaving and ImageChanged.
void LoadImage(const std::vector<uint8_t>& file);
// Whether the image differs from what the read (or the last save) left.
bool ImageChanged();

// Puts the image back to its starting values: zeros, and the starting colors.
void ResetImage();

// "YAKO.CFG" in config.datapath, in host form.
std::string CfgFileName();
// Reports that "YAKO.CFG" could not be opened, read or written: the system's
// reason after "Error::", the file's name, then a key (none without a terminal).
void ReportCfgFailure(const std::string& name);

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
// with the fix-ups of a read: an empty path slot becomes ".\", a node count
// of 0 the host's highest node. Does not set imageloaded.
void GetImage(const std::vector<uint8_t>& file);

}  // namespace yako
