// The prompt tables, record names, titles and colour names of the screens,
// made at compile time from the screens' lines (store/lines.h), and the
// measures read from them.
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

// A prompt table of N rows, the last one its end row.
template <size_t N>
struct Table {
  PromptRow row[N];
};

// Each line of a screen on the row its letter names, with its help entry and
// label from the table of settings and the field number `field` gives it.
template <size_t Rows, size_t N, typename FieldOf>
constexpr Table<Rows> LineRows(const Line (&lines)[N], FieldOf field) {
  Table<Rows> t{};
  for (const Line& line : lines) t.row[line.row - 'A'] = Row(line.help, field(line), line.label);
  return t;
}

// A line that shows no setting, on its row.
template <size_t Rows>
constexpr void Put(Table<Rows>& t, const OtherLine& line, uint8_t field) {
  t.row[line.row - 'A'] = Row(line.help, field, line.label);
}

// A line's row from A, 0 for A.
constexpr uint8_t RowNumber(const Line& line) { return static_cast<uint8_t>(line.row - 'A'); }

// The field numbers of the public/private lines, by name: what the screen
// dispatches on.
struct NamedField {
  std::string_view name;
  uint8_t field;
};
constexpr NamedField kPublicFields[] = {
    {"use_default", pubfield::kUseDefault},     {"action_words", pubfield::kUseAction},
    {"action_word_file", pubfield::kActionWords}, {"action_comments", pubfield::kActionComments},
    {"delete_empty", pubfield::kDeleteEmpty},   {"tearbar", pubfield::kTearbar},
    {"review_method", pubfield::kReviewMethod}, {"express_exit", pubfield::kExpressExit},
    {"allow_replies", pubfield::kAllowReplies}, {"allow_whisper", pubfield::kAllowWhisper},
    {"allow_invite", pubfield::kAllowInvite},
};
static_assert(std::size(kPublicFields) == std::size(kPublicLines));
template <size_t N>
constexpr uint8_t FieldNamed(const NamedField (&fields)[N], const Line& line, uint8_t otherwise) {
  for (const NamedField& f : fields)
    if (f.name == line.name) return f.field;
  return otherwise;
}
// A club record's use-default switch is its field 1, as on the other record
// screens; the room type takes 2, the other lines their row's number.
constexpr NamedField kClubFields[] = {{"use_default", 1}, {"room_type", 2}};

constexpr auto kMenuRows = [] {
  Table<std::size(kScreens) + 1> t{};
  // The field numbers the menu items have always carried.
  constexpr uint8_t kMenuFields[] = {0, 1, 2, 3, 5};
  static_assert(std::size(kMenuFields) == std::size(kScreens));
  for (size_t k = 0; k < std::size(kScreens); ++k) t.row[k] = Row(kScreens[k].help, kMenuFields[k], kScreens[k].label);
  return t;
}();

constexpr auto kPathRows =
    LineRows<kPathLineCount + 1>(kPathLines, [](const Line& line) { return static_cast<uint8_t>(RowNumber(line) + 1); });

// Offsets of the switches are their numbers.
constexpr auto kSwitchRows =
    LineRows<kSwitchLineCount + 1>(kSwitchLines, [](const Line& line) { return static_cast<uint8_t>(line.offset); });

constexpr auto kPublicRows = [] {
  auto t = LineRows<kPublicLineCount + 3>(kPublicLines,
                                          [](const Line& line) { return FieldNamed(kPublicFields, line, 0); });
  Put(t, kPublicChooser, pubfield::kRecord);
  Put(t, kColorsOpener, pubfield::kColors);
  return t;
}();

// A room colour's field number is the colour's place in the record.
constexpr auto kColorRows = LineRows<kColorLineCount + 1>(
    kColorLines, [](const Line& line) { return static_cast<uint8_t>(line.offset - field::pub::colors); });

constexpr auto kClubRows = [] {
  auto t = LineRows<kClubLineCount + 2>(kClubLines,
                                        [](const Line& line) { return FieldNamed(kClubFields, line, RowNumber(line)); });
  Put(t, kClubChooser, 0);
  return t;
}();

constexpr auto kSecurityRows = [] {
  auto t = LineRows<kSecurityLineCount + 2>(kSecurityLines, RowNumber);
  Put(t, kSecurityChooser, 0);
  return t;
}();

// A record chooser's rows: the record's label, its number and help entry
// (each record's own, or the chooser's for them all).
template <size_t N>
constexpr Table<N + 1> RecordRows(const std::string_view (&labels)[N], const uint8_t (&help)[N]) {
  Table<N + 1> t{};
  for (size_t k = 0; k < N; ++k) t.row[k] = Row(help[k], static_cast<uint8_t>(k), labels[k]);
  return t;
}
template <size_t N>
constexpr Table<N + 1> RecordRows(const std::string_view (&labels)[N], uint8_t help) {
  uint8_t each[N] = {};
  for (uint8_t& h : each) h = help;
  return RecordRows(labels, each);
}
constexpr auto kPublicRecordRows = RecordRows(kPublicRecordLabels, kPublicChooser.help);
constexpr auto kClubRecordRows = RecordRows(kClubRecordLabels, kClubChooser.help);
constexpr auto kSecurityRecordRows = RecordRows(kSecurityRecordLabels, kSecurityRecordHelp);

// Number of rows before the end row, at compile time.
template <size_t N>
constexpr int RowsOf(const Table<N>& table) {
  int n = 0;
  while (n < static_cast<int>(N) && table.row[n].help != 0) ++n;
  return n;
}

// Every row filled up to the end row.
static_assert(RowsOf(kMenuRows) == static_cast<int>(std::size(kScreens)));
static_assert(RowsOf(kPathRows) == kPathLineCount && RowsOf(kSwitchRows) == kSwitchLineCount);
static_assert(RowsOf(kPublicRows) == kPublicLineCount + 2 && RowsOf(kColorRows) == kColorLineCount);
static_assert(RowsOf(kClubRows) == kClubLineCount + 1 && RowsOf(kSecurityRows) == kSecurityLineCount + 1);
static_assert(RowsOf(kPublicRecordRows) == kPublicRecordsShown && RowsOf(kClubRecordRows) == kClubRecordsShown &&
              RowsOf(kSecurityRecordRows) == kSecurityRecordsShown);
// The room colours open from the row the table names.
static_assert(kPublicRows.row[kColorsRow - 'A'].field == pubfield::kColors);

}  // namespace

const PromptRow (&prompt1)[std::size(kScreens) + 1] = kMenuRows.row;
const PromptRow (&prompt)[kPathLineCount + 1] = kPathRows.row;
const PromptRow (&prompt3)[kSwitchLineCount + 1] = kSwitchRows.row;
const PromptRow (&prompt12)[kPublicLineCount + 3] = kPublicRows.row;
const PromptRow (&pubcolor)[kColorLineCount + 1] = kColorRows.row;
const PromptRow (&prompt11)[kClubLineCount + 2] = kClubRows.row;
const PromptRow (&prompt5)[kSecurityLineCount + 2] = kSecurityRows.row;
const PromptRow (&prompt8)[kPublicRecordsShown + 1] = kPublicRecordRows.row;
const PromptRow (&prompt9)[kClubRecordsShown + 1] = kClubRecordRows.row;
const PromptRow (&prompt6)[kSecurityRecordsShown + 1] = kSecurityRecordRows.row;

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
