// Settings' values as text: what stored bytes show, what a given value
// stores (or what is wrong with it), which stored bytes no screen would
// leave, and the quoting and hex forms of a line.
#include <cstring>
#include <string>

#include "store/image.h"
#include "store/quoting.h"
#include "store/settings.h"
#include "store/values.h"
#include "tests/store/storefix.h"
#include "tests/support/freshstore.h"

namespace yako::test {
namespace {

// A new file, as the editor creates it, with `stored` at the setting's offset.
Bytes FileWith(const Setting& s, const Bytes& stored) {
  // Only the bytes a case lists are overwritten, and the rest of the setting keeps what the new
  // file holds there. A case with the bytes of "C:\X" and no zero therefore relies on the new file
  // for the zero after it.
  Bytes file = Lengthened({});
  // The copy is not bounds-checked, so `stored` must fit between the setting's offset and the end
  // of the file.
  std::copy(stored.begin(), stored.end(), file.begin() + s.offset);
  return file;
}

// Adds no terminating zero. A case that wants one in the stored bytes appends '\0' itself.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

const Setting& Key(const char* key) {
  // An unknown key fails the test through EXPECT, since ASSERT cannot be used in a function that
  // returns a value. The first setting then stands in, so the reference stays valid and the
  // remaining cases still run.
  const Setting* s = FindSetting(key);
  EXPECT_NE(s, nullptr) << key;
  return s ? *s : Settings().front();
}

// Each case starts from a fresh store.
class SettingValues : public StoreTest {};

TEST_F(SettingValues, StoredBytesShowAsTheScreensShowThem) {
  struct Case {
    const char* key;
    Bytes stored;
    const char* shown;
  };
  // Numbers are signed and low byte first: 2C 01 is 0x012C, shown as 300, and FF FF is -1. A
  // number outside the words is shown as a number, counted from 1 where the screen does so, which
  // is why a stored 8 in lite_club_room shows as 9. Attribute letters start at bit 1: 0x0E sets
  // bits 1 to 3, ABC. Exactly bits 1 to 24 give ALL, while all 32 bits spell out the letters, and
  // bit 0 alone shows nothing.
  const Case cases[] = {
      {"paths.program", {0}, ".\\"},
      {"paths.program", Text("C:\\CHAT\\"), "C:\\CHAT\\"},
      {"paths.chat", Bytes(46, 'A'), "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},  // cut at 45
      {"public.default.action_word_file", Bytes(13, 'N'), "NNNNNNNNNNNN"},           // cut at 12
      {"switches.yako_lite", {0}, "No"},
      {"switches.yako_lite", {5}, "Yes"},
      {"switches.icon_names", {0xFF}, "Custom"},
      {"public.room_a.review_method", {0}, "Room entrance"},
      {"switches.lite_room_letter", {9}, "J"},
      {"switches.lite_room_letter", {10}, "10"},
      {"switches.lite_room_letter", {0xFF}, "-1"},
      {"switches.lite_club_room", {0}, "1"},
      {"switches.lite_club_room", {8}, "9"},  // out of range: the number it would be shown as
      {"switches.sysop_available", {3}, "ALT-A and Scroll Lock"},
      {"club.room_1.room_type", {6}, "7: 6 users (3Hx2W)"},
      {"club.room_1.room_type", {7}, "8"},
      {"colors.room_a.border", {13}, "Lt Magenta"},
      {"colors.room_a.border", {0x80}, "-128"},
      {"security.default.max_level", {0x2C, 0x01}, "300"},
      {"security.default.max_level", {0xFF, 0xFF}, "-1"},
      {"security.default.required_attr", {0x0E, 0, 0, 0}, "ABC"},
      {"security.default.required_attr", {0xFE, 0xFF, 0xFF, 0x01}, "ALL"},
      {"security.default.required_attr", {0xFF, 0xFF, 0xFF, 0xFF}, "ABCDEFGHIJKLMNOPQRSTUVWX"},
      {"security.default.required_attr", {0x01, 0, 0, 0}, ""},
      {"unused.0514", {6, 0}, "06 00*8"},
      {"board.total_nodes", {6, 0}, "6"},
      {"board.total_nodes", {0xFE, 0xFF}, "-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.shown);
    EXPECT_EQ(ValueText(Key(c.key), FileWith(Key(c.key), c.stored)), c.shown);
  }
}

// PutValue returns an empty text when it stores the value and otherwise the message for the user.
// Each case checks that result and then the file, so a refused value must also leave the file as
// it was.
TEST_F(SettingValues, GivenValuesAreStoredByTheScreensRules) {
  struct Case {
    const char* key;
    const char* text;
    Bytes stored;       // the setting's bytes afterwards, from its first
    const char* error;  // or what is wrong
    Bytes before = {};  // the setting's bytes before, when not a new file's
  };
  // Words match in any letter case, and numbers are taken as the screen shows them: "7" for a room
  // type stores 6. Paths and file names are stored in capitals, and a path gains its backslash if
  // it lacks one, so 40 letters with or without it store the same bytes. Cases with an empty
  // `stored` expect no change from the bytes before, whether the value is refused or, like the
  // empty path, accepted.
  const Case cases[] = {
      {"switches.yako_lite", "yes", {1}, ""},
      {"switches.room_icons", "NO", {0}, ""},
      {"switches.yako_lite", "1", {1}, ""},
      {"switches.yako_lite", "2", {}, "2 is not one of No, Yes (or 0 to 1)"},
      {"switches.yako_lite", "maybe", {}, "maybe is not one of No, Yes (or 0 to 1)"},
      {"colors.room_c.whisper", "lt MAGENTA", {13}, ""},
      {"colors.room_c.whisper", "15", {15}, ""},
      {"colors.room_c.whisper", "16", {}, "16 is not one of Black, Blue, Green, Cyan, Red, Magenta, Brown, Lt Gray, Dk Gray, Lt Blue, Lt Green, Lt Cyan, Lt Red, Lt Magenta, Yellow, White (or 0 to 15)"},
      {"switches.lite_room_letter", "j", {9}, ""},
      {"switches.lite_room_letter", "0", {0}, ""},
      {"switches.lite_club_room", "8", {7}, ""},
      {"switches.lite_club_room", "0", {}, "0 is not one of 1 to 8"},
      {"club.room_2.room_type", "7", {6}, ""},
      {"club.room_2.room_type", "3: 2 USERS (1hx2w)", {2}, ""},
      {"switches.sysop_available", "alt-a or scroll lock", {2}, ""},
      {"public.room_a.review_method", "Room Entrance", {0}, ""},
      {"switches.icon_names", "custom", {1}, ""},
      {"paths.program", "c:\\chat", Text(std::string("C:\\CHAT\\") + '\0'), ""},
      {"paths.program", "d:\\x\\", Text(std::string("D:\\X\\") + '\0'), ""},
      {"paths.help", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", {}, "a path has at most 40 characters before its trailing backslash"},
      {"paths.help", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\\", Text(std::string(40, 'A') + "\\" + '\0'), ""},
      {"paths.help", "", {}, ""},
      {"paths.help", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", Text(std::string(40, 'A') + "\\" + '\0'), ""},
      {"public.private.action_word_file", "chatwords.text", {},
       "chatwords.text is no DOS file name: at most 8 letters, digits or !#$%&'()-@^_`{}~, a dot and 3 more"},
      {"public.private.action_word_file", "yakoact.sys", Text(std::string("YAKOACT.SYS") + '\0'), ""},
      {"public.room_a.action_word_file", "", Bytes(13, 0), ""},
      {"security.room_a.min_level", "+17", {17, 0}, ""},
      {"security.room_a.min_level", "0255", {255, 0}, ""},
      {"security.room_a.min_level", "256", {}, "256 is no access level: a number from 0 to 255"},
      {"security.room_a.min_level", "-1", {}, "-1 is no access level: a number from 0 to 255"},
      {"security.room_a.min_level", "5x", {}, "5x is no access level: a number from 0 to 255"},
      {"security.room_a.min_level", "+-5", {}, "+-5 is no access level: a number from 0 to 255"},
      {"security.room_a.min_level", "-0", {0, 0}, ""},
      {"colors.room_a.border", "0000015", {}, "0000015 is not one of Black, Blue, Green, Cyan, Red, Magenta, Brown, Lt Gray, Dk Gray, Lt Blue, Lt Green, Lt Cyan, Lt Red, Lt Magenta, Yellow, White (or 0 to 15)"},
      {"security.room_a.required_attr", "cab", {0x0E, 0, 0, 0}, ""},
      {"security.room_a.required_attr", "all", {0xFE, 0xFF, 0xFF, 0x01}, ""},
      {"security.room_a.required_attr", "AY", {}, "AY is no set of attribute letters: letters A to X, or ALL"},
      {"security.room_a.required_attr", "A B", {}, "A B is no set of attribute letters: letters A to X, or ALL"},
      {"unused.0514", "04 00", {4, 0}, ""},
      {"unused.0514", "00*10", {}, "10 bytes given for a range of 9"},
      {"board.total_nodes", "-7", {0xF9, 0xFF}, ""},
      {"board.total_nodes", "40000", {}, "40000 is no count: a number from -32768 to 32767"},
      // A value gives all its setting's bytes, whatever they held; the form
      // in braces gives the bytes themselves.
      {"switches.debug", "Yes", {1}, "", {5}},
      {"switches.debug", "{05}", {5}, ""},
      {"switches.debug", "{05 00}", {}, "{05 00} is not the setting's 1 byte in hex within braces"},
      {"paths.program", "c:\\x\\", Text(std::string("C:\\X\\") + '\0' + std::string(4, '\0')), "",
       Text(std::string("C:\\X\\") + '\0' + "junk")},
      {"paths.program", ".\\", {'.', '\\', 0}, "", {0, 'j'}},
      {"switches.lite_room_letter", "12", {}, "12 is not one of A to J (or 0 to 9)", {12}},
      {"public.room_b.action_word_file", "LOWER.TXT", Text(std::string("LOWER.TXT") + std::string(4, '\0')), "",
       Text(std::string("lower.txt") + '\0')},
      {"security.default.exclude_pref", "abcdefghijklmnopqrstuvwx", {0xFE, 0xFF, 0xFF, 0x01}, "",
       {0xFF, 0xFF, 0xFF, 0xFF}},
      {"paths.chat", "C:\\\x1b[2J", {}, "a value cannot hold a control byte (\\x1b)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    const Setting& s = Key(c.key);
    // Kept apart from `file`, which PutValue changes, because the expected result is built from
    // the same starting bytes.
    const Bytes before = FileWith(s, c.before);
    Bytes file = before;
    EXPECT_EQ(PutValue(s, c.text, file), c.error);
    // Starting from the earlier bytes makes the expectation cover the whole file: only the listed
    // bytes may differ, and a write that strays into a neighbouring setting fails the case.
    Bytes want = before;
    std::copy(c.stored.begin(), c.stored.end(), want.begin() + s.offset);
    EXPECT_EQ(FirstDifference(file, want), "");
  }
}

// StoredFault gives an empty text for bytes a screen could have left, and otherwise says what is
// wrong. When the number on screen differs from the stored one, the message names both.
TEST_F(SettingValues, StoredBytesNoScreenWouldLeaveAreFaults) {
  struct Case {
    const char* key;
    Bytes stored;
    const char* fault;
  };
  // The byte F9 is -7 as a signed number and, counted from 1, shows as -6. 0x0F is a fault where
  // 0x0E would be ABC, because bit 0 belongs to no letter. A text that fills its field leaves no
  // room for the zero: 46 bytes of path or 13 of file name. An unused range accepts the bytes
  // given here, since it has no rule to break.
  const Case cases[] = {
      {"switches.debug", {1}, ""},
      {"switches.debug", {5}, "holds 5 (shown as Yes), not one of No, Yes (or 0 to 1)"},
      {"switches.lite_club_room", {8}, "holds 8 (shown as 9), not one of 1 to 8"},
      {"switches.lite_room_letter", {12}, "holds 12, not one of A to J (or 0 to 9)"},
      {"colors.room_a.border", {16}, "holds 16, not one of Black, Blue, Green, Cyan, Red, Magenta, Brown, Lt Gray, Dk Gray, Lt Blue, Lt Green, Lt Cyan, Lt Red, Lt Magenta, Yellow, White (or 0 to 15)"},
      {"club.room_4.room_type", {0xF9}, "holds -7 (shown as -6), not one of 1 to 7"},
      {"security.room_b.min_level", {0x2C, 0x01}, "holds 300, not one of 0 to 255"},
      {"security.room_b.min_level", {0xFF, 0}, ""},
      {"security.room_b.required_pref", {0x0F, 0, 0, 0}, "holds 0x0000000F, with bits that are no letter A to X"},
      {"paths.chat", Bytes(46, 'P'), "the path has no terminating zero in its 46 bytes"},
      {"paths.chat", Text("C:\\X"), "the path C:\\X does not end with a backslash"},
      {"paths.chat", {0}, ""},
      {"public.room_a.action_word_file", Bytes(13, 'F'), "the file name is longer than 12 characters"},
      {"unused.0230", Bytes(282, 0xEE), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(StoredFault(Key(c.key), FileWith(Key(c.key), c.stored)), c.fault);
  }
}

// What the lengthening of a missing or short file writes is a value the
// table of settings knows for every setting a screen shows: one of its
// words, within its range, a path or name the screens would leave.
TEST_F(SettingValues, TheLengtheningsDefaultsAreValuesOfTheTable) {
  // The neighbouring lengths 639 and 640, and 2047 and 2048, test both sides of a cut: a setting
  // at offset 639 is checked after 639 bytes and passed over after 640.
  for (const long length : {0L, 100L, 639L, 640L, 2047L, 2048L, 4095L}) {
    const Bytes lengthened = LengthenedFile(Bytes(static_cast<size_t>(length), 0));
    // A wrong size ends the test here, because the checks below read each setting at its offset in
    // these bytes.
    ASSERT_EQ(lengthened.size(), static_cast<size_t>(kCfgFileSize));
    int checked = 0;
    for (const Setting& s : Settings()) {
      // Settings that begin within the original bytes are passed over, even if they run past its
      // end: those bytes are this test's zeros and not defaults written by the lengthening.
      if (s.kind == Kind::kUnused || s.menu == 0 || s.offset < length) continue;
      SCOPED_TRACE(std::string(s.key) + " after a file of " + std::to_string(length) + " bytes");
      EXPECT_EQ(StoredFault(s, lengthened), "");
      // A default has to read as an ordinary value, so text that GivenExactly recognises is a
      // failure.
      const std::string value = ExactValueText(s, lengthened);
      EXPECT_FALSE(GivenExactly(value)) << value;
      // A setting with words must show one of them. A bare number, as shown for a value outside
      // the list, is not enough.
      if (s.words) {
        bool known = false;
        for (int k = 0; k < s.words->count; ++k) known = known || value == s.words->word[k];
        EXPECT_TRUE(known) << value;
      }
      ++checked;
    }
    // Guards against a loop that skips nearly everything and so passes without testing. Only the
    // empty file is counted, since longer ones leave fewer settings to check.
    if (length == 0) {
      EXPECT_GT(checked, 500) << "every setting of a new file";
    }
  }
}

TEST_F(SettingValues, QuotingKeepsEveryByteOfAValue) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {" lead", "\" lead\""},
      {"trail ", "\"trail \""},
      {"in\"side", "in\"side"},
      {"\"first", "\"\\\"first\""},
      {"C:\\X\\", "C:\\X\\"},
      {std::string("\x01\xB0 \\", 4), "\"\\x01\\xb0 \\\\\""},
  };
  // Each pair is checked in both directions, so the written form and its reading cannot drift
  // apart.
  for (const auto& [value, quoted] : cases) {
    EXPECT_EQ(Quoted(value), quoted);
    std::string back;
    EXPECT_TRUE(Unquoted(quoted, back)) << quoted;
    EXPECT_EQ(back, value);
  }
  std::string ignored;
  // In order: no closing quote, an unknown escape, a bare quote inside, one hex digit where two
  // are needed, a closing quote that is itself escaped, and a single quote that cannot both open
  // and close.
  for (const char* bad : {"\"open", "\"a\\qb\"", "\"a\"b\"", "\"\\x4\"", "\"\\\"", "\""})
    EXPECT_FALSE(Unquoted(bad, ignored)) << bad;
}

TEST_F(SettingValues, HexRunsAndPairs) {
  // Three equal bytes are written out and four become a run, so 00 00 00 stays as it is while a
  // fourth zero makes it 00*4.
  const std::pair<Bytes, std::string> cases[] = {
      {{0, 0, 0}, "00 00 00"},
      {{0, 0, 0, 0}, "00*4"},
      {{1, 2, 2, 2, 2, 0xAB}, "01 02*4 ab"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(HexText(bytes.data(), bytes.size()), text);
    Bytes back;
    EXPECT_TRUE(HexBytes(text, back)) << text;
    EXPECT_EQ(back, bytes);
  }
  Bytes got;
  // Reading is looser than writing: either letter case, pairs with or without spaces between them,
  // and runs shorter than four.
  EXPECT_TRUE(HexBytes("0a0B  ff*2", got));
  EXPECT_EQ(got, (Bytes{0x0A, 0x0B, 0xFF, 0xFF}));
  // Refused are text without bytes, half a pair, characters that are not hex, and a run whose
  // count is zero, missing, not a number or far too large.
  for (const char* bad : {"", "   ", "0", "0g", "00*0", "00*", "00*x", "00 -1", "00*99999999"})
    EXPECT_FALSE(HexBytes(bad, got)) << bad;
}

}  // namespace
}  // namespace yako::test
