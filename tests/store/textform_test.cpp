// "YAKO.CFG" as text: the round trip of every kind of file the editor
// accepts, and importing texts (partial, in other case, with numbers, with
// every kind of error) onto file bytes.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "store/hostcfg.h"
#include "store/image.h"
#include "store/settings.h"
#include "store/textform.h"
#include "store/values.h"
#include "tests/store/storefix.h"
#include "tests/support/freshstore.h"

namespace yako::test {
namespace {

namespace fs = std::filesystem;

// What the editor's -U leaves in a new file on a board whose highest node is 4.
Bytes DemoBoardFile() {
  // The image and config outlive a single call, so the image is reset on both sides of this work,
  // and config is cleared before maxnode is set. Otherwise the bytes would depend on what ran
  // earlier.
  ResetImage();
  std::memset(&config, 0, sizeof config);
  // Must be set before GetImage. Lengthened leaves a node count of 0 at bytes 512 and 513, and a 0
  // there is filled from the highest node while the file is read.
  config.maxnode = 4;
  Bytes file = Lengthened({});
  // The trip through the image and back gives the bytes as the editor itself writes them, rather
  // than the bare result of the lengthening.
  GetImage(file);
  PutImage(file);
  ResetImage();
  return file;
}

// A file in which every setting holds a value its screen does not offer.
Bytes OutOfRangeFile() {
  // Walks the table of settings and overwrites each one at its own offset by kind, so a setting
  // added to the table is covered without a change here unless it brings a new kind. The
  // multi-byte writes rely on the field widths: 46 bytes for a path, 13 for a file name, 4 for
  // letters, 2 for a level or a count, low byte first.
  Bytes file = Lengthened({});
  for (const Setting& s : Settings()) {
    uint8_t* at = file.data() + s.offset;
    switch (s.kind) {
      case Kind::kPath: std::memset(at, 'z', 46); break;             // no terminator, lower case
      case Kind::kFileName: std::memset(at, 0x01, 13); break;        // control bytes, too long
      case Kind::kYesNo: case Kind::kTwoWords: at[0] = 5; break;
      case Kind::kStep: case Kind::kColor: at[0] = 0x80; break;      // -128
      case Kind::kLevel: at[0] = 0x2C, at[1] = 0x01; break;          // 300
      case Kind::kLetters: std::memset(at, 0xFF, 4); break;          // bits beyond X
      case Kind::kCount: at[0] = 0x00, at[1] = 0x80; break;          // -32768
      case Kind::kUnused: break;
    }
  }
  return file;
}

// Every file in the fuzz corpus with a name for failure messages. The directory's order is
// unspecified, so callers must not rely on it, and a missing directory throws instead of giving an
// empty list.
std::vector<std::pair<std::string, Bytes>> CorpusFiles() {
  std::vector<std::pair<std::string, Bytes>> files;
  for (const auto& e : fs::directory_iterator(fs::path(YAKO_SOURCE_DIR) / "tests/fuzz/corpus/cfgfile"))
    files.emplace_back("corpus " + e.path().filename().string(), ReadBytes(e.path()));
  return files;
}

// Imports a text onto a copy of the file, so the caller's bytes stay as they were for comparison.
// Reading and applying append to the same error list, which is why reading errors stand before
// applying errors in the expected lists. The list is not cleared here; a caller that reuses it
// must do so.
Bytes Applied(const std::string& text, Bytes file, std::vector<std::string>& errors) {
  const std::vector<Assignment> list = ReadTextForm(text, "t.ini", errors);
  ApplyAssignments(list, file, errors);
  return file;
}

// Each case starts from a fresh store.
class TextRoundTrip : public StoreTest {};
class TextImport : public StoreTest {};

// Export, then import of that text onto any file (the same, a new one,
// another board's) gives the same bytes back, sound or damaged.
TEST_F(TextRoundTrip, EveryFileComesBackByteForByteOntoAnyFile) {
  Bytes forty = DemoBoardFile();  // a path of 40 characters and the backslash the editor adds
  StoreDirectory(reinterpret_cast<char*>(forty.data() + FindSetting("paths.chat")->offset),
                 "C:\\XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
  Bytes leftover = DemoBoardFile();  // a shorter path typed over a longer one
  {
    static const char kLeft[] = "C:\\X\\\0LONGER\\";
    std::memcpy(leftover.data() + FindSetting("paths.help")->offset, kLeft, sizeof kLeft);
  }
  Bytes upside = DemoBoardFile();
  upside[1024 + 32 + 1] = 200;  // security.room_a: minimum 200, maximum 100
  upside[1024 + 32 + 3] = 100;
  Bytes nodes = DemoBoardFile();
  // Little-endian 0xFFF6, which is 65526 unsigned and 65526 - 65536 = -10 as a signed 16-bit
  // number.
  nodes[512] = 0xF6;  // -10 nodes
  nodes[513] = 0xFF;
  // 1048576 bytes is the greatest length the text form accepts, so this case sits exactly on the
  // upper limit.
  Bytes megabyte = Pattern(1 << 20);
  const std::pair<std::string, Bytes> cases[] = {
      {"demo board", DemoBoardFile()},
      {"new file", Lengthened({})},
      {"old short file", Pattern(700)},
      {"every value out of range", OutOfRangeFile()},
      {"longer than 4096", Pattern(5000)},
      {"longer, with zeros", Bytes(6000, 0)},
      {"a 40-character path", forty},
      {"bytes left behind a path's end", leftover},
      {"a level range upside down", upside},
      {"a node count below 0", nodes},
      {"1 MiB", megabyte},
  };
  std::vector<std::pair<std::string, Bytes>> all(std::begin(cases), std::end(cases));
  for (auto& [name, bytes] : CorpusFiles()) all.emplace_back(name, bytes);
  // A target that differs from most images in every area: 404 bytes too long, an unused byte set,
  // and all 20 switch bytes from 523 to 542 flipped in their lowest bit. An import that skipped
  // the length, the unused bytes or a setting at its default would leave a trace of it here.
  Bytes other = DemoBoardFile();
  other.resize(4500, 0x55);
  other[600] = 0x77;
  for (int i = 0; i < 20; ++i) other[523 + i] ^= 1;
  for (const auto& [name, file] : all) {
    SCOPED_TRACE(name);
    // The export works on lengthened bytes, so the result is compared with these and not with the
    // raw file. For the 700-byte pattern, bytes 0 to 699 are kept, 700 to 1023 become zero and the
    // tables get their defaults; a file of 4096 bytes or more comes through as it is.
    const Bytes image = Lengthened(file);
    const std::string text = ExportText(image, {"a note"});
    // Finding the text at position 0 means it starts with it. The form's number has to be on the
    // first line, since the import refuses a text whose number it does not read.
    EXPECT_EQ(text.rfind("; YAKO.CFG text form 1\n; a note\n", 0), 0u);
    for (const Bytes& onto : {image, LengthenedFile({}), other}) {
      std::vector<std::string> errors;
      // Applied fills errors during this check, so the check of errors has to come after it.
      EXPECT_EQ(FirstDifference(Applied(text, onto, errors), image), "");
      EXPECT_EQ(errors, std::vector<std::string>{});
    }
  }
}

TEST_F(TextRoundTrip, EachSettingIsOneKeyLineUnderItsScreenAndLine) {
  const std::string text = ExportText(DemoBoardFile(), {});
  // Most of these begin and end with a newline so that whole lines are matched, together with the
  // comment line above the key. Room type shows the stored number plus one: club room 3 holds 2 by
  // default and prints as 3. The unused run 589-1023 is 1024 - 589 = 435 bytes.
  const char* lines[] = {
      "\n[paths]\n; A File Pathnames Setup, line A: YAKO.EXE & .OVL File Path\nprogram = .\\\n",
      "\n[public.room_c]\n",
      "; C Public/Private Prefs, Public Room \"C\", line K: Allow whispering?\nallow_whisper = Yes\n",
      "; C Public/Private Prefs, Public Room \"C\", line M, then line E: Whisper text color\nwhisper = Lt Gray\n",
      "; D Club YAKO Preferences, Club YAKO Room \"3\", line B: Room Type\nroom_type = 3: 2 users (1Hx2W)\n",
      "; E Security Attributes, Page Sysop, line E: Require Security Attrib\nrequired_attr = \"\"\n",
      "\n[unused]\n",
      "\n[board]\n; The count of nodes the chat is configured for; no screen shows it\n"
      "; 0: the editor sets it from CONFIG.SL2's highest node when it reads the file\ntotal_nodes = ",
      "; bytes 589-1023: before the access records\n0589 = 00*435\n",
  };
  for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_NE(text.find("\nlength = 4096\n"), std::string::npos);

  // Bytes past 4095 are written 16 to a line with equal neighbours joined: 4 + 1 + 11 = 16 on the
  // first line. With 4200 bytes the last line starts at 4096 + 6 * 16 = 4192 and holds the
  // remaining 8.
  Bytes longer = DemoBoardFile();
  longer.resize(4200, 0x33);
  longer[4100] = 1;
  const std::string tail = ExportText(longer, {});
  EXPECT_NE(tail.find("\nlength = 4200\n4096 = 33*4 01 33*11\n4112 = 33*16\n"), std::string::npos) << tail;
  EXPECT_NE(tail.find("\n4192 = 33*8\n"), std::string::npos);
}

// --- Import -------------------------------------------------------------------------

struct Edit {
  long offset;
  Bytes bytes;
};

// Overwrites bytes in place and never lengthens the file, so each edit must lie wholly inside it.
// Edits are made in order; where two overlap, the later one wins.
Bytes Edited(Bytes file, const std::vector<Edit>& edits) {
  for (const Edit& e : edits) std::copy(e.bytes.begin(), e.bytes.end(), file.begin() + e.offset);
  return file;
}

// Adds no terminator. Callers append '\0' to a std::string themselves, because a NUL inside a
// literal would end the string when it is built from a char pointer.
Bytes Str(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Public records are 64 bytes from 2048, and room A is record 1, not 0. Room C starts at 2048 +
// 192 = 2240, so its whisper color at +20 is byte 2260.
constexpr long kRoomA = 2048 + 64, kRoomC = 2048 + 3 * 64, kPrivate = 2048 + 11 * 64;
// Security records are 32 bytes from 1024 and club records 64 bytes from 3072; here too the first
// room is record 1.
constexpr long kSecurityA = 1024 + 32, kClub1 = 3072 + 64;

TEST_F(TextImport, TextsChangeOnlyWhatTheyName) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Edit> start;   // edits of a new file before the import
    std::vector<Edit> result;  // edits of the starting bytes the import makes
  };
  // Attribute letters start at bit 1, so "cab" is 2 + 4 + 8 = 0x0E, and ALL sets bits 1 to 24,
  // stored as FE FF FF 01. Room types count from 1 in a text and from 0 in the file, so 7 is
  // stored as 6. A level range is judged by the values left at the end: 90 to 50 in the file is
  // mended by a text giving 90 and 100. Braces skip that check, so {32 00}, which is 50, is stored
  // below a minimum of 90.
  const Case cases[] = {
      {"a partial file", "[switches]\ndebug = Yes\n", {}, {{528, {1}}}},
      {"words in other case",
       "[colors.room_c]\nwhisper = lt MAGENTA\n[switches]\nYAKO_LITE = yes\n",
       {},
       {{kRoomC + 20, {13}}, {523, {1}}}},
      {"numbers for words",
       "[public.room_a]\nallow_whisper = 0\n[switches]\nlite_room_letter = 9\nlite_club_room = 8\n"
       "sysop_available = 3\n[club.room_1]\nroom_type = 7\n",
       {},
       {{kRoomA + 3, {0}}, {524, {9}}, {525, {7}}, {532, {3}}, {kClub1 + 26, {6}}}},
      {"full keys outside a section, a shorter section", "public.room_c.review_method = room entrance\n[public]\nroom_a.tearbar = no\n",
       {},
       {{kRoomC + 15, {0}}, {kRoomA + 30, {0}}}},
      {"paths upper-cased with one backslash, empty ones as .\\",
       "[paths]\nprogram = c:\\chat\nchat =\nhelp = \"\"\n",
       {},
       {{0, Str(std::string("C:\\CHAT\\") + '\0')}}},
      {"file names upper-cased", "[public.private]\naction_word_file = chat_wd.t~t\n", {},
       {{kPrivate + 31, Str(std::string("CHAT_WD.T~T") + '\0')}}},
      {"letters in any order and case, ALL",
       "[security.room_a]\nrequired_attr = cab\nexclude_attr = all\nrequired_pref = \"\"\n",
       {{kSecurityA + 13, {2, 0, 0, 0}}},
       {{kSecurityA + 5, {0x0E, 0, 0, 0}}, {kSecurityA + 9, {0xFE, 0xFF, 0xFF, 0x01}}, {kSecurityA + 13, {0, 0, 0, 0}}}},
      {"a level range put right by the text's last level",
       "[security.room_a]\nmin_level = 90\nmax_level = 100\n",
       {{kSecurityA + 1, {90, 0}}, {kSecurityA + 3, {50, 0}}},
       {{kSecurityA + 3, {100, 0}}}},
      {"stored bytes in braces, exactly, an upside-down range among them",
       "[security.room_a]\nmin_level = 90\nmax_level = {32 00}\n[switches]\ndebug = {05}\n",
       {},
       {{kSecurityA + 1, {90, 0}}, {kSecurityA + 3, {50, 0}}, {528, {5}}}},
      {"a path of 40 characters and its backslash",
       "[paths]\nchat = C:\\XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\\\n",
       {},
       {{184, Str(std::string("C:\\XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\\") + '\0')}}},
      {"quoted values", "[paths]\nchat = \" x\\x41\\\\\"\n", {}, {{184, Str(std::string(" XA\\") + '\0')}}},
      {"unused lines put back exactly the bytes they give, the node count its number",
       "[unused]\n0589 = 01 02*3\n0600 = ff\n[board]\ntotal_nodes = -2\n",
       {},
       {{512, {0xFE, 0xFF}}, {589, {1, 2, 2, 2}}, {600, {0xFF}}}},
      {"a UTF-8 byte order mark first", "\xEF\xBB\xBF[switches]\ndebug = Yes\n", {}, {{528, {1}}}},
      {"comments, blank lines and CR LF", "; YAKO.CFG text form 1\r\n\r\n[switches]\r\n# a comment\r\n  debug = 1  \r\n",
       {},
       {{528, {1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes start = Edited(Lengthened({}), c.start);
    std::vector<std::string> errors;
    // The expected bytes are the start with the listed edits on top, so any byte changed beyond
    // them fails the case.
    EXPECT_EQ(FirstDifference(Applied(c.text, start, errors), Edited(start, c.result)), "");
    EXPECT_EQ(errors, std::vector<std::string>{});
  }
}

TEST_F(TextImport, EveryErrorIsReportedAtOnceAndNothingChanges) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"every kind of error",
       "; YAKO.CFG text form 1\n"
       "[switches]\n"
       "debug = maybe\n"
       "[nowhere]\n"
       "key = 1\n"
       "[public.room_a]\n"
       "allow_whisper = yes\n"
       "allow_whisper = no\n"
       "just words\n"
       "= 5\n"
       "nokey = 1\n"
       "[unused]\n"
       "0520 = 00*4\n"
       "0589 = 06 00\n"
       "0590 = 00\n"
       "0230 = zz\n"
       "[security.default]\n"
       "min_level = 300\n"
       "required_attr = AY\n"
       "[public.room_b]\n"
       "action_word_file = \"open\n"
       "[colors.room_c]\n"
       "border = Pink\n",
       {"t.ini:4: unknown section [nowhere]",
        "t.ini:9: not a [section] line nor a \"key = value\" line",
        "t.ini:10: no key before \"=\"",
        "t.ini:3: switches.debug: maybe is not one of No, Yes (or 0 to 1)",
        "t.ini:8: public.room_a.allow_whisper is given twice (first at t.ini:7)",
        "t.ini:11: unknown key public.room_a.nokey",
        "t.ini:13: bytes 520-523 do not lie in one unused range",
        "t.ini:15: bytes 590-590 are given twice (also at t.ini:14)",
        "t.ini:16: \"zz\" is no run of hex bytes (\"00 1f\", \"00*20\")",
        "t.ini:18: security.default.min_level: 300 is no access level: a number from 0 to 255",
        "t.ini:19: security.default.required_attr: AY is no set of attribute letters: letters A to X, or ALL",
        "t.ini:21: public.room_b.action_word_file: a quoted value ends with \" and escapes only \\\", \\\\ and "
        "\\xNN",
        "t.ini:23: colors.room_c.border: Pink is not one of Black, Blue, Green, Cyan, Red, Magenta, Brown, Lt Gray, Dk Gray, Lt Blue, Lt Green, Lt Cyan, Lt Red, Lt Magenta, Yellow, White (or 0 to 15)"}},
      {"a newer text form", "; YAKO.CFG text form 2\n[switches]\ndebug = Yes\n",
       {"t.ini:1: this is text form 2; this yakocfg reads text form 1"}},
      {"a section without its bracket", "[switches\ndebug = Yes\n", {"t.ini:1: a section line is \"[name]\""}},
      {"keys of the unused section",
       "[unused]\nlength = 12\nabc = 00\n0230 = 00*283\n0512 = 00\n",
       {"t.ini:2: the length is a number of bytes from 4096 to 1048576",
        "t.ini:3: unknown key unused.abc (an unused line's key is the offset of its first byte)",
        "t.ini:4: bytes 230-512 do not lie in one unused range",
        "t.ini:5: bytes 512-512 are given twice (also at t.ini:4)"}},
      {"control bytes in a text", "[paths]\nhelp = \"C:\\x00\"\nchat = \"C:\\x1b[2J\"\nprogram = \"\\x7f\"\n",
       {"t.ini:2: paths.help: a value cannot hold a control byte (\\x00)",
        "t.ini:3: paths.chat: a value cannot hold a control byte (\\x1b)",
        "t.ini:4: paths.program: a value cannot hold a control byte (\\x7f)"}},
      {"what the screens would change silently",
       "[paths]\nchat = C:\\XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\n"
       "[public.room_a]\naction_word_file = abcdefghijklmnop.sys\n[public.room_b]\naction_word_file = my file.sys\n"
       "[public.room_c]\naction_word_file = C:\\X\\A.SYS\n[security.room_a]\nmin_level = 200\nmax_level = 100\n",
       {"t.ini:2: paths.chat: a path has at most 40 characters before its trailing backslash",
        "t.ini:4: public.room_a.action_word_file: abcdefghijklmnop.sys is no DOS file name: at most 8 letters, "
        "digits or !#$%&'()-@^_`{}~, a dot and 3 more",
        "t.ini:6: public.room_b.action_word_file: my file.sys is no DOS file name: at most 8 letters, digits or "
        "!#$%&'()-@^_`{}~, a dot and 3 more",
        "t.ini:8: public.room_c.action_word_file: C:\\X\\A.SYS is no DOS file name: at most 8 letters, digits or "
        "!#$%&'()-@^_`{}~, a dot and 3 more",
        "t.ini:11: security.room_a.min_level 200 is above security.room_a.max_level 100"}},
      {"stored bytes of the wrong length", "[switches]\ndebug = {05 00}\n",
       {"t.ini:2: switches.debug: {05 00} is not the setting's 1 byte in hex within braces"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes start = Lengthened({});
    std::vector<std::string> errors;
    // Several of these texts also hold valid lines, such as the first allow_whisper. One error
    // anywhere must keep those from being stored too.
    EXPECT_EQ(FirstDifference(Applied(c.text, start, errors), start), "");
    EXPECT_EQ(errors, c.errors);
  }
}

// Every section the export writes, and each dotted beginning of one, is a
// section in any case, to --reset and --get as to a text; names that only
// look like one are not.
TEST_F(TextImport, EverySectionOfTheExportIsKnownInAnyCase) {
  const std::string text = ExportText(Lengthened({}), {});
  std::vector<std::string> sections;
  // A match is the newline before the bracket, so the name starts 2 further on; for "\n[paths]"
  // the closing bracket is at 7 and the length is 7 - 2 = 5. No section is missed at the very
  // start, because the text opens with a comment line.
  for (size_t at = text.find("\n["); at != std::string::npos; at = text.find("\n[", at + 1))
    sections.push_back(text.substr(at + 2, text.find(']', at) - at - 2));
  // Without this, a search that found nothing would let the loops below pass without checking a
  // name.
  ASSERT_GT(sections.size(), 50u);
  std::string upper_text;
  for (const std::string& section : sections) {
    std::string upper = section;
    // toupper is undefined for a negative char, hence the cast.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    upper_text += "[" + upper + "]\n";
    EXPECT_TRUE(IsSection(section)) << section;
    EXPECT_TRUE(IsSection(upper)) << upper;
    // Cuts the name at each dot, so "public.room_c" also checks "public".
    for (size_t dot = section.find('.'); dot != std::string::npos; dot = section.find('.', dot + 1))
      EXPECT_TRUE(IsSection(section.substr(0, dot))) << section.substr(0, dot);
  }
  std::vector<std::string> errors;
  // The text has headings and no keys, so it must give no assignments, while any heading the
  // reader did not know would show as an error.
  EXPECT_TRUE(ReadTextForm(upper_text, "t.ini", errors).empty());
  EXPECT_EQ(errors, std::vector<std::string>{});
  // These include a name cut off in mid-word, a room letter that does not exist, misplaced dots,
  // and full keys, which name a setting and not a section.
  for (const char* name : {"", "nowhere", "publi", "public.room", "public.room_k", "public.room_a.allow_whisper",
                           "unused.0230", "public.", ".public", "public..room_a", "paths.chat"}) {
    EXPECT_FALSE(IsSection(name)) << name;
    errors.clear();
    std::string text = "[";
    text.append(name).append("]\nkey = 1\n");
    ReadTextForm(text, "t.ini", errors);
    // Exactly one error: the heading is reported, and the key below it is passed over instead of
    // being reported as unknown as well.
    EXPECT_EQ(errors.size(), 1u) << name;
  }
}

// A text's keys are taken in any order, and a key given again after others
// is found given twice.
TEST_F(TextImport, KeysInAnyOrderAreTakenAndARepeatIsFound) {
  const Bytes file = OutOfRangeFile();
  std::vector<std::string> errors;
  std::vector<Assignment> list = ReadTextForm(ExportText(file, {}), "export", errors);
  ASSERT_EQ(errors, std::vector<std::string>{});
  // Reversing puts each maximum level before its minimum and the length after the bytes that
  // depend on it, so applying cannot lean on the export's order.
  std::reverse(list.begin(), list.end());
  Bytes got = Lengthened({});
  ApplyAssignments(list, got, errors);
  EXPECT_EQ(errors, std::vector<std::string>{});
  EXPECT_EQ(FirstDifference(got, file), "");

  // The middle entry is repeated at the end, with about half the list in between, so comparing
  // only neighbouring entries would not find it. The copy keeps its place of origin, which is why
  // the message names the same place twice.
  const Assignment again = list[list.size() / 2];
  list.push_back(again);
  got = Lengthened({});
  ApplyAssignments(list, got, errors);
  EXPECT_EQ(errors, std::vector<std::string>{WhereText(again.where) + ": " + again.key + " is given twice (first at " +
                                             WhereText(again.where) + ")"});
  EXPECT_EQ(FirstDifference(got, Lengthened({})), "");
}

TEST_F(TextImport, SetArgumentsFollowTheSameRules) {
  std::vector<std::string> errors;
  // Spaces around key and value are dropped and the key's case is ignored. "nothing" is reported
  // and left out, so the list holds three entries: debug=Yes, whisper and debug=No.
  const std::vector<Assignment> list =
      ReadSetArguments({"switches.debug=Yes", " COLORS.room_c.whisper = 13 ", "nothing", "switches.debug=No"}, errors);
  EXPECT_EQ(errors, std::vector<std::string>{"--set nothing: not KEY=VALUE"});
  const Bytes start = Lengthened({});
  Bytes file = start;
  // Cleared so that the next comparison sees only what ApplyAssignments reports.
  errors.clear();
  ApplyAssignments(list, file, errors);
  EXPECT_EQ(errors, std::vector<std::string>{"--set switches.debug=No: switches.debug is given twice (first at "
                                             "--set switches.debug=Yes)"});
  // The valid whisper color is held back as well, since the repeated key refuses the whole list.
  EXPECT_EQ(FirstDifference(file, start), "");

  file = start;
  errors.clear();
  // The same list without the repeat goes through: byte 528 becomes 1 and byte 2260 becomes 13.
  ApplyAssignments({list[0], list[1]}, file, errors);
  EXPECT_EQ(FirstDifference(file, Edited(start, {{528, {1}}, {kRoomC + 20, {13}}})), "");
}

// A text gives the length and the bytes past 4095 when it names them.
TEST_F(TextImport, ATextGivesTheLengthAndTheBytesPast4095) {
  std::vector<std::string> errors;
  Bytes got = Applied("[unused]\nlength = 5000\n4096 = ff*4\n", Lengthened({}), errors);
  Bytes want = Lengthened({});
  // The 904 added bytes are zero except the four the text names, 4096 to 4099.
  want.resize(5000, 0);
  std::fill_n(want.begin() + 4096, 4, 0xFF);
  EXPECT_EQ(FirstDifference(got, want), "");
  EXPECT_EQ(errors, std::vector<std::string>{});

  got = Applied("[switches]\n", Pattern(5000), errors);  // a text without a length keeps the file's
  EXPECT_EQ(got.size(), 5000u);
  errors.clear();
  // The text gives no length, so the file's own 4096 is the limit and the bytes at 4999 and 5000
  // do not lengthen it.
  Applied("[unused]\n4999 = 00 00\n", Lengthened({}), errors);
  EXPECT_EQ(errors, std::vector<std::string>{"t.ini:2: these bytes lie past the length, 4096"});
}

}  // namespace
}  // namespace yako::test
