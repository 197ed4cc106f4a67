// The --diff lines between two file images, and the --check findings of a
// board whose paths are looked up through the drive mapping.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "store/check.h"
#include "store/diff.h"
#include "store/image.h"
#include "store/settings.h"
#include "tests/store/storefix.h"
#include "tests/support/freshstore.h"

namespace yako::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Bytes laid over a file image from an absolute offset, counted from the start of the file and not
// of a record.
struct Edit {
  long offset;
  Bytes bytes;
};

// Works on its own copy, so the caller's image stays as it was. Edits go on in list order: where
// two overlap, the later one wins.
Bytes Edited(Bytes file, const std::vector<Edit>& edits) {
  for (const Edit& e : edits) {
    // Copying through iterators does not lengthen a vector, so the room is made first, filled with
    // zeros. One byte at 4999 turns 4096 bytes into 5000; an edit that fits leaves the length
    // alone.
    if (e.offset + e.bytes.size() > file.size()) file.resize(e.offset + e.bytes.size(), 0);
    std::copy(e.bytes.begin(), e.bytes.end(), file.begin() + e.offset);
  }
  return file;
}

Bytes Str(const std::string& text) { return Bytes(text.begin(), text.end()); }
// The closing zero ends the text early when a longer one was there: "C:\CHAT" laid over "C:\CHAT\"
// puts its zero on the old backslash. With Str that backslash would stay.
Bytes Slot(const std::string& text) { return Str(text + std::string(1, '\0')); }

// Records are 64 bytes apart from 2048 and 32 apart from 1024, the first of the rooms being
// public.default; room A is thus at 2112 and its security record at 1056.
constexpr long kRoomA = 2048 + 64, kSecurityA = 1024 + 32;

// Each case starts from a fresh store.
class DiffLines : public StoreTest {};

TEST_F(DiffLines, OneLinePerSettingOrRangeThatDiffers) {
  struct Case {
    const char* name;
    std::vector<Edit> before, after;  // edits of a new file
    Lines lines;
  };
  // Numbers are stored low byte first, so {4, 0} at 512 is 4. The unused range 589 to 1023 has
  // 1023 - 589 + 1 = 435 bytes, of which 600 and 700 differ. In the last case both images grow to
  // 5000 bytes, so no length line appears, and 5000 - 4096 = 904 bytes are compared.
  const Case cases[] = {
      {"the same", {}, {}, {}},
      {"a setting", {}, {{528, {1}}, {kRoomA + 20, {13}}},
       {"switches.debug: No -> Yes", "colors.room_a.whisper: Lt Gray -> Lt Magenta"}},
      {"shown alike, stored otherwise", {{kRoomA + 3, {1}}}, {{kRoomA + 3, {5}}},
       {"public.room_a.allow_whisper: Yes -> Yes (stored 01 -> 05)"}},
      {"a path stored empty and as shown", {}, {{0, Str(".\\")}},
       {"paths.program: .\\ -> .\\ (stored \"\" -> .\\)"}},
      {"bytes behind a path's text", {}, {{0, Str(std::string(1, '\0') + "junk")}},
       {"paths.program: .\\ -> .\\ (other stored bytes differ)"}},
      {"values that need quotes", {}, {{kRoomA + 31, Slot("X ")}, {kSecurityA + 5, {2, 0, 0, 0}}},
       {"public.room_a.action_word_file: YAKOACT.SYS -> \"X \"", "security.room_a.required_attr: \"\" -> A"}},
      {"the node count", {}, {{512, {4, 0}}}, {"board.total_nodes: 0 -> 4"}},
      {"a long unused range", {}, {{600, {1}}, {700, {2}}}, {"unused.0589 (bytes 589-1023): 2 of 435 bytes differ"}},
      {"the length", {}, {{4999, {0}}}, {"length: 4096 -> 5000 bytes"}},
      {"bytes past 4095", {{4999, {0}}}, {{4999, {1}}, {4100, {1}}}, {"bytes past 4095: 2 of 904 differ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Qualified because the fixture has the same name and would be found first. Whole lists are
    // compared, so an extra line or another order fails too.
    EXPECT_EQ(yako::DiffLines(Edited(Lengthened({}), c.before), Edited(Lengthened({}), c.after)), c.lines);
  }
}

// --- Check ------------------------------------------------------------------------

// A board on drive C: with its directories in lower case, where the host
// writes them in upper case, and the action word file in the action word
// directory.
class CheckTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    fs::create_directories(drive / "chat" / "action");
    WriteBytes(drive / "chat" / "action" / "yakoact.sys", Str("words"));
  }
  // A file whose paths all name C:\CHAT\ (the action words C:\CHAT\ACTION\).
  Bytes Board(const std::vector<Edit>& edits) const {
    // The cases' edits go on last and so override these paths. Without edits the board gives no
    // findings, which ties each finding to its case's edits.
    Bytes file = Lengthened({});
    for (const char* key : {"paths.program", "paths.language", "paths.help", "paths.chat"})
      file = Edited(file, {{FindSetting(key)->offset, Slot("C:\\CHAT\\")}});
    file = Edited(file, {{FindSetting("paths.action_words")->offset, Slot("C:\\CHAT\\ACTION\\")}});
    return Edited(file, edits);
  }

  // Declared before the mapping, which reads its path: members are built in declaration order.
  TempDir drive;
  EnvSetting mapping{"DOSDRIVE_C", drive.path.string()};
};

TEST_F(CheckTest, FindsWhatTheDoorWouldStumbleOn) {
  struct Case {
    const char* name;
    std::vector<Edit> edits;
    Lines findings;
  };
  const long chat = FindSetting("paths.chat")->offset, help = FindSetting("paths.help")->offset;
  const long language = FindSetting("paths.language")->offset;
  // A zero in a room's first byte takes it off the Default Settings, and one in byte 28 turns its
  // action words off; only with the first and without the second is OTHER.SYS looked up. The Lite
  // club room is stored from 0, so 8 is shown as 9 and is out of range. In required_attr bit 1 is
  // A, so the value 1 sets a bit without a letter.
  const Case cases[] = {
      {"all in place", {}, {}},
      {"a directory that does not exist", {{chat, Slot("C:\\NOWHERE\\")}},
       {"paths.chat: the directory C:\\NOWHERE\\ does not exist"}},
      {"a drive that is not mapped", {{help, Slot("Q:\\CHAT\\")}},
       {"paths.help: Q:\\CHAT\\: drive Q: is not mapped: DOSDRIVE_Q is not set"}},
      {"a path without its backslash", {{language, Slot("C:\\CHAT")}},
       {"paths.language: the path C:\\CHAT does not end with a backslash"}},
      {"an action word file elsewhere", {{kRoomA, {0}}, {kRoomA + 31, Slot("OTHER.SYS")}},
       {"public.room_a.action_word_file: OTHER.SYS is not in the action word directory C:\\CHAT\\ACTION\\ "
        "(paths.action_words)"}},
      {"a room on the Default Settings keeps its own file unused", {{kRoomA + 31, Slot("OTHER.SYS")}}, {}},
      {"a room without action words", {{kRoomA, {0}}, {kRoomA + 28, {0}}, {kRoomA + 31, Slot("OTHER.SYS")}}, {}},
      {"action words on without a file", {{2048 + 31, {0}}},
       {"public.default.action_word_file: action words are on, but no file is named"}},
      {"YAKO Lite's room letter and number", {{524, {12}}, {525, {8}}},
       {"switches.lite_room_letter: holds 12, not one of A to J (or 0 to 9)",
        "switches.lite_club_room: holds 8 (shown as 9), not one of 1 to 8"}},
      {"a damaged colour and letter set", {{3072 + 64 * 2 + 16, {16}}, {kSecurityA + 5, {1, 0, 0, 0}}},
       {"club.room_2.window_1_color: holds 16, not one of Black, Blue, Green, Cyan, Red, Magenta, Brown, Lt Gray, Dk Gray, Lt Blue, Lt Green, Lt Cyan, Lt Red, Lt Magenta, Yellow, White (or 0 to 15)",
        "security.room_a.required_attr: holds 0x00000001, with bits that are no letter A to X"}},
      {"a level range upside down", {{kSecurityA + 1, {100, 0}}, {kSecurityA + 3, {50, 0}}},
       {"security.room_a.max_level: the maximum 50 is below the minimum 100 (security.room_a.min_level)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckFindings(Board(c.edits), 0), c.findings);
  }
}

TEST_F(CheckTest, RelativePathsAreLookedUpFromTheCurrentDirectory) {
  const fs::path here = fs::current_path();
  fs::current_path(drive.path);
  const Lines found = CheckFindings(Board({{FindSetting("paths.chat")->offset, Slot(".\\")},
                                           {FindSetting("paths.help")->offset, Slot("CHAT\\NONE\\")}}), 0);
  // The current directory belongs to the whole process, so it is put back before the temporary
  // drive goes away and other tests run.
  fs::current_path(here);
  EXPECT_EQ(found, Lines{"paths.help: the directory CHAT\\NONE\\ does not exist"});
}

}  // namespace
}  // namespace yako::test
