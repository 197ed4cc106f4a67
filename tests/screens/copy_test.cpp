// F5 and F6 on the three record screens driven by scripted keys: which bytes
// land in which record, F2 beside them, the copy kept apart for each screen
// and through leaving it, and the cells after F6.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/console.h"
#include "screens/screens.h"
#include "store/image.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Record r of a table as the file holds it.
template <auto* table>
Bytes GetRecord(int r) {
  using Record = std::remove_pointer_t<decltype(table)>;
  Bytes out(std::is_same_v<Record, accesslevels> ? kAccessRecordSize : kPrefsRecordSize);
  encode(table[r], out.data());
  return out;
}

template <auto* table>
void PutRecord(int r, const Bytes& in) {
  decode(in.data(), table[r]);
}

// One record screen as these tests drive it.
struct RecordScreen {
  const char* name;
  int (*run)();
  int records;                       // the records its chooser steps through
  int tableSize;                     // records of its table
  Bytes (*get)(int r);
  void (*put)(int r, const Bytes& in);
  int keptByte;                      // a byte F6 leaves to the target (-1: none)
  int cutByte;                       // a byte drawing the record zeroes (-1: none)
  int useDefaultLine;                // the line of the use-default switch
  int firstHiddenLine, lastLine;     // the lines it hides
  int valueColumn;
};

// The file name's last byte and the room type, by their places in the record.
const RecordScreen kPublic = {"public", DoPublicPrefs, 12, 16, GetRecord<publicroomprefs>,
                              PutRecord<publicroomprefs>, -1, 43, 4, 5, 15, 37};
const RecordScreen kClub = {"club", DoClubYAKOPrefs, 9, 16, GetRecord<yakoroomprefs>,
                            PutRecord<yakoroomprefs>, 26, -1, 5, 6, 16, 36};
const RecordScreen kSecurity = {"security", DoSecurity, 23, 32, GetRecord<access>,
                                PutRecord<access>, -1, -1, 4, 5, 10, 38};
constexpr int kUseDefaultByte = 0;

using Table = std::vector<Bytes>;

// Every byte tells record and position apart; use-default is set on the
// Default Settings and on records 1, 4, 7, ... and clear on the others.
Table Seeded(const RecordScreen& s) {
  Table t(s.tableSize, Bytes(s.get(0).size()));
  for (int r = 0; r < s.tableSize; ++r) {
    Bytes& b = t[r];
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(r * 37 + i * 11 + 5);
    b[kUseDefaultByte] = r == 0 || r % 3 == 1;
    if (s.cutByte >= 0) b[s.cutByte] = 0;
  }
  return t;
}

void Install(const RecordScreen& s, const Table& t) {
  for (int r = 0; r < s.tableSize; ++r) s.put(r, t[r]);
}

void ExpectTable(const RecordScreen& s, const Table& want, const std::string& what) {
  for (int r = 0; r < s.tableSize; ++r) {
    const Bytes got = s.get(r);
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_EQ(got[i], want[r][i]) << what << ": record " << r << " byte " << i;
  }
}

// The table after F6 put record `source` of `start` into record `target`:
// every byte but the one the screen leaves to the target.
Table Pasted(const RecordScreen& s, const Table& start, int source, int target) {
  Table t = start;
  t[target] = start[source];
  if (s.keptByte >= 0) t[target][s.keptByte] = start[target][s.keptByte];
  return t;
}

// Steps of Right (on the chooser row) from record `from` to record `to`.
Steps Walk(int from, int to, int records) {
  return Steps((to - from + records) % records, "Right");
}

Steps Join(std::initializer_list<Steps> parts) {
  Steps all;
  for (const Steps& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// From the screen's start on record 0: F5 on `source`, F6 on `target`.
Steps CopyRoute(const RecordScreen& s, int source, int target) {
  return Join({Walk(0, source, s.records), {"F5"}, Walk(source, target, s.records), {"F6"}});
}

// Every cell of the screen, character and colours.
std::vector<uint16_t> Cells(int firstLine = 1, int lastLine = 25) {
  std::vector<uint16_t> cells;
  for (int line = firstLine; line <= lastLine; ++line)
    for (int col = 0; col < 80; ++col) {
      const platform::Cell& c = platform::screen_cell(col, line - 1);
      cells.push_back(static_cast<uint16_t>(c.ch << 8 | c.attr));
    }
  return cells;
}

class CopyTest : public ScreenTest {
 protected:
  // Seeds the screen's table, runs the screen on the steps (then Esc) and
  // returns the seeded table.
  Table Visit(const RecordScreen& s, const Steps& steps) {
    Fresh();
    const Table start = Seeded(s);
    Install(s, start);
    Play(steps);
    EXPECT_EQ(s.run(), 0) << s.name;
    EXPECT_EQ(input.remaining(), 0u) << s.name;
    EXPECT_EQ(platform::stray_writes(), 0u) << s.name;
    return start;
  }
};

struct CopyCase {
  const char* name;
  const RecordScreen& screen;
  int source, target;
  Steps keys;          // empty: F5 on the source, then F6 on the target
  uint8_t usedefault;  // the target's use-default afterwards
};

TEST_F(CopyTest, F6PutsEveryByteOfTheCopyIntoTheTargetAndNowhereElse) {
  const CopyCase cases[] = {
      {"room that uses the defaults", kPublic, 4, 2, {}, 1},
      {"room over one that used the defaults", kPublic, 3, 7, {}, 0},
      {"Default Settings into a room", kPublic, 0, 7, {}, 0},
      {"room into the Default Settings", kPublic, 4, 0, {}, 0},
      {"private rooms round to room A", kPublic, 11, 1, {}, 0},
      {"a record onto itself", kPublic, 5, 5, {}, 0},
      {"F5 on the colours row",
       kPublic, 3, 4, {"Right", "Right", "Right", "Up", "F5", "Down", "Right", "F6"}, 0},
      {"a second F5 takes the place of the first",
       kPublic, 3, 4, {"Right", "Right", "F5", "Right", "F5", "Right", "F6"}, 0},
      {"club room, its type kept", kClub, 1, 8, {}, 1},
      {"Default Settings into a club room", kClub, 0, 3, {}, 0},
      {"club room into the Default Settings", kClub, 5, 0, {}, 0},
      {"club room 8 round to room 2", kClub, 8, 2, {}, 0},
      {"feature into a room", kSecurity, 19, 3, {}, 1},
      {"Default Settings into a feature", kSecurity, 0, 22, {}, 0},
      {"club room into the Default Settings", kSecurity, 13, 0, {}, 0},
      {"Page Sysop round to room J", kSecurity, 22, 10, {}, 1},
      {"F5 and F6 on row B", kSecurity, 4, 6,
       Join({Walk(0, 4, 23), {"Down", "F5", "Up"}, Walk(4, 6, 23), {"Down", "F6"}}), 1},
  };
  for (const CopyCase& c : cases) {
    const RecordScreen& s = c.screen;
    const std::string what = std::string(s.name) + ": " + c.name;
    const Table start = Visit(s, c.keys.empty() ? CopyRoute(s, c.source, c.target) : c.keys);
    Table want = Pasted(s, start, c.source, c.target);
    want[c.target][kUseDefaultByte] = c.usedefault;
    ExpectTable(s, want, what);
  }
}

TEST_F(CopyTest, F6WithNothingCopiedLeavesRecordsAndScreenAsTheyWere) {
  for (const RecordScreen* s : {&kPublic, &kClub, &kSecurity}) {
    for (const Steps& before : {Steps{"Right", "Right", "Right"}, Steps{"Right", "Down"}}) {
      Visit(*s, before);
      const std::vector<uint16_t> without = Cells();
      const Table start = Visit(*s, Join({before, {"F6"}}));
      EXPECT_TRUE(Cells() == without) << s->name << " after " << before.size() << " steps";
      ExpectTable(*s, start, s->name);
    }
  }
}

// F2 gives back the record as the screen opened with it, after F6 too; on
// the security screen F2 gives back the use-default switch of row B.
TEST_F(CopyTest, F2AfterF6BringsBackWhatTheScreenOpenedWith) {
  for (const RecordScreen* s : {&kPublic, &kClub}) {
    const Table start = Visit(*s, Join({CopyRoute(*s, 2, 5), {"F2"}}));
    ExpectTable(*s, start, std::string(s->name) + ": F2 right after F6");
    // Another F6 and a walk round the records leave F2's copy alone.
    const Table again = Visit(*s, Join({CopyRoute(*s, 2, 5), {"Right", "F6", "Left", "F6", "F2"}}));
    ExpectTable(*s, Pasted(*s, again, 2, 6), std::string(s->name) + ": F2 after F6 twice");
  }
  const Table start = Visit(kSecurity, Join({CopyRoute(kSecurity, 4, 5), {"Down", "F2"}}));
  Table want = Pasted(kSecurity, start, 4, 5);
  want[5][kUseDefaultByte] = start[5][kUseDefaultByte];
  ExpectTable(kSecurity, want, "security: F2 on row B after F6");
}

// The security screen's editors offer what a field held on entry as the old
// value, after F6 too.
TEST_F(CopyTest, SecurityEditorRestoresTheEntryValueAfterF6) {
  Fresh();
  for (int r = 0; r < 23; ++r) access[r] = accesslevels{0, 10, 200, 1u << 1, 1u << 2, 1u << 3, 1u << 4, {}};
  access[5].minlevel = 50;
  access[5].maxlevel = 150;
  access[2].required_attr = 1u << 9;
  const Bytes source = kSecurity.get(2);
  // F2 in the minimum's editor, then Enter; the maximum's editor is left as it opens.
  Play(Join({CopyRoute(kSecurity, 2, 5), {"Down", "Down", "F2", "Enter"}}));
  DoSecurity();
  accesslevels want = access[2];
  want.minlevel = 50;
  Bytes wantBytes(kAccessRecordSize);
  encode(want, wantBytes.data());
  EXPECT_EQ(kSecurity.get(2), source);
  EXPECT_EQ(kSecurity.get(5), wantBytes);
}

TEST_F(CopyTest, EachScreenKeepsItsOwnCopyThroughLeavingIt) {
  const Table pub = Seeded(kPublic), club = Seeded(kClub), acc = Seeded(kSecurity);
  Install(kPublic, pub);
  Install(kClub, club);
  Install(kSecurity, acc);
  Play(Join({
      {"Right", "Right", "F5", "Esc"},                         // C: record 2 copied
      {"Right", "Right", "Right", "F6", "Right", "F5", "Esc"},  // D: nothing put, 4 copied
      {"Right", "Right", "Right", "F6", "Esc"},                // E: nothing put
      Walk(0, 5, kPublic.records), {"F6", "Esc"},              // C: record 2 into 5
      Walk(0, 6, kClub.records), {"F6", "Esc"},                // D: record 4 into 6
  }));
  for (int (*screen)() : {DoPublicPrefs, DoClubYAKOPrefs, DoSecurity, DoPublicPrefs, DoClubYAKOPrefs})
    EXPECT_EQ(screen(), 0);
  EXPECT_EQ(input.remaining(), 0u);

  ExpectTable(kPublic, Pasted(kPublic, pub, 2, 5), "public");
  ExpectTable(kClub, Pasted(kClub, club, 4, 6), "club");
  ExpectTable(kSecurity, acc, "security");
}

struct CellsCase {
  const char* name;
  const RecordScreen& screen;
  int source, target;
  Steps toRow;             // from the target's chooser row to the row F6 is pressed on
  int highlighted;         // the row highlighted after F6
  const char* usedefault;  // the use-default cell after F6
};

// After F6 the lines from the use-default switch down show the pasted record
// just as the screen shows the source record itself (the club room keeps its
// type, on the line above), and a record that now uses the defaults hides
// the rows below its switch with the highlight on a row still shown.
TEST_F(CopyTest, CellsAfterF6ShowThePastedRecord) {
  const CellsCase cases[] = {
      {"rows hidden, highlight was on the colours row", kPublic, 4, 3, {"Up"}, 1, " Yes"},
      {"rows come back", kPublic, 3, 4, {}, 0, " No "},
      {"rows hidden, highlight was on row D", kClub, 1, 2, {"Down", "Down", "Down"}, 0, " Yes"},
      {"rows hidden, highlight was on row N", kClub, 1, 2, {"Up"}, 2, " Yes"},
      {"rows come back", kClub, 2, 1, {}, 0, " No "},
      {"rows hidden, highlight on row B", kSecurity, 1, 2, {"Down"}, 1, " Yes"},
      {"rows come back", kSecurity, 2, 1, {}, 0, " No "},
  };
  for (const CellsCase& c : cases) {
    const RecordScreen& s = c.screen;
    const std::string what = std::string(s.name) + ": " + c.name;
    const Steps source = Walk(0, c.source, s.records);
    // The source shown by the screen itself, with the same moves.
    Visit(s, Join({source, c.toRow}));
    const std::vector<uint16_t> shown = Cells(s.useDefaultLine, 25);
    Visit(s, Join({source, {"F5"}, Walk(c.source, c.target, s.records), c.toRow, {"F6"}}));

    EXPECT_EQ(HighlightedRow(s.lastLine - 2, s.valueColumn), c.highlighted) << what;
    EXPECT_EQ(Text(s.valueColumn, s.useDefaultLine, 4), c.usedefault) << what;
    const bool hidden = c.usedefault[1] == 'Y';
    for (int line = s.firstHiddenLine; line <= s.lastLine; ++line)
      EXPECT_EQ(BlankFrom(1, line), hidden) << what << ": line " << line;
    EXPECT_TRUE(Cells(s.useDefaultLine, 25) == shown) << what;
  }
}

// Every help entry that names F3 on a record screen names F5 and F6 beside it.
TEST(CopyHelp, EntriesThatNameF3NameF5AndF6) {
  int entries = 0;
  for (const auto& file : std::filesystem::directory_iterator(YAKO_SOURCE_DIR "/help")) {
    if (file.path().extension() != ".txt") continue;
    std::ifstream in(file.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("F3") == std::string::npos) continue;
    ++entries;
    EXPECT_NE(text.find("F5"), std::string::npos) << file.path();
    EXPECT_NE(text.find("F6"), std::string::npos) << file.path();
  }
  EXPECT_GE(entries, 3);
}

}  // namespace
}  // namespace yako::test
