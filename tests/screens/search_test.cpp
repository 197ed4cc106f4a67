// Finding a setting from the main menu: the results of a query, the search's
// drawing and keys, and the jump to a setting's screen, record and line,
// which must leave the screen as a walk there by keys does.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/help.h"
#include "platform/console.h"
#include "screens/pubcolors.h"
#include "screens/screens.h"
#include "screens/search.h"
#include "store/image.h"
#include "store/session.h"
#include "store/values.h"
#include "tests/support/harness.h"

namespace yako::test {
namespace {

namespace fs = std::filesystem;

// What a screen left: every cell with its colours, and the image as file bytes.
struct Shot {
  std::vector<uint16_t> cells;
  std::vector<uint8_t> image;
  bool taken = false;
};

Shot TakeShot() {
  Shot s;
  for (int line = 0; line < 25; ++line)
    for (int col = 0; col < 80; ++col) {
      const auto& cell = platform::screen_cell(col, line);
      s.cells.push_back(static_cast<uint16_t>(cell.ch | cell.attr << 8));
    }
  s.image.assign(4096, 0);
  PutImage(s.image);
  s.taken = true;
  return s;
}

// The first line where two shots' cells differ, for the failure message.
std::string FirstDifference(const Shot& a, const Shot& b) {
  for (size_t k = 0; k < a.cells.size() && k < b.cells.size(); ++k)
    if (a.cells[k] != b.cells[k]) return "line " + std::to_string(k / 80 + 1) + ", column " +
                                          std::to_string(k % 80 + 1) + ": " + std::to_string(a.cells[k]) + " against " +
                                          std::to_string(b.cells[k]);
  return a.image == b.image ? "none" : "the image";
}

Steps Repeat(const std::string& key, int times) { return Steps(static_cast<size_t>(times), key); }

Steps Joined(std::vector<Steps> parts) {
  Steps all;
  for (const Steps& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class SearchTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    YCHelpPath = YAKO_BUILD_DIR "/";
  }

  // Runs a screen on the steps; the shot is what it showed once it had taken
  // the last of them and waited for more (the script's end then gives Esc).
  // `look` runs then too, on the cells as they are.
  Shot RunUntilWaiting(const Steps& steps, const std::function<void()>& run,
                       const std::function<void()>& look = nullptr) {
    Shot shot;
    input.on_present = [&] {
      if (shot.taken || input.remaining() != 0) return;
      shot = TakeShot();
      if (look) look();
    };
    Play(steps);
    run();
    input.on_present = nullptr;
    return shot;
  }

  // The whole screen after running the menu on the steps, once it waits.
  Shot MenuAfter(const Steps& steps, const std::function<void()>& look = nullptr) {
    return RunUntilWaiting(steps, [] { DoProgram(); }, look);
  }
};

// --- Queries and their results ---------------------------------------------------

TEST_F(SearchTest, QueriesFindTheirSettingsByLabelHelpTitleAndKey) {
  struct Case {
    const char* query;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"debug", {"B. Global Pref. Switches > L. Enable DEBUG mode?"}},
      {"CHAT file", {"A. File Pathnames Setup > E. Y.A.K.O. Chat File Path"}},
      {"allow whisper room_c", {"C. Public/Private Prefs > Public Room \"C\" > K. Allow whispering?"}},
      {"  room_3   WHISPER ", {"D. Club YAKO Preferences > Club YAKO Room \"3\" > F. Allow whispering?"}},
      {"page_sysop max", {"E. Security Attributes > Page Sysop > D. Maximum Access Level"}},
      // A room colour: the colours row, then the colour; a line too long is cut in the menu item text.
      {"border private",
       {"C. Public/Private Prefs > All Private Rooms > M. Room Colors > H. Border Color"}},
      {"time remaining room_a",
       {"C. Public/Private Prefs > Public Room \"A\" > M. Room Colors > G. Time remaining color"}},
      // By key only: "lite_club" is in no label.
      {"lite_club", {"B. Global Pref. Switches > C. YAKO Lite Club YAKO room number"}},
      {"sysop_available", {"B. Global Pref. Switches > J. Sysop Available Method"}},
      // Every word must match, each anywhere.
      {"express room_j", {"C. Public/Private Prefs > Public Room \"J\" > I. Allow express exit from room?"}},
      {"whisper debug", {}},
      {"xyzzy", {}},
      // A word matches where a word begins, not inside one.
      {"isper", {}},
      {"llow_whisper", {}},
      {"debu", {"B. Global Pref. Switches > L. Enable DEBUG mode?"}},
      // The chooser row A and unused bytes are no settings.
      {"preferences for", {}},
      {"unused", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (const SearchHit& h : FindSettings(c.query)) lines.push_back(h.line);
    EXPECT_EQ(lines, c.lines) << "query \"" << c.query << "\"";
  }
}

// Words that name a record, in the forms the screens and the text form
// write it, keep only that record's settings; quotes count for nothing.
TEST_F(SearchTest, WordsThatNameARecordFindItsSettingsOnly) {
  const std::string c_whisper = "C. Public/Private Prefs > Public Room \"C\" > K. Allow whispering?";
  const std::string c_colour = "C. Public/Private Prefs > Public Room \"C\" > M. Room Colors > E. Whisper text color";
  const std::string club3 = "D. Club YAKO Preferences > Club YAKO Room \"3\" > F. Allow whispering?";
  struct Case {
    const char* query;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"whisp room c", {c_whisper, c_colour}},
      {"room \"c\" whisp", {c_whisper, c_colour}},
      {"Public Room \"C\" whisp", {c_whisper, c_colour}},
      {"whisp public room c", {c_whisper, c_colour}},
      {"room_c whisp", {c_whisper, c_colour}},
      {"[public.room_c] whisp", {c_whisper}},
      {"whisp club 3", {club3}},
      {"club room 3 whisp", {club3}},
      {"Club YAKO Room \"3\" whispering", {club3}},
      {"room 3 whisp", {club3}},
      {"default whisp",
       {"C. Public/Private Prefs > Default Settings > K. Allow whispering?",
        "C. Public/Private Prefs > Default Settings > M. Room Colors > E. Whisper text color",
        "D. Club YAKO Preferences > Default Settings > F. Allow whispering?"}},
      {"all private rooms whisp",
       {"C. Public/Private Prefs > All Private Rooms > K. Allow whispering?",
        "C. Public/Private Prefs > All Private Rooms > M. Room Colors > E. Whisper text color"}},
      {"page sysop max", {"E. Security Attributes > Page Sysop > D. Maximum Access Level"}},
      // A single word that names a record is still a word of a line too.
      {"default icon", {"B. Global Pref. Switches > F. Default or Custom Icon names?"}},
      {"room c room d tearbar",
       {"C. Public/Private Prefs > Public Room \"C\" > G. Draw tearbar between comments?",
        "C. Public/Private Prefs > Public Room \"D\" > G. Draw tearbar between comments?",
        "C. Public/Private Prefs > Public Room \"C\" > M. Room Colors > F. Tearbar color",
        "C. Public/Private Prefs > Public Room \"D\" > M. Room Colors > F. Tearbar color"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (const SearchHit& h : FindSettings(c.query)) lines.push_back(h.line);
    EXPECT_EQ(lines, c.lines) << "query \"" << c.query << "\"";
  }
  // A record named on its own: all its settings, on every screen that has it.
  for (const SearchHit& h : FindSettings("room c")) EXPECT_NE(h.line.find("Public Room \"C\""), std::string::npos) << h.line;
  EXPECT_EQ(FindSettings("room c").size(), FindSettings("room_c").size());
}

TEST_F(SearchTest, AWordFindsEveryRecordInTheScreensOrder) {
  const std::vector<SearchHit> hits = FindSettings("whisper");
  ASSERT_EQ(hits.size(), 12u + 12u + 9u);  // public lines K, their colour E, club lines F
  EXPECT_EQ(hits[0].line, "C. Public/Private Prefs > Default Settings > K. Allow whispering?");
  EXPECT_EQ(hits[11].line, "C. Public/Private Prefs > All Private Rooms > K. Allow whispering?");
  EXPECT_EQ(hits[15].line, "C. Public/Private Prefs > Public Room \"C\" > M. Room Colors > E. Whisper text color");
  EXPECT_EQ(hits[32].line, "D. Club YAKO Preferences > Club YAKO Room \"8\" > F. Allow whispering?");
  // Where each opens: screen, record, row, colour row.
  EXPECT_EQ(hits[3].menu, 'C');
  EXPECT_EQ(hits[3].start.record, 3);
  EXPECT_EQ(hits[3].start.row, 10);
  EXPECT_EQ(hits[3].start.subrow, -1);
  EXPECT_EQ(hits[15].start.record, 3);
  EXPECT_EQ(hits[15].start.row, 12);
  EXPECT_EQ(hits[15].start.subrow, 4);
  EXPECT_EQ(hits[32].menu, 'D');
  EXPECT_EQ(hits[32].start.record, 8);
  EXPECT_EQ(hits[32].start.row, 5);
}

// The list shortens every line alike: the menu item text cut to one width
// for the whole list (where it must be cut), the value in a column of its
// own ending in column 79.
TEST_F(SearchTest, TheListShowsEveryLineAlike) {
  for (const char* query : {"", "whisper", "room c", "debug", "border"}) {
    SCOPED_TRACE(query);
    const std::vector<SearchHit> hits = FindSettings(query);
    const SearchLayout layout = LayoutOf(hits);
    std::map<char, size_t> item_end;  // where the menu item ends, by menu
    for (const SearchHit& h : hits) {
      const std::string text = ResultText(h, layout);
      ASSERT_EQ(text.size(), 79u) << text;
      EXPECT_EQ(text.substr(79 - layout.value), (h.value + std::string(layout.value, ' ')).substr(0, layout.value))
          << text;  // its own column
      EXPECT_EQ(text[78 - layout.value], ' ') << text;
      const size_t end = text.find(" > ");
      if (!item_end.count(h.menu)) item_end[h.menu] = end;
      EXPECT_EQ(end, item_end[h.menu]) << text;
    }
  }
  // Where the whole places fit, nothing is cut.
  const std::vector<SearchHit> debug = FindSettings("debug");
  EXPECT_EQ(ResultText(debug[0], LayoutOf(debug)).substr(0, 50), " " + debug[0].line + " ");
}

// The help titles count as well: a help file whose entry 51 ("Allow
// whispering?" of the public screen) has another title finds by that title;
// without a help file the labels and keys still find.
TEST_F(SearchTest, HelpTitlesFindTheirLines) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("yako_search_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string file(1024, '\0');
  file[4 * 51] = static_cast<char>(1024 & 0xFF);
  file[4 * 51 + 1] = static_cast<char>(1024 >> 8);
  file += "Murmuring allowed\nText.\n\xFE\n";
  std::ofstream(dir / "VOVEVID.ORE", std::ios::binary) << file;
  YCHelpPath = dir.string() + "/";
  const std::vector<SearchHit> hits = FindSettings("murmuring room_b");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].line, "C. Public/Private Prefs > Public Room \"B\" > K. Allow whispering?");

  YCHelpPath = (dir / "none").string() + "/";
  EXPECT_TRUE(FindSettings("murmuring").empty());
  EXPECT_EQ(FindSettings("whispering").size(), 12u + 9u);
  fs::remove_all(dir);
}

// --- The search on the screen -----------------------------------------------------------

// The search after "/" and "debug": the query, its one result chosen.
void TheDebugSearch() {
  EXPECT_EQ(Text(1, 3, 23), " Find a setting: DEBUG ");
  EXPECT_TRUE(ColorsAre(18, 3, 40, kHiFg, kHiBg)) << "the query field";
  EXPECT_EQ(Fg(2, 3), kTitle);
  // The result's value, No, ends in column 79.
  EXPECT_EQ(Line(5), " B. Global Pref. Switches > L. Enable DEBUG mode?" + std::string(28, ' ') + "No ");
  EXPECT_TRUE(ColorsAre(1, 5, 80, kHiFg, kHiBg)) << "the chosen result";
  EXPECT_TRUE(BlankFrom(1, 6));
  EXPECT_EQ(Text(2, 23, 9), "1 found. ");
  EXPECT_EQ(platform::wherey(), 5) << "the cursor stands on the chosen result";
  // The menu's title lines stay.
  EXPECT_EQ(Text(22, 1, 37), "Y.A.K.O. Parlorama Configuration Menu");
}

TEST_F(SearchTest, SlashOpensTheSearchAndListsWhatTheQueryFinds) {
  const Shot shot = MenuAfter({"/", "debug"}, [] { TheDebugSearch(); });
  ASSERT_TRUE(shot.taken);
}


TEST_F(SearchTest, BackspaceTakesBackAndNothingFoundSaysSo) {
  MenuAfter({"/", "debugq"}, [] {
    EXPECT_EQ(Text(2, 5, 20), "no matching setting ");
    EXPECT_TRUE(ColorsAre(2, 5, 19, kNormal, 0));
    EXPECT_EQ(Text(2, 23, 16), "Tab changed only");
  });

  Fresh();
  const Shot shot = MenuAfter({"/", "debugq", "Backspace"}, [] { TheDebugSearch(); });
  EXPECT_TRUE(shot.taken);
}

TEST_F(SearchTest, UpDownAndPagesChooseAndScrollTheResults) {
  struct Case {
    const char* name;
    Steps keys;
    int first;     // the result on line 5
    int selected;  // the highlighted one
  };
  const std::vector<Case> cases = {
      {"Down", {"Down"}, 0, 1},
      {"Up at the top stays", {"Up"}, 0, 0},
      {"Down past the last line scrolls", Repeat("Down", 20), 3, 20},
      {"and Up back scrolls back", Joined({Repeat("Down", 20), Repeat("Up", 18)}), 2, 2},
      {"PgDn", {"PgDn"}, 1, 18},
      {"PgDn twice", {"PgDn", "PgDn"}, 15, 32},
      {"End", {"End"}, 15, 32},
      {"Down at the end stays", {"End", "Down"}, 15, 32},
      {"Home", {"End", "Home"}, 0, 0},
      {"PgUp", {"End", "PgUp"}, 14, 14},
  };
  const std::vector<SearchHit> hits = FindSettings("whisper");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    const Shot shot = MenuAfter(Joined({{"/", "whisper"}, c.keys}), [&] {
      // The line shows the result's record and line (its menu item text may
      // be cut shorter than in the result, for the value).
      const std::string& first = hits[c.first].line;
      EXPECT_NE(Line(5).find(first.substr(first.find(" > "))), std::string::npos) << Line(5);
      EXPECT_EQ(HighlightedRow(18, 1, 5), c.selected - c.first);
      EXPECT_EQ(platform::wherey(), 5 + c.selected - c.first);
      EXPECT_EQ(Text(2, 23, 10), "33 found. ");
    });
    EXPECT_TRUE(shot.taken);
  }
}

// Opened again in the same run, the search shows the query it had, selected
// (in the field's colours the other way round): typing or Backspace
// replaces it, any other key keeps it as it is.
TEST_F(SearchTest, TheLastQueryComesBackSelected) {
  struct Case {
    const char* name;
    Steps after;        // after "/" opens the search again
    std::string query;  // on line 3 then
    bool selected;
  };
  const std::vector<Case> cases = {
      {"as it was", {}, "DEBUG", true},
      {"typing replaces it", {"x"}, "X", false},
      {"Backspace takes it all", {"Backspace"}, "", false},
      {"Down keeps it", {"Down", "x"}, "DEBUGX", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    const Shot shot = MenuAfter(Joined({{"/", "debug", "Esc", "/"}, c.after}), [&] {
      const int n = static_cast<int>(c.query.size());
      EXPECT_EQ(Text(18, 3, n + 1), c.query + " ");
      if (n > 0) {
        EXPECT_TRUE(c.selected ? ColorsAre(18, 3, n, kHiBg, kHiFg) : ColorsAre(18, 3, n, kHiFg, kHiBg));
      }
      EXPECT_TRUE(ColorsAre(18 + n, 3, 40 - n, kHiFg, kHiBg));
      if (c.selected) {
        EXPECT_EQ(Text(2, 23, 9), "1 found. ");
      }
    });
    EXPECT_TRUE(shot.taken);
  }
  // A setting opened from the search: the query stays for the next one too.
  Fresh();
  MenuAfter({"/", "debug", "Enter", "Esc", "/"}, [] { EXPECT_EQ(Text(18, 3, 6), "DEBUG "); });
}

// The wheel moves the choice in the list as Up and Down do.
TEST_F(SearchTest, TheWheelScrollsTheList) {
  input.keys("/");
  for (const char ch : std::string("whisper")) input.keys(std::string(1, ch));
  for (int k = 0; k < 20; ++k) input.keys("\x1b[<65;40;10M");
  input.keys("\x1b[<64;40;10M");
  const Shot shot = RunUntilWaiting({}, [] { DoProgram(); }, [] {
    EXPECT_EQ(HighlightedRow(18, 1, 5), 19 - 3);  // the 20th result, the list scrolled by 3
    EXPECT_NE(Line(5).find("Public Room \"C\" > K."), std::string::npos) << Line(5);
  });
  EXPECT_TRUE(shot.taken);
}

TEST_F(SearchTest, EscOrARightClickPutsTheMenuBackAsItWas) {
  const Shot before = MenuAfter({"Down", "Down"});
  for (const char* out : {"Esc", "R@40,12"}) {
    Fresh();
    const Shot after = MenuAfter({"Down", "Down", "/", "whisper", "Down", out});
    EXPECT_EQ(after.cells, before.cells) << out << ": " << FirstDifference(after, before);
    EXPECT_EQ(after.image, before.image) << out;
  }
}

TEST_F(SearchTest, SlashNoLongerMovesTheMenuHighlight) {
  const Shot shot = MenuAfter({"/", "Esc"}, [] {
    EXPECT_EQ(HighlightedRow(5, 26, 6), 0);
    EXPECT_EQ(Text(27, 6, 24), "A.  File Pathnames Setup");
  });
  EXPECT_TRUE(shot.taken);
}

TEST_F(SearchTest, ClicksOffTheResultsDoNothing) {
  for (int line : {1, 3, 4, 6, 22, 23, 24}) {
    Fresh();
    SCOPED_TRACE("line " + std::to_string(line));
    const Shot shot = MenuAfter({"/", "debug", ClickAt(10, line)}, [] { TheDebugSearch(); });
    EXPECT_TRUE(shot.taken);
  }
}

TEST_F(SearchTest, F1ShowsTheSearchsHelpAndPutsTheSearchBack) {
  const std::string title = BuiltHelpTitle(kSearchHelp);
  ASSERT_FALSE(title.empty());
  std::vector<std::string> line4;
  input.on_present = [&] { line4.push_back(Line(4)); };
  Play({"/", "debug", "F1"});
  DoProgram();
  EXPECT_NE(std::find(line4.begin(), line4.end(), title + std::string(80 - title.size(), ' ')), line4.end());
  Fresh();
  const Shot before = MenuAfter({"/", "debug"});
  Fresh();
  const Shot after = MenuAfter({"/", "debug", "F1", "x"});
  EXPECT_EQ(after.cells, before.cells) << FirstDifference(after, before);
}

// --- The jump --------------------------------------------------------------------------

// A place to jump to, the image it is tried on, and the keys that walk there
// from the screen's first record and row.
struct JumpCase {
  const char* name;
  int (*walk)();
  int (*jump)(const ScreenStart&);
  ScreenStart start;
  std::function<void()> setup;
  Steps walkKeys;
  Steps then;  // tried after both: they must do the same
};

void NoSetup() {}

std::vector<JumpCase> JumpCases() {
  const Steps toggleAndRestore = {"Space", "Down", "Space", "F2", "Up", "Space"};
  return {
      {"A: row D", DoFilePaths, DoFilePathsAt, {0, 3, -1}, NoSetup, Repeat("Down", 3), {"x", "F2", "Down", "y"}},
      {"B: row J", DoGlobalData, DoGlobalDataAt, {0, 9, -1}, NoSetup, Repeat("Down", 9), toggleAndRestore},
      {"C: Public Room C, row K", DoPublicPrefs, DoPublicPrefsAt, {3, 10, -1},
       [] { publicroomprefs[3].allow_whisper = 1; },
       Joined({Repeat("Space", 3), Repeat("Down", 10)}), toggleAndRestore},
      {"C: All Private Rooms, file name row", DoPublicPrefs, DoPublicPrefsAt, {11, 3, -1},
       [] {
         publicroomprefs[11].useaction = 1;
         std::strcpy(publicroomprefs[11].actionwords, "ACTION.TXT");
       },
       Joined({Repeat("Space", 11), Repeat("Down", 3)}), {"Z", "F2", "Down", "Space"}},
      {"C: Public Room E uses the defaults: row B", DoPublicPrefs, DoPublicPrefsAt, {5, 10, -1},
       [] { publicroomprefs[5].usedefault = 1; }, Joined({Repeat("Space", 5), Repeat("Down", 1)}),
       {"Space", "Down", "F2"}},
      {"C: Public Room B, room colour E", DoPublicPrefs, DoPublicPrefsAt, {2, 12, 4},
       [] { RememberPubColorRow(0); }, Joined({Repeat("Space", 2), Repeat("Down", 12), {"Enter"}, Repeat("Down", 4)}),
       {"Space", "Esc", "F2", "Down"}},
      {"C: Public Room G uses the defaults: no colours", DoPublicPrefs, DoPublicPrefsAt, {7, 12, 2},
       [] { publicroomprefs[7].usedefault = 1; }, Joined({Repeat("Space", 7), Repeat("Down", 1)}), {"Space"}},
      {"D: Club room 3, row F", DoClubYAKOPrefs, DoClubYAKOPrefsAt, {3, 5, -1}, NoSetup,
       Joined({Repeat("Space", 3), Repeat("Down", 5)}), toggleAndRestore},
      {"D: Default Settings, row N", DoClubYAKOPrefs, DoClubYAKOPrefsAt, {0, 13, -1}, NoSetup, Repeat("Down", 13),
       toggleAndRestore},
      {"D: Club room 2 uses the defaults: row C", DoClubYAKOPrefs, DoClubYAKOPrefsAt, {2, 3, -1},
       [] { yakoroomprefs[2].usedefault = 1; }, Joined({Repeat("Space", 2), Repeat("Down", 2)}), {"Space", "F2"}},
      {"E: Page Sysop, row D", DoSecurity, DoSecurityAt, {22, 3, -1}, NoSetup,
       Joined({Repeat("Space", 22), Repeat("Down", 3)}), {"9", "F2", "Down", "ABC", "Up"}},
      {"E: Public Room A, row H", DoSecurity, DoSecurityAt, {1, 7, -1}, NoSetup,
       Joined({Repeat("Space", 1), Repeat("Down", 7)}), {"QR", "F2", "Down", "Space"}},
      {"E: Club room 4 uses the defaults: row B", DoSecurity, DoSecurityAt, {14, 5, -1},
       [] { access[14].usedefault = 1; }, Joined({Repeat("Space", 14), Repeat("Down", 1)}), {"Space", "F2"}},
  };
}

TEST_F(SearchTest, AJumpLeavesTheScreenAsTheWalkThereDoesAndKeysActAlike) {
  for (const JumpCase& c : JumpCases()) {
    SCOPED_TRACE(c.name);
    for (const Steps& then : {Steps{}, c.then}) {
      Fresh();
      c.setup();
      const Shot walked = RunUntilWaiting(Joined({c.walkKeys, then}), [&] { c.walk(); });
      Fresh();
      c.setup();
      RememberPubColorRow(7);  // the jump chooses the colour row itself
      const Shot jumped = RunUntilWaiting(then, [&] { c.jump(c.start); });
      ASSERT_TRUE(walked.taken && jumped.taken);
      EXPECT_EQ(jumped.cells, walked.cells)
          << "after " << then.size() << " more keys: " << FirstDifference(jumped, walked);
      EXPECT_EQ(jumped.image, walked.image) << "after " << then.size() << " more keys";
    }
  }
}

// From the menu: "/", the query, Enter lands on the record and line; F2
// restores what the screen opened with and Esc goes back to the menu,
// drawn as after opening the item by its letter.
TEST_F(SearchTest, EnterOpensTheResultThenF2AndEscWorkAsAfterAWalk) {
  const auto setup = [] { publicroomprefs[3].allow_whisper = 1; };
  setup();
  const Shot landed = MenuAfter({"/", "allow whisper room_c", "Enter"}, [] {
    EXPECT_EQ(Text(1, 1, 42), "Y.A.K.O. Public/Private Room Configuration");
    EXPECT_NE(Line(3).find("Public Room \"C\""), std::string::npos);
    EXPECT_EQ(HighlightedRow(13, 1), 10);
    EXPECT_EQ(Text(1, 13, 20), "K.  Allow whispering");
  });
  EXPECT_TRUE(landed.taken);

  struct Case {
    const char* name;
    Steps then;
    int8_t whisper;  // after leaving
  };
  const std::vector<Case> cases = {
      {"Space changes", {"Space"}, 0},
      {"F2 restores", {"Space", "F2"}, 1},
      {"Esc back to the menu, then Enter opens A", {"Space", "Esc", "Enter"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    setup();
    const Shot walked = MenuAfter(Joined({{"c"}, Repeat("Space", 3), Repeat("Down", 10), c.then}));
    const int8_t walkedWhisper = publicroomprefs[3].allow_whisper;
    Fresh();
    setup();
    const Shot jumped = MenuAfter(Joined({{"/", "allow whisper room_c", "Enter"}, c.then}));
    EXPECT_EQ(jumped.cells, walked.cells) << FirstDifference(jumped, walked);
    EXPECT_EQ(jumped.image, walked.image);
    EXPECT_EQ(publicroomprefs[3].allow_whisper, c.whisper);
    EXPECT_EQ(walkedWhisper, c.whisper);
  }
  // Esc: the menu as after opening C by its letter, highlight where it was.
  Fresh();
  const Shot menu = MenuAfter({"Down", "/", "room_3 whisper", "Enter", "Esc"}, [] {
    EXPECT_EQ(Text(22, 1, 37), "Y.A.K.O. Parlorama Configuration Menu");
    EXPECT_EQ(HighlightedRow(5, 26, 6), 1);
  });
  Fresh();
  const Shot byLetter = MenuAfter({"Down", "d", "Esc"});
  EXPECT_EQ(menu.cells, byLetter.cells) << FirstDifference(menu, byLetter);
}

TEST_F(SearchTest, AClickOnAResultOpensIt) {
  // "whisper", Down 20: results 3 to 20 stand on lines 5 to 22; line 7 is result 5.
  const Shot shot = MenuAfter(Joined({{"/", "whisper"}, Repeat("Down", 20), {"@30,7"}}), [] {
    EXPECT_EQ(Text(1, 1, 42), "Y.A.K.O. Public/Private Room Configuration");
    EXPECT_NE(Line(3).find("Public Room \"E\""), std::string::npos);
    EXPECT_EQ(HighlightedRow(13, 1), 10);
  });
  EXPECT_TRUE(shot.taken);

  Fresh();
  const Shot other = MenuAfter({"/", "debug", "@60,5"}, [] {
    EXPECT_EQ(Text(1, 1, 33), "Y.A.K.O. Global Preferences Setup");
    EXPECT_EQ(HighlightedRow(12, 1), 11);
  });
  EXPECT_TRUE(other.taken);
}


// --- Values, changed marks and Tab ----------------------------------------------------

// What the edits on each screen leave in the search after "/" and Tab: only
// the settings changed since start-up, each marked in column 1, its value as
// its screen shows it ending in column 79, cut when the line leaves no more
// room. Then Tab again lists every setting, the changed ones marked.
TEST_F(SearchTest, EditsOnEveryScreenAreMarkedWithTheirValues) {
  struct Case {
    const char* name;
    Steps edits;
    std::vector<std::string> lines;  // lines 5 on, whole
  };
  const std::vector<Case> cases = {
      {"A: a path typed", {"a", "c:\\yako", "Enter", "Esc"},
       {"*A. File Pathnames Setup > A. YAKO.EXE & .OVL File Path                C:\\YAKO\\ "}},
      {"B: a switch by its letter", {"b", "d", "Esc"},
       {"*B. Global Pref. Switches > D. Draw public room icons?                       No "}},
      {"C: a record's use-default and whispering", {"c", "Space", "b", "k", "Esc"},
       {"*C. Public/Private Prefs > Public Room \"A\" > B. Use default settings?        No ",
        "*C. Public/Private Prefs > Public Room \"A\" > K. Allow whispering?            No "}},
      {"C: a room colour stepped", {"c", "m", "e", "Esc", "Esc"},
       {"*C. Publ... > Default Settings > M. Room Colors > E. Whisper text color Dk Gray "}},
      {"D: a room type stepped", {"d", "Space", "b", "Esc"},
       {"*D. Club YAKO Prefere... > Club YAKO Room \"1\" > B. Room Type 2: 2 users (2Hx1W) "}},
      {"E: a record's use-default", {"e", "Space", "b", "Esc"},
       {"*E. Security Attributes > Public Room \"A\" > B. Use Default Settings?         No "}},
      {"a change undone is no change", {"b", "d", "d", "Esc"}, {}},
  };
  size_t settings = 0;
  for (const Setting& s : Settings()) settings += s.menu != 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    LoadImage(LengthenedFile({}));
    const Shot changed = MenuAfter(Joined({c.edits, {"/", "Tab"}}), [&] {
      EXPECT_EQ(Text(62, 3, 14), "[changed only]");
      for (size_t k = 0; k < c.lines.size(); ++k) EXPECT_EQ(Line(5 + static_cast<int>(k)), c.lines[k]);
      const std::string count = std::to_string(c.lines.size()) + " changed.  Tab all settings";
      if (c.lines.empty()) {
        EXPECT_EQ(Text(2, 5, 33), "no setting changed since start-up");
        EXPECT_EQ(Text(2, 23, 16), "Tab all settings");
      } else {
        EXPECT_TRUE(BlankFrom(1, 5 + static_cast<int>(c.lines.size())));
        EXPECT_EQ(Text(2, 23, static_cast<int>(count.size())), count);
      }
    });
    EXPECT_TRUE(changed.taken);
    // Tab again: every setting, only the changed ones marked.
    Fresh();
    LoadImage(LengthenedFile({}));
    MenuAfter(Joined({c.edits, {"/", "Tab", "Tab", "End"}}), [&] {
      EXPECT_TRUE(BlankFrom(62, 3)) << "still [changed only]";
      const std::string count = std::to_string(settings) + " found.";
      EXPECT_EQ(Text(2, 23, static_cast<int>(count.size())), count);
    });
    int marked = 0;
    for (const SearchHit& h : FindSettings("")) marked += h.changed;
    EXPECT_EQ(marked, static_cast<int>(c.lines.size()));
  }
}

// The values are those of the image now: in the list of every setting the
// changed one is marked and shows its new value, its neighbours not.
TEST_F(SearchTest, TheFullListMarksTheChangedAmongTheOthers) {
  LoadImage(LengthenedFile({}));
  MenuAfter({"b", "d", "Esc", "/", "room icons"}, [] {
    // The values in one column, as wide as the longest of them.
    EXPECT_EQ(Line(5), "*B. Global Pref. Switches > D. Draw public room icons?                      No  ");
    EXPECT_EQ(Line(6), " B. Global Pref. Switches > E. Draw icons for closed rooms?                 Yes ");
    EXPECT_EQ(Text(2, 23, 9), "2 found. ");
  });
  // Tab with a query: only the changed among its results; Tab back: all of them.
  Fresh();
  LoadImage(LengthenedFile({}));
  MenuAfter({"b", "d", "Esc", "/", "room icons", "Tab"}, [] {
    EXPECT_EQ(Line(5)[0], '*');
    EXPECT_TRUE(BlankFrom(1, 6));
    EXPECT_EQ(Text(2, 23, 10), "1 changed.");
  });
  Fresh();
  LoadImage(LengthenedFile({}));
  MenuAfter({"b", "d", "Esc", "/", "Tab", "room icons", "Tab"}, [] { EXPECT_EQ(Text(2, 23, 9), "2 found. "); });
}

// Enter on the changed-only list opens that setting as from any list.
TEST_F(SearchTest, EnterFromTheChangedListOpensTheSetting) {
  LoadImage(LengthenedFile({}));
  const Shot shot = MenuAfter({"c", "Space", "b", "k", "Esc", "/", "Tab", "Down", "Enter"}, [] {
    EXPECT_EQ(Text(1, 1, 42), "Y.A.K.O. Public/Private Room Configuration");
    EXPECT_NE(Line(3).find("Public Room \"A\""), std::string::npos);
    EXPECT_EQ(HighlightedRow(13, 1), 10);
    EXPECT_EQ(Text(1, 13, 20), "K.  Allow whispering");
  });
  EXPECT_TRUE(shot.taken);
}

// A value takes what its place leaves, and is cut to it; for a long value
// a long place gives up its menu item text down to 24 columns for the value.
TEST_F(SearchTest, LongValuesAreCutToFit) {
  LoadImage(LengthenedFile({}));
  std::strcpy(pathnames[4], "C:\\A\\VERY\\LONG\\PATH\\TO\\THE\\CHAT\\FILES\\");
  std::strcpy(publicroomprefs[11].actionwords, "ACTIONWORDS1");
  MenuAfter({"/", "chat file path"}, [] {
    EXPECT_EQ(Line(5), "*A. File Pathnames Setup > E. Y.A.K.O. Chat File Path C:\\A\\VERY\\LONG\\PATH\\TO\\TH ");
  });
  Fresh();
  LoadImage(LengthenedFile({}));
  std::vector<uint8_t> bytes = ImageNow();
  ASSERT_EQ(PutValue(*FindSetting("security.create_private_room.required_attr"), "ABCDEFGHIJKLMNOPQRSTUVW", bytes), "");
  GetImage(bytes);
  MenuAfter({"/", "[security.create_private_room] required_attr"}, [] {
    EXPECT_EQ(Line(5), "*E > Create Private Room > E. Require Security Attrib   ABCDEFGHIJKLMNOPQRSTUVW ");
  });
}

// --- Words ----------------------------------------------------------------------------

TEST_F(SearchTest, BothSpellingsAndTextFormSectionsFind) {
  LoadImage(LengthenedFile({}));
  const auto lines = [](std::string_view query) {
    std::vector<std::string> found;
    for (const SearchHit& h : FindSettings(query)) found.push_back(h.line);
    return found;
  };
  EXPECT_FALSE(lines("color").empty());
  EXPECT_EQ(lines("colour"), lines("color"));
  EXPECT_EQ(lines("Colour whisper"), lines("color whisper"));
  // Values count as words: the colours now Lt Gray, by either spelling.
  EXPECT_FALSE(lines("lt gray").empty());
  EXPECT_EQ(lines("lt grey"), lines("lt gray"));
  for (const std::string& line : lines("lt grey")) EXPECT_NE(line.find("olor"), std::string::npos) << line;
  // A section of the text form, with or without its brackets: that record.
  const std::vector<std::string> room = lines("[public.room_c]");
  ASSERT_EQ(room.size(), 11u);
  for (const std::string& line : room) EXPECT_EQ(line.rfind("C. Public/Private Prefs > Public Room \"C\" > ", 0), 0u) << line;
  EXPECT_EQ(lines("public.room_c"), room);
  EXPECT_EQ(lines("[public.room_c"), room);
  EXPECT_EQ(lines("[colors.room_c]").size(), 8u);
}

}  // namespace
}  // namespace yako::test
