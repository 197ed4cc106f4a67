// The prompt tables, record names, titles and colour names of the screens,
// and the measures read from them.
#include "console/prompts.h"

#include <cstring>
#include <iterator>
#include <string_view>

namespace yako {

namespace {

using namespace lines;

// A row as it stands: its help entry, its field number and its label.
constexpr PromptRow Row(uint8_t help, uint8_t field, std::string_view label) {
  // The braces zero the whole label, so whatever is copied in below is followed by a zero and
  // needs no terminator of its own.
  PromptRow row{help, field, {}};
  // In a constant expression a throw cannot be evaluated, so a label that is too long stops the
  // build instead of being cut. The test is >= because a label of exactly the row's size would
  // leave no byte for the closing zero.
  if (label.size() >= sizeof row.label) throw "a label longer than a prompt row holds";
  for (size_t i = 0; i < label.size(); ++i) row.label[i] = label[i];
  return row;
}

// The row of a line: its label from the table.
template <size_t N>
constexpr PromptRow LineRow(const Line (&lines)[N], char row, uint8_t help, uint8_t field) {
  // The letter only picks which line's label and is not stored in the row. Where the row ends up
  // depends on its place in the table's initializer; LinesOnTheirRows compares the two.
  return Row(help, field, LineOf(lines, row).label);
}

// A switch's row: its field number is the switch's number.
constexpr PromptRow SwitchRow(char row, uint8_t help) {
  const Line& line = LineOf(kSwitchLines, row);
  return Row(help, static_cast<uint8_t>(line.offset), line.label);
}

// A room colour's row: its field number is the colour's place in the record.
constexpr PromptRow ColorRow(char row, uint8_t help) {
  // Counted from the first colour byte: a line at offset colors + 3 gives field 3.
  const Line& line = LineOf(kColorLines, row);
  return Row(help, static_cast<uint8_t>(line.offset - field::pub::colors), line.label);
}

// A record chooser's row: its label from the record list.
template <size_t N>
constexpr PromptRow RecordRow(const std::string_view (&labels)[N], uint8_t help, uint8_t record) {
  // The record number serves twice, as index into the labels and as the row's field number, so the
  // two cannot drift apart.
  return Row(help, record, labels[record]);
}

// Field and item are passed separately because they differ: the last main menu row shows item 4
// but carries field 5.
constexpr PromptRow MenuRow(uint8_t help, uint8_t field, size_t item) { return Row(help, field, kScreens[item].label); }

// Number of rows before the end row, at compile time.
template <size_t N>
constexpr int RowsOf(const PromptRow (&table)[N]) {
  // A help number of 0 is what marks the end row, so no real row may use 0. The bound on N keeps
  // the scan inside a table that has no end row.
  int n = 0;
  while (n < static_cast<int>(N) && table[n].help != 0) ++n;
  return n;
}

// Whether each line of a screen's table stands on the row its letter names.
template <size_t N, size_t M>
constexpr bool LinesOnTheirRows(const PromptRow (&table)[N], const Line (&lines)[M]) {
  for (const Line& line : lines) {
    // The letter gives the index: 'A' is row 0, 'C' is row 2. The view ends at the label's first
    // zero, so the padding behind it does not take part in the comparison.
    const std::string_view label = table[line.row - 'A'].label;
    if (label != line.label) return false;
  }
  return true;
}

}  // namespace

constexpr PromptRow prompt1[std::size(kScreens) + 1] = {
    MenuRow(1, 0, 0), MenuRow(20, 1, 1), MenuRow(40, 2, 2), MenuRow(70, 3, 3), MenuRow(90, 5, 4), {},
};

constexpr PromptRow prompt[kPathLineCount + 1] = {
    LineRow(kPathLines, 'A', 2, 1), LineRow(kPathLines, 'B', 3, 2), LineRow(kPathLines, 'C', 4, 3),
    LineRow(kPathLines, 'D', 5, 4), LineRow(kPathLines, 'E', 6, 5), {},
};

constexpr PromptRow prompt3[kSwitchLineCount + 1] = {
    SwitchRow('A', 21), SwitchRow('B', 22), SwitchRow('C', 23), SwitchRow('D', 24), SwitchRow('E', 25),
    SwitchRow('F', 26), SwitchRow('G', 27), SwitchRow('H', 28), SwitchRow('I', 29), SwitchRow('J', 30),
    SwitchRow('K', 31), SwitchRow('L', 32), {},
};

// The field numbers name what a row shows; the lines are matched to them by
// name below.
constexpr PromptRow prompt12[kPublicLineCount + 3] = {
    Row(41, pubfield::kRecord, " Preferences for ................"),
    LineRow(kPublicLines, 'B', 42, pubfield::kUseDefault),
    LineRow(kPublicLines, 'C', 43, pubfield::kUseAction),
    LineRow(kPublicLines, 'D', 44, pubfield::kActionWords),
    LineRow(kPublicLines, 'E', 45, pubfield::kActionComments),
    LineRow(kPublicLines, 'F', 46, pubfield::kDeleteEmpty),
    LineRow(kPublicLines, 'G', 47, pubfield::kTearbar),
    LineRow(kPublicLines, 'H', 48, pubfield::kReviewMethod),
    LineRow(kPublicLines, 'I', 49, pubfield::kExpressExit),
    LineRow(kPublicLines, 'J', 50, pubfield::kAllowReplies),
    LineRow(kPublicLines, 'K', 51, pubfield::kAllowWhisper),
    LineRow(kPublicLines, 'L', 52, pubfield::kAllowInvite),
    Row(53, pubfield::kColors, " Room Colors [...] "),
    {},
};

// Whether the row of field `field` shows the line of this name.
constexpr bool FieldShows(uint8_t field, std::string_view name) {
  // The help test passes over the end row, whose field is also 0 and could otherwise answer for
  // field 0. The first row with the field decides.
  for (const PromptRow& row : prompt12)
    if (row.help != 0 && row.field == field) return row.label == LineNamed(kPublicLines, name).label;
  // A field that no row carries fails the assertion below rather than slipping through.
  return false;
}
// LinesOnTheirRows compares labels only and would still pass if two rows had their field numbers
// exchanged; this catches it. Mind the similar names: kUseAction goes with the line
// "action_words", while kActionWords goes with "action_word_file".
static_assert(FieldShows(pubfield::kUseDefault, "use_default") && FieldShows(pubfield::kUseAction, "action_words") &&
              FieldShows(pubfield::kActionWords, "action_word_file") &&
              FieldShows(pubfield::kActionComments, "action_comments") &&
              FieldShows(pubfield::kDeleteEmpty, "delete_empty") && FieldShows(pubfield::kTearbar, "tearbar") &&
              FieldShows(pubfield::kReviewMethod, "review_method") &&
              FieldShows(pubfield::kExpressExit, "express_exit") &&
              FieldShows(pubfield::kAllowReplies, "allow_replies") &&
              FieldShows(pubfield::kAllowWhisper, "allow_whisper") &&
              FieldShows(pubfield::kAllowInvite, "allow_invite"));

constexpr PromptRow pubcolor[kColorLineCount + 1] = {
    ColorRow('A', 54), ColorRow('B', 55), ColorRow('C', 56), ColorRow('D', 57),
    ColorRow('E', 58), ColorRow('F', 59), ColorRow('G', 60), ColorRow('H', 61), {},
};

// Fields do not follow the rows throughout: B carries field 2 and C field 1, and only from D (row
// 3, field 3) on do they agree. Code that needs the setting must therefore read the row's field
// and not count rows. The two extra places are the heading row A and the end row.
constexpr PromptRow prompt11[kClubLineCount + 2] = {
    Row(71, 0, " Preferences for ..............."),
    LineRow(kClubLines, 'B', 72, 2),
    LineRow(kClubLines, 'C', 73, 1),
    LineRow(kClubLines, 'D', 74, 3),
    LineRow(kClubLines, 'E', 75, 4),
    LineRow(kClubLines, 'F', 76, 5),
    LineRow(kClubLines, 'G', 77, 6),
    LineRow(kClubLines, 'H', 78, 7),
    LineRow(kClubLines, 'I', 79, 8),
    LineRow(kClubLines, 'J', 80, 9),
    LineRow(kClubLines, 'K', 81, 10),
    LineRow(kClubLines, 'L', 82, 11),
    LineRow(kClubLines, 'M', 83, 12),
    LineRow(kClubLines, 'N', 84, 13),
    {},
};

// Here each field equals its row index, from the heading row at 0 to H at 7.
constexpr PromptRow prompt5[kSecurityLineCount + 2] = {
    Row(91, 0, " Attributes for: ................."),
    LineRow(kSecurityLines, 'B', 92, 1),
    LineRow(kSecurityLines, 'C', 93, 2),
    LineRow(kSecurityLines, 'D', 94, 3),
    LineRow(kSecurityLines, 'E', 95, 4),
    LineRow(kSecurityLines, 'F', 96, 5),
    LineRow(kSecurityLines, 'G', 97, 6),
    LineRow(kSecurityLines, 'H', 98, 7),
    {},
};

// Each record shares help entry 41, the one the heading row of prompt12 uses too; the field is the
// record number.
constexpr PromptRow prompt8[kPublicRecordsShown + 1] = {
    RecordRow(kPublicRecordLabels, 41, 0),  RecordRow(kPublicRecordLabels, 41, 1),
    RecordRow(kPublicRecordLabels, 41, 2),  RecordRow(kPublicRecordLabels, 41, 3),
    RecordRow(kPublicRecordLabels, 41, 4),  RecordRow(kPublicRecordLabels, 41, 5),
    RecordRow(kPublicRecordLabels, 41, 6),  RecordRow(kPublicRecordLabels, 41, 7),
    RecordRow(kPublicRecordLabels, 41, 8),  RecordRow(kPublicRecordLabels, 41, 9),
    RecordRow(kPublicRecordLabels, 41, 10), RecordRow(kPublicRecordLabels, 41, 11),
    {},
};

constexpr PromptRow prompt9[kClubRecordsShown + 1] = {
    RecordRow(kClubRecordLabels, 71, 0), RecordRow(kClubRecordLabels, 71, 1), RecordRow(kClubRecordLabels, 71, 2),
    RecordRow(kClubRecordLabels, 71, 3), RecordRow(kClubRecordLabels, 71, 4), RecordRow(kClubRecordLabels, 71, 5),
    RecordRow(kClubRecordLabels, 71, 6), RecordRow(kClubRecordLabels, 71, 7), RecordRow(kClubRecordLabels, 71, 8),
    {},
};

// The security records' help: the default record, public rooms, club rooms,
// then each feature its own.
constexpr PromptRow prompt6[kSecurityRecordsShown + 1] = {
    RecordRow(kSecurityRecordLabels, 32, 0),  RecordRow(kSecurityRecordLabels, 33, 1),
    RecordRow(kSecurityRecordLabels, 33, 2),  RecordRow(kSecurityRecordLabels, 33, 3),
    RecordRow(kSecurityRecordLabels, 33, 4),  RecordRow(kSecurityRecordLabels, 33, 5),
    RecordRow(kSecurityRecordLabels, 33, 6),  RecordRow(kSecurityRecordLabels, 33, 7),
    RecordRow(kSecurityRecordLabels, 33, 8),  RecordRow(kSecurityRecordLabels, 33, 9),
    RecordRow(kSecurityRecordLabels, 33, 10), RecordRow(kSecurityRecordLabels, 35, 11),
    RecordRow(kSecurityRecordLabels, 35, 12), RecordRow(kSecurityRecordLabels, 35, 13),
    RecordRow(kSecurityRecordLabels, 35, 14), RecordRow(kSecurityRecordLabels, 35, 15),
    RecordRow(kSecurityRecordLabels, 35, 16), RecordRow(kSecurityRecordLabels, 35, 17),
    RecordRow(kSecurityRecordLabels, 35, 18), RecordRow(kSecurityRecordLabels, 38, 19),
    RecordRow(kSecurityRecordLabels, 36, 20), RecordRow(kSecurityRecordLabels, 37, 21),
    RecordRow(kSecurityRecordLabels, 39, 22), {},
};

// Every row filled up to the end row, and each line where its letter says.
static_assert(RowsOf(prompt1) == static_cast<int>(std::size(kScreens)));
// A row left out of an initializer becomes a zeroed row, which ends the count early: with four of
// the five path rows given, RowsOf returns 4 and the build stops.
static_assert(RowsOf(prompt) == kPathLineCount && LinesOnTheirRows(prompt, kPathLines));
static_assert(RowsOf(prompt3) == kSwitchLineCount && LinesOnTheirRows(prompt3, kSwitchLines));
// The 2 stands for the heading row and the room colours row, which have no line in kPublicLines:
// 11 lines, B to L, make 13 rows.
static_assert(RowsOf(prompt12) == kPublicLineCount + 2 && LinesOnTheirRows(prompt12, kPublicLines));
static_assert(RowsOf(pubcolor) == kColorLineCount && LinesOnTheirRows(pubcolor, kColorLines));
// One more than the lines, for the heading row: 13 lines, B to N, make 14 rows.
static_assert(RowsOf(prompt11) == kClubLineCount + 1 && LinesOnTheirRows(prompt11, kClubLines));
static_assert(RowsOf(prompt5) == kSecurityLineCount + 1 && LinesOnTheirRows(prompt5, kSecurityLines));
// The record choosers have no lettered lines to compare, so only their row counts are checked.
static_assert(RowsOf(prompt8) == kPublicRecordsShown && RowsOf(prompt9) == kClubRecordsShown &&
              RowsOf(prompt6) == kSecurityRecordsShown);
// The room colours open from the row the table names.
static_assert(prompt12[kColorsRow - 'A'].field == pubfield::kColors);

namespace {

// A row of a name table: a blank, then the word.
constexpr PromptRow NameRow(uint8_t help, uint8_t field, const char* word) {
  PromptRow row{help, field, {}};
  // The blank takes the first cell, so letter i of the word goes to i + 1. A word may have at most
  // two characters fewer than the label's size, leaving room for the blank and the closing zero.
  row.label[0] = ' ';
  for (int i = 0; word[i] != 0; ++i) row.label[i + 1] = word[i];
  return row;
}

constexpr auto RoomTypeRows() {
  std::array<PromptRow, kRoomTypeCount + 1> rows{};  // the last one stays the end row
  // The field is the room type's own index, starting at 0; that does not end the table, since only
  // a help of 0 does. Every type shares help entry 72, as row B of prompt11 does.
  for (int k = 0; k < kRoomTypeCount; ++k) rows[k] = NameRow(72, static_cast<uint8_t>(k), kRoomTypeWords[k]);
  return rows;
}

constexpr auto ColorText() {
  std::array<const char*, kColorCount + 1> names{};
  for (int k = 0; k < kColorCount; ++k) names[k] = kColorWords[k];
  // One extra name past the regular ones, at index kColorCount, so a loop over the colours proper
  // must stop before it.
  names[kColorCount] = "(Black)";
  return names;
}

}  // namespace

const std::array<PromptRow, kRoomTypeCount + 1> roomtypestr = RoomTypeRows();

// Kept in the same order as promptlist: title k belongs to table k, so a screen added or moved
// here must be added or moved there as well. A title may have up to 69 characters plus its zero.
const char promptheader[7][70] = {
    "Y.A.K.O. Parlorama Configuration Menu  ",
    "Y.A.K.O. File Pathnames Setup",
    "Y.A.K.O. Global Preferences Setup",
    "Y.A.K.O. Public/Private Room Configuration",
    "Y.A.K.O. Club YAKO Room Configuration",
    "Y.A.K.O. Security Attributes",
    "Y.A.K.O. Public/Private Room Colors",
};

// The index is the screen's number and has nothing to do with the digits in the table names: index
// 3 is prompt12 and index 2 is prompt3.
const PromptRow* const promptlist[7] = {prompt1, prompt, prompt3, prompt12, prompt11, prompt5, pubcolor};

const std::array<const char*, kColorCount + 1> colortext = ColorText();

const ScreenPrompts* PromptsOf(char menu) {
  // Static, because the function hands out pointers into this table that must outlive the call.
  // The last member is the record chooser; it is null for A and B, which have none, so test it
  // before use.
  static constexpr ScreenPrompts kPrompts[] = {
      {'A', prompt, nullptr},   {'B', prompt3, nullptr}, {'C', prompt12, prompt8},
      {'D', prompt11, prompt9}, {'E', prompt5, prompt6},
  };
  static_assert(std::size(kPrompts) == std::size(kScreens));
  for (const ScreenPrompts& p : kPrompts)
    if (p.menu == menu) return &p;
  // Any other character ends here, a lower-case letter included, so callers must be ready for
  // null.
  return nullptr;
}

int PromptRows(const PromptRow* table) {
  // Unlike RowsOf, this has no array size to stop at: the table must have its end row, or the scan
  // runs on past it.
  int n = 0;
  while (table[n].help != 0) ++n;
  return n;
}

int LabelLength(const PromptRow& row) {
  // Bounded by the array, so even a label that fills its row without a closing zero is measured
  // correctly.
  return static_cast<int>(strnlen(row.label, sizeof row.label));
}

// Labels start at column 4 (kLabelColumn), so length + 4 is the first column after the label: 30
// characters fill columns 4 to 33 and the value starts at 34. Only row 0 is measured and its
// result holds for the whole table, so changing the first label's length moves the column for
// every row.
int ValueColumn(const PromptRow* table) { return LabelLength(table[0]) + 4; }

}  // namespace yako
