// "YAKO.CFG": the record layouts, the lengthening of older files, the
// transfer ranges, and what happens when the file cannot be used.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "store/hostcfg.h"
#include "store/image.h"
#include "store/session.h"
#include "tests/store/savefix.h"
#include "tests/store/storefix.h"
#include "tests/support/freshstore.h"

namespace yako::test {
namespace {

namespace fs = std::filesystem;

// Checks how the global tables (paths, node count, switches, colours, access and room records) are
// read from and written to YAKO.CFG. The fixture maps drive D to a temporary directory, so a test
// prepares a file there, calls TransferData and compares both the file's bytes and the tables with
// expected ones. A write is carried out only after a successful read, or once session.loaded is
// set by hand, so tests that write begin with 'R' or set the flag. Expected files are built by
// changing single bytes at known offsets, and an empty FirstDifference means that both sides
// agree.
void SetDataPath(const std::string& p) {
  std::memset(config.datapath, 0, sizeof config.datapath);
  std::memcpy(config.datapath, p.data(), p.size());
}

// The whole image in file form, to tell whether a call changed it.
Bytes ImageSnapshot() {
  // The tables are packed here one after another without the file's gaps, so a position in the
  // snapshot is no file offset: in the file, the access records start at 1024. Compare a snapshot
  // only with another snapshot.
  Bytes b(reinterpret_cast<const uint8_t*>(pathnames),
          reinterpret_cast<const uint8_t*>(pathnames) + sizeof pathnames);
  // Low byte first, as in the file, whatever the byte order of the host.
  b.push_back(static_cast<uint8_t>(totalnodes));
  b.push_back(static_cast<uint8_t>(totalnodes >> 8));
  b.insert(b.end(), switches, switches + sizeof switches);
  b.insert(b.end(), colors, colors + sizeof colors);
  // Sized for the longest record. An access record fills only the first 32 bytes, so only those
  // are copied; the rest would be uninitialised or left over.
  uint8_t rec[64];
  for (const auto& r : access) {
    encode(r, rec);
    b.insert(b.end(), rec, rec + 32);
  }
  for (const auto& r : publicroomprefs) {
    encode(r, rec);
    b.insert(b.end(), rec, rec + 64);
  }
  for (const auto& r : yakoroomprefs) {
    encode(r, rec);
    b.insert(b.end(), rec, rec + 64);
  }
  return b;
}

class ImageTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    SetDataPath("D:\\");
    // Reading a file made new gives this value in totalnodes, and the next write puts it at byte
    // 512. The expectations of 4 below depend on it.
    config.maxnode = 4;
  }
  fs::path Cfg() const { return dir / "YAKO.CFG"; }

  // Must stay declared before drive: members are built in order of declaration, and drive takes
  // its value from dir.path.
  TempDir dir;
  EnvSetting drive{"DOSDRIVE_D", dir.path.string()};
};

// --- Record layouts ---------------------------------------------------------

TEST(RecordLayout, AccessLevelsFieldsAtTheirOffsetsLittleEndian) {
  // The 32-bit fields start at odd offsets (5, 9, 13 and 17), so a plain copy into an aligned
  // struct would misplace them. Each value has distinct bytes to show the order: 34 12 at offset 1
  // must give 0x1234, and FE FF at offset 3 must give -2, which also proves the sign.
  const uint8_t file[32] = {0xFE, 0x34, 0x12, 0xFE, 0xFF, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77,
                            0x66, 0x55, 0xCC, 0xBB, 0xAA, 0x99, 0x01, 0xFF, 0xEE, 0xDD, 0xA0,
                            0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA};
  accesslevels r{};
  decode(file, r);
  EXPECT_EQ(r.usedefault, -2);
  EXPECT_EQ(r.minlevel, 0x1234);
  EXPECT_EQ(r.maxlevel, -2);
  EXPECT_EQ(r.required_attr, 0x11223344u);
  EXPECT_EQ(r.exclude_attr, 0x55667788u);
  EXPECT_EQ(r.required_pref, 0x99AABBCCu);
  EXPECT_EQ(r.exclude_pref, 0xDDEEFF01u);
  EXPECT_EQ(r.reserved[0], 0xA0);
  EXPECT_EQ(r.reserved[10], 0xAA);
  // Encoding back covers the bytes with no check of their own above, such as the middle of
  // reserved.
  uint8_t back[32];
  encode(r, back);
  EXPECT_EQ(FirstDifference(Bytes(back, back + 32), Bytes(file, file + 32)), "");
}

TEST(RecordLayout, PublicPrefsFieldsAtTheirOffsets) {
  uint8_t file[64];
  // Each byte holds its offset plus one, so an expected value names its place: colors[0] is 17
  // because it lies at offset 16. No byte is zero, so a field left unread would show against the
  // zeroed record.
  for (int i = 0; i < 64; ++i) file[i] = static_cast<uint8_t>(i + 1);
  PublicPrefs r{};
  decode(file, r);
  const int8_t flags[6] = {r.usedefault,   r.express_exit, r.allow_replies,
                           r.allow_whisper, r.allow_invite, r.delete_empty};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(flags[i], i + 1);
  EXPECT_EQ(r.common[0], 7);
  EXPECT_EQ(r.common[8], 15);
  EXPECT_EQ(r.review_method, 16);
  EXPECT_EQ(r.colors[0], 17);
  EXPECT_EQ(r.colors[11], 28);
  EXPECT_EQ(r.useaction, 29);
  EXPECT_EQ(r.actioncomments, 30);
  EXPECT_EQ(r.tearbar, 31);
  EXPECT_EQ(r.actionwords[0], 32);
  EXPECT_EQ(r.actionwords[12], 44);
  EXPECT_EQ(r.reserved[0], 45);
  EXPECT_EQ(r.reserved[19], 64);
  uint8_t back[64];
  encode(r, back);
  EXPECT_EQ(FirstDifference(Bytes(back, back + 64), Bytes(file, file + 64)), "");
}

TEST(RecordLayout, ClubYakoPrefsFieldsAtTheirOffsets) {
  uint8_t file[64];
  // Here a byte is its offset plus 0x80, so roomtype at offset 26 reads 0x9A. Every value has its
  // top bit set and is negative in an int8_t, hence the casts to uint8_t on the signed fields.
  for (int i = 0; i < 64; ++i) file[i] = static_cast<uint8_t>(0x80 + i);
  ClubYAKOPrefs r{};
  decode(file, r);
  EXPECT_EQ(static_cast<uint8_t>(r.usedefault), 0x80);
  EXPECT_EQ(static_cast<uint8_t>(r.delete_empty), 0x85);
  EXPECT_EQ(r.common[0], 0x86);
  EXPECT_EQ(r.common[9], 0x8F);
  EXPECT_EQ(static_cast<uint8_t>(r.colors[0]), 0x90);
  EXPECT_EQ(static_cast<uint8_t>(r.colors[9]), 0x99);
  EXPECT_EQ(static_cast<uint8_t>(r.roomtype), 0x9A);
  EXPECT_EQ(r.reserved4[0], 0x9B);
  EXPECT_EQ(r.reserved4[36], 0xBF);
  uint8_t back[64];
  encode(r, back);
  EXPECT_EQ(FirstDifference(Bytes(back, back + 64), Bytes(file, file + 64)), "");
}

// --- Lengthening --------------------------------------------------------------

TEST_F(ImageTest, LengtheningOfEveryOldLength) {
  struct Case {
    const char* name;
    long size;  // -1: no file
    size_t resulting_size;
    bool default_switches;  // bytes 523-542 hold the default switches afterwards
  };
  // A file of 600 bytes already reaches past byte 542, yet its switches are replaced by the
  // defaults; at 700 bytes they survive. A file longer than 4096 bytes is not cut.
  const Case cases[] = {
      {"no file", -1, 4096, true}, {"600 bytes", 600, 4096, true},
      {"700 bytes", 700, 4096, false}, {"3000 bytes", 3000, 4096, false},
      {"4096 bytes", 4096, 4096, false}, {"5000 bytes", 5000, 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must start without the image and session of the one before. Removing a file that
    // is not there is no error, which the first case relies on.
    ResetSession();
    fs::remove(Cfg());
    std::optional<Bytes> old;
    if (c.size >= 0) {
      old = Pattern(static_cast<size_t>(c.size));
      WriteBytes(Cfg(), *old);
    }
    EXPECT_EQ(TransferData('R'), 'R');
    const Bytes got = ReadBytes(Cfg());
    EXPECT_EQ(got.size(), c.resulting_size);
    // A file made new holds the read's fix-ups already.
    EXPECT_EQ(FirstDifference(got, old ? Lengthened(old) : FixedUp(Lengthened(old))), "");
    ASSERT_GE(got.size(), 4096u);
    for (int i = 0; i < 20; ++i) {
      // A pattern of 543 bytes is just long enough: the last switch is at 523 + 19 = 542.
      const uint8_t want = c.default_switches ? kDefaultSwitches[i] : Pattern(543)[523 + i];
      EXPECT_EQ(static_cast<uint8_t>(switches[i]), want) << "switch " << i;
    }
  }
}

TEST_F(ImageTest, ReadOfANewFileGivesTheDefaults) {
  ASSERT_EQ(TransferData('R'), 'R');
  EXPECT_TRUE(session.loaded);
  // The read fills only the first five empty slots with the current directory; slots 5 to 9 stay
  // empty.
  for (int k = 0; k < 5; ++k) EXPECT_STREQ(pathnames[k], ".\\") << "slot " << k;
  for (int k = 5; k < 10; ++k) EXPECT_STREQ(pathnames[k], "") << "slot " << k;
  EXPECT_EQ(totalnodes, 4);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(switches[i], kDefaultSwitches[i]) << "switch " << i;
  for (int i = 0; i < 14; ++i) EXPECT_EQ(colors[i], 0) << "colour " << i;
  for (int k = 0; k < 32; ++k) {
    SCOPED_TRACE("access " + std::to_string(k));
    EXPECT_EQ(access[k].usedefault, 1);
    EXPECT_EQ(access[k].minlevel, 0);
    EXPECT_EQ(access[k].maxlevel, 255);
    // The four masks are combined with OR, so the result is zero only if each of them is zero.
    EXPECT_EQ(access[k].required_attr | access[k].exclude_attr | access[k].required_pref |
                  access[k].exclude_pref,
              0u);
  }
  const int8_t pubcolors[12] = {10, 11, 14, 15, 7, 10, 13, 13, 0, 0, 0, 0};
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE("public " + std::to_string(k));
    const PublicPrefs& r = publicroomprefs[k];
    // Six flags with a default of 1 each add up to 6.
    EXPECT_EQ(r.usedefault + r.express_exit + r.allow_replies + r.allow_whisper + r.allow_invite +
                  r.delete_empty,
              6);
    EXPECT_EQ(r.review_method, 1);
    EXPECT_EQ(std::memcmp(r.colors, pubcolors, 12), 0);
    EXPECT_EQ(r.useaction + r.actioncomments + r.tearbar, 3);
    EXPECT_STREQ(r.actionwords, "YAKOACT.SYS");
  }
  const int8_t clubcolors[10] = {15, 13, 12, 11, 10, 9, 15, 0, 0, 0};
  // Unlike the other defaults, the room type depends on the record number. Record 0 gets 0 and
  // record 8 gets 6, values the test of a short file below uses again.
  const int8_t roomtypes[16] = {0, 0, 1, 2, 3, 4, 5, 6, 6, 0, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE("club " + std::to_string(k));
    const ClubYAKOPrefs& r = yakoroomprefs[k];
    EXPECT_EQ(r.usedefault + r.express_exit + r.allow_replies + r.allow_whisper + r.allow_invite +
                  r.delete_empty,
              6);
    EXPECT_EQ(std::memcmp(r.colors, clubcolors, 10), 0);
    EXPECT_EQ(r.roomtype, roomtypes[k]);
  }

  // A file made new holds the read's fix-ups from the start, so that the
  // next write has nothing to change.
  const Bytes made = ReadBytes(Cfg());
  ASSERT_EQ(TransferData('W'), 'W');
  Bytes file = ReadBytes(Cfg());
  EXPECT_EQ(file, made);
  // Looks at the raw bytes as well, since the comparison above would also hold if both files
  // lacked the fix-ups. Slot k starts at 46 * k, so slot 2 is at byte 92.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(file[46 * k], '.') << "slot " << k;
    EXPECT_EQ(file[46 * k + 1], '\\') << "slot " << k;
    EXPECT_EQ(file[46 * k + 2], 0) << "slot " << k;
  }
  EXPECT_EQ(file[512], 4);
  EXPECT_EQ(file[513], 0);
}

TEST_F(ImageTest, StartingColoursUntilTheFirstRead) {
  const int8_t start[14] = {10, 14, 15, 11, 7, 10, 13, 13, 10, 14, 12, 11, 9, 14};
  // Spoils one colour first, so that the check passes only if the reset really puts the starting
  // colours back.
  colors[3] = 0;
  ResetSession();
  EXPECT_EQ(std::memcmp(colors, start, sizeof start), 0);
  EXPECT_FALSE(session.loaded);
}

// --- Transfer -------------------------------------------------------------------

TEST_F(ImageTest, DirectionDecidesBetweenReadAndWrite) {
  struct Case {
    int8_t direction;
    bool writes;
  };
  // Only the letter W in either case writes; any other value tried here reads, and comes back
  // unchanged as the result. 0xF7 is -9 as an int8_t and must return as -9, not 247.
  const Case cases[] = {{'w', true}, {'W', true}, {'r', false}, {'R', false}, {'x', false},
                        {static_cast<int8_t>(0xF7), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("direction ") + std::to_string(c.direction));
    Bytes file = Lengthened(std::nullopt);
    // The file holds 3 and the image 9, so the direction taken shows on both sides: a write leaves
    // 9 in both, a read brings 3 back into both.
    file[523] = 3;
    WriteBytes(Cfg(), file);
    ASSERT_EQ(TransferData('R'), 'R');
    switches[0] = 9;
    EXPECT_EQ(TransferData(c.direction), c.direction);
    EXPECT_EQ(ReadBytes(Cfg())[523], c.writes ? 9 : 3);
    EXPECT_EQ(switches[0], c.writes ? 9 : 3);
  }
}

TEST_F(ImageTest, WriteTouchesOnlyItsRangesAndLeavesBytesPast4095) {
  Bytes old = Pattern(5000);
  // The first five slots get proper paths, because the read would fill empty ones and the file
  // would then differ for another reason. Clearing the slot first supplies the terminator.
  for (int k = 0; k < 5; ++k) {
    const std::string path = "C:\\P" + std::to_string(k) + "\\";
    std::fill(old.begin() + 46 * k, old.begin() + 46 * (k + 1), 0);
    std::memcpy(&old[46 * k], path.data(), path.size());
  }
  WriteBytes(Cfg(), old);
  ASSERT_EQ(TransferData('R'), 'R');
  EXPECT_STREQ(pathnames[3], "C:\\P3\\");
  EXPECT_EQ(totalnodes, static_cast<int16_t>(old[512] | (old[513] << 8)));

  // Changes the last element of most tables, so that a range that ends too early is noticed.
  std::strcpy(pathnames[2], "E:\\NEW\\");
  totalnodes = 9;
  switches[19] = 1;
  colors[13] = 2;
  access[31].exclude_pref = 0x01020304;
  publicroomprefs[15].reserved[19] = 0x55;
  yakoroomprefs[15].reserved4[36] = 0x66;
  ASSERT_EQ(TransferData('W'), 'W');

  Bytes want = old;
  // Slot 2 starts at 46 * 2 = 92; the 8 bytes are seven characters and the terminator.
  std::memcpy(&want[92], "E:\\NEW\\", 8);
  want[512] = 9;
  want[513] = 0;
  want[542] = 1;
  want[588] = 2;
  const uint8_t pref[4] = {4, 3, 2, 1};
  // Record 31 starts at 1024 + 992 = 2016 and exclude_pref is 17 bytes into it, at 2033, stored
  // low byte first.
  std::memcpy(&want[1024 + 31 * 32 + 17], pref, 4);
  // This is byte 3071, the last of the public records; the next one set is 4095, the last of the
  // club records.
  want[2048 + 15 * 64 + 44 + 19] = 0x55;
  want[3072 + 15 * 64 + 27 + 36] = 0x66;
  // Comparing the whole file also covers the gaps between the tables and bytes 4096 to 4999, which
  // must stay as they were.
  EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), want), "");
}

// A write with no bytes read in this run to lay its changes onto lengthens
// the file as it finds it. (A file that became shorter since this run read
// it is not written at all: see the save's tests.)
TEST_F(ImageTest, WriteToAShortFileWithoutAReadSetsOnlyTheNamedFieldsOfRecordZero) {
  ASSERT_EQ(TransferData('R'), 'R');
  // session.loaded stays true from the read, so the write still goes ahead, but with no earlier
  // bytes to compare the file with.
  session.bytes.clear();
  // At 700 bytes the file ends before the access records at 1024, so all three record tables have
  // to be made anew.
  fs::resize_file(Cfg(), 700);
  access[0].minlevel = 5;      // has a default
  access[0].reserved[0] = 7;   // has none
  access[1].minlevel = 6;      // not record 0: written from the image
  // Entry 0 has a default and will be overwritten; entry 8 lies past the eight colours that the
  // defaults set and must survive.
  publicroomprefs[0].colors[0] = 3;
  publicroomprefs[0].colors[8] = 5;
  // The default name with its terminator takes 12 bytes, indexes 0 to 11, so index 12 is not
  // touched.
  publicroomprefs[0].actionwords[12] = 'Z';
  yakoroomprefs[0].colors[7] = 4;
  yakoroomprefs[0].roomtype = 3;
  ASSERT_EQ(TransferData('W'), 'W');

  // Lengthening during a write puts the defaults for record 0 into the image too, so the 5 set
  // above is lost in memory as well as in the file.
  EXPECT_EQ(access[0].minlevel, 0);
  EXPECT_EQ(access[0].reserved[0], 7);
  EXPECT_EQ(publicroomprefs[0].colors[0], 10);
  EXPECT_EQ(publicroomprefs[0].colors[8], 5);
  EXPECT_EQ(publicroomprefs[0].actionwords[12], 'Z');
  EXPECT_EQ(yakoroomprefs[0].colors[7], 4);
  EXPECT_EQ(yakoroomprefs[0].roomtype, 0);  // the last default room type set

  const Bytes file = ReadBytes(Cfg());
  ASSERT_EQ(file.size(), 4096u);
  for (size_t i = 700; i < 1024; ++i) EXPECT_EQ(file[i], 0) << "byte " << i;
  // Offsets are table start plus field offset: minlevel is 1 byte into an access record and
  // reserved 21 bytes in. The same field of record 1 is 32 bytes further on and keeps its 6.
  EXPECT_EQ(file[1024 + 1], 0);
  EXPECT_EQ(file[1024 + 21], 7);
  EXPECT_EQ(file[1024 + 32 + 1], 6);
  EXPECT_EQ(file[2048 + 16], 10);
  EXPECT_EQ(file[2048 + 24], 5);
  EXPECT_EQ(file[2048 + 43], 'Z');
  EXPECT_EQ(file[3072 + 23], 4);
  EXPECT_EQ(file[3072 + 26], 0);
  // Record 8 was not changed, so it is written with the room type the first read gave it.
  EXPECT_EQ(file[3072 + 64 * 8 + 26], 6);
}

TEST_F(ImageTest, PathSlotWithoutTerminatorIsCutAt45) {
  Bytes file = Lengthened(std::nullopt);
  // Fills all 46 bytes of slot 1, from 46 to 91, leaving no room for a terminator.
  std::fill(file.begin() + 46, file.begin() + 92, 'A');
  // Slot 3: a terminated path with bytes behind it, the last byte included.
  std::memcpy(&file[138], "C:\\X\\", 6);
  // The path and its terminator take bytes 138 to 143; the filler runs to 183, the end of the
  // slot.
  std::fill(file.begin() + 144, file.begin() + 184, 'Q');
  WriteBytes(Cfg(), file);
  ASSERT_EQ(TransferData('R'), 'R');
  EXPECT_EQ(std::string(pathnames[1]), std::string(45, 'A'));
  EXPECT_STREQ(pathnames[2], ".\\");
  EXPECT_STREQ(pathnames[3], "C:\\X\\");

  // Written back, only the cut and the fix-ups differ from the file read.
  ASSERT_EQ(TransferData('W'), 'W');
  // Only the last byte of slot 1 becomes zero. The filler behind the path in slot 3 must come back
  // as it was, although the path in memory ends before it.
  Bytes want = file;
  want[46 + 45] = 0;
  for (int k : {0, 2, 4}) std::memcpy(&want[46 * k], ".\\", 3);
  want[512] = 4;
  EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), want), "");
}

TEST_F(ImageTest, DataPathUsedAsStored) {
  fs::create_directory(dir / "Sub");
  SetDataPath("D:\\sub\\");  // matched without regard to case
  ASSERT_EQ(TransferData('R'), 'R');
  EXPECT_EQ(fs::file_size(dir / "Sub" / "YAKO.CFG"), 4096u);

  // The file name is joined directly to the stored path, so this makes subYAKO.CFG beside the
  // directory, not a file inside it.
  SetDataPath("D:\\sub");  // no separator added
  ASSERT_EQ(TransferData('R'), 'R');
  EXPECT_EQ(fs::file_size(dir / "subYAKO.CFG"), 4096u);
}

// --- Failures -------------------------------------------------------------------

struct Outcome {
  int result;
  std::string out, err;
};

// Both captures are ended before anything is checked, as googletest allows only one capture of
// each stream at a time.
Outcome Transfer(int8_t direction) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int result = TransferData(direction);
  Outcome o{result, testing::internal::GetCapturedStdout(),
            testing::internal::GetCapturedStderr()};
  return o;
}

void MakeImageDistinct() {
  // Each value differs from what a read of a new file gives (4 nodes, a maxlevel of 255, room type
  // 0), so an image replaced by defaults cannot pass for one that was kept.
  std::strcpy(pathnames[0], "C:\\KEEP\\");
  totalnodes = 3;
  switches[5] = 7;
  access[0].maxlevel = 99;
  yakoroomprefs[0].roomtype = 5;
}

// The file's bytes in memory go through the same lengthening, reading and
// writing as the file on disk: for every old length, the bytes and the image
// come out the same both ways.
TEST_F(ImageTest, InMemoryFormAgreesWithTheFileOnDisk) {
  // -1 means no file, which is not the same as an empty one (0). The other lengths include both
  // sides of table limits, such as 2047 and 2048 where the public records begin.
  const long sizes[] = {-1, 0, 1, 600, 639, 640, 700, 2047, 2048, 3000, 4095, 4096, 5000};
  for (const long size : sizes) {
    SCOPED_TRACE(size);
    ResetSession();
    fs::remove(Cfg());
    Bytes old;
    if (size >= 0) {
      old = Pattern(static_cast<size_t>(size));
      WriteBytes(Cfg(), old);
    }
    // Only a missing file gets the read's fix-ups written at once; an existing file is just
    // lengthened on disk.
    const Bytes lengthened = size < 0 ? FixedUp(LengthenedFile(old)) : LengthenedFile(old);
    EXPECT_EQ(FirstDifference(ImageSnapshot(), [] { ResetSession(); return ImageSnapshot(); }()), "")
        << "lengthening in memory changed the image";
    ASSERT_EQ(TransferData('R'), 'R');
    EXPECT_EQ(FirstDifference(lengthened, ReadBytes(Cfg())), "");
    const Bytes read_from_disk = ImageSnapshot();
    // Clears what the read left, so that GetImage has to fill the image from the bytes alone.
    ResetSession();
    GetImage(lengthened);
    EXPECT_EQ(FirstDifference(ImageSnapshot(), read_from_disk), "");

    MakeImageDistinct();
    session.loaded = true;
    Bytes written = lengthened;
    // Runs before the write to disk, so both start from the same image.
    PutImage(written);
    ASSERT_EQ(TransferData('W'), 'W');
    EXPECT_EQ(FirstDifference(written, ReadBytes(Cfg())), "");
  }
}

TEST_F(ImageTest, FileThatCannotBeOpenedOrSizedIsReportedAndNothingChanges) {
  struct Case {
    const char* name;
    void (*setup)(const fs::path& dir);
    const char* datapath;
    const char* system_text;
  };
  // The last case links the name to /dev/full, a device that can be opened but not given a length,
  // so the failure comes after the open.
  const Case cases[] = {
      {"missing directory", [](const fs::path&) {}, "D:\\NODIR\\", "No such file or directory"},
      {"parent is a file", [](const fs::path& d) { WriteBytes(d / "AFILE", Bytes(10, 1)); },
       "D:\\AFILE\\", "Not a directory"},
      {"name is a directory", [](const fs::path& d) { fs::create_directory(d / "YAKO.CFG"); },
       "D:\\", "Is a directory"},
      {"unmapped drive", [](const fs::path&) {}, "Q:\\", "No such file or directory"},
      {"length cannot be changed",
       [](const fs::path& d) { fs::create_symlink("/dev/full", d / "YAKO.CFG"); }, "D:\\",
       "Invalid argument"},
  };
  // That case needs the drive to have no mapping, whatever the environment of the test run holds.
  EnvSetting unmapped("DOSDRIVE_Q", std::nullopt);
  for (const Case& c : cases) {
    for (const int8_t direction : {int8_t{'R'}, int8_t{'W'}}) {
      SCOPED_TRACE(std::string(c.name) + ", direction " + static_cast<char>(direction));
      // The setup runs again for each direction, and creating the link twice in one directory
      // would throw. The inner drive setting takes the place of the fixture's for this scope.
      TempDir d;
      EnvSetting drive_d("DOSDRIVE_D", d.path.string());
      c.setup(d.path);
      SetDataPath(c.datapath);
      MakeImageDistinct();
      session.loaded = true;  // so that the write really tries the file
      const Bytes before = ImageSnapshot();
      const Outcome o = Transfer(direction);
      // Success returns the direction itself, so 0 can only mean failure.
      EXPECT_EQ(o.result, 0);
      EXPECT_EQ(o.err, std::string("Error:: ") + c.system_text + "\n");
      EXPECT_EQ(o.out, std::string("Filespec = ") + c.datapath + "YAKO.CFG\n\r");
      EXPECT_EQ(FirstDifference(ImageSnapshot(), before), "");
      EXPECT_FALSE(fs::exists(d / "NODIR"));
    }
  }
}

// A write that fails part way (here: the file may not grow past a limit) is
// reported like a failed open, and the image keeps what it held.
TEST_F(ImageTest, FailedWriteIsReportedAndTheImageKept) {
  struct Case {
    const char* name;
    size_t size;  // of the file before the call
    int8_t direction;
    rlim_t limit;
  };
  // A full file of 4096 bytes exceeds every limit here, so each case fails on the way.
  const Case cases[] = {
      {"lengthening for a read", 700, 'R', 2048},
      {"lengthening for a write", 700, 'W', 2048},
      {"writing the tables", 4096, 'W', 1024},
  };
  // By default this signal ends the process. Once it is ignored, the write fails with an error
  // that can be reported.
  signal(SIGXFSZ, SIG_IGN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good read comes first, so that session.loaded is set; the file is cut only afterwards.
    WriteBytes(Cfg(), Lengthened(std::nullopt));
    ASSERT_EQ(TransferData('R'), 'R');
    fs::resize_file(Cfg(), c.size);
    MakeImageDistinct();
    const Bytes before = ImageSnapshot();

    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit is lowered, so an ordinary user can raise it again. It is restored right
    // after the call, before anything else writes a file.
    limited.rlim_cur = c.limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const Outcome o = Transfer(c.direction);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.err, "Error:: File too large\n");
    EXPECT_EQ(o.out, "Filespec = D:\\YAKO.CFG\n\r");
    EXPECT_EQ(FirstDifference(ImageSnapshot(), before), "");
  }
  signal(SIGXFSZ, SIG_DFL);
}

// A read needs no write access: a read-only file is read and shown; the
// save on leaving writes nothing and keeps the settings aside.
TEST_F(ImageTest, ReadOnlyFileIsReadAndLeftAlone) {
  // Root may write any file; the test drops to an ordinary user for the call.
  WriteBytes(Cfg(), Pattern(700));
  fs::permissions(Cfg(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The ordinary user must still be able to create the file of kept settings in this directory.
  fs::permissions(dir.path, fs::perms::all);
  // True only if the test was root and gave it up. If the user is still root afterwards, file
  // permissions would not stop the write, so the test is skipped.
  const bool dropped = geteuid() == 0 && seteuid(65534) == 0;
  if (geteuid() == 0) GTEST_SKIP() << "cannot leave root to test a read-only file";
  const Outcome read = Transfer('R');
  // Gives the save something to write.
  switches[3] = 9;
  const Outcome write = Transfer('W');
  if (dropped) {
    // Returns to root before the checks and the removal of the directory.
    ASSERT_EQ(seteuid(0), 0);
  }
  EXPECT_EQ(read.result, 'R');
  // Reported at start-up as a file that cannot be opened for writing.
  EXPECT_EQ(read.err, "Error:: Permission denied\n");
  EXPECT_EQ(read.out, "Filespec = D:\\YAKO.CFG\n\r");
  // Switch 1 is byte 523 + 1 = 524; the changed switch 3 is looked for at 526 in the file kept
  // aside.
  EXPECT_EQ(static_cast<uint8_t>(switches[1]), Pattern(700)[524]) << "the file's values are shown";
  EXPECT_EQ(write.result, 0);
  EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), Pattern(700)), "");
  EXPECT_FALSE(fs::exists(dir / "YAKO.BK1")) << "no backup moves for a save not made";
  ASSERT_TRUE(fs::exists(dir / OwnName("CFG")));
  EXPECT_EQ(ReadBytes(dir / OwnName("CFG"))[526], 9) << "the settings kept aside";
}

TEST_F(ImageTest, AfterAFailedReadTheBlankImageIsNotSaved) {
  SetDataPath("D:\\LATER\\");
  const Outcome read = Transfer('R');
  EXPECT_EQ(read.result, 0);
  EXPECT_FALSE(session.loaded);

  // By the time of the write the file exists; it must keep what it holds.
  fs::create_directory(dir / "LATER");
  // The file is valid and full, so only the failed read before it can be the reason for refusing
  // the write.
  WriteBytes(dir / "LATER" / "YAKO.CFG", Pattern(4096));
  const Outcome write = Transfer('W');
  EXPECT_EQ(write.result, 0);
  EXPECT_NE(write.err.find("Error: "), std::string::npos);
  EXPECT_NE(write.err.find("not saved"), std::string::npos);
  EXPECT_EQ(write.out, "Filespec = D:\\LATER\\YAKO.CFG\n\r");
  EXPECT_EQ(FirstDifference(ReadBytes(dir / "LATER" / "YAKO.CFG"), Pattern(4096)), "");
}

}  // namespace
}  // namespace yako::test
