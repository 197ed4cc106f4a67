// The screen frame: titles, the bottom hint line and its click rule, option
// lines and the main menu's items, drawn in the host's chart colours.
#include "console/frame.h"

#include <cstring>
#include <iterator>

#include "console/input.h"
#include "console/mouse.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "store/hostcfg.h"
#include "store/version.h"

namespace yako {

namespace {

// A fixed column: DrawCentred would start this text of 33 characters at column 24.
constexpr int kMenuExitColumn = 25;  // "Press ESC or Right Button to Exit"
// The hint is 17 characters long, so it fills columns 62 to 78; a longer text needs a smaller
// column.
constexpr int kHelpHintColumn = 79 - 17;

// The first `length` characters of text centred on the line: from column
// 40 - length / 2.
void DrawCentred(int line, const char* text, int length) {
  // The division rounds down, so 11 characters start at column 35. The precision in the format
  // stops the output at length, which keeps a title's trailing blanks off the screen.
  platform::gotoxy(40 - length / 2, line);
  platform::cprintf("%.*s", length, text);
}

// The main menu's title is its entry of promptheader without the blanks
// that end it there.
int TitleLength(const char* title) {
  int length = static_cast<int>(std::strlen(title));
  while (length > 0 && title[length - 1] == ' ') --length;
  return length;
}

void DrawMainMenuFrame() {
  TextColor(Chart(kChartMenuTitle));
  DrawCentred(1, promptheader[0], TitleLength(promptheader[0]));
  // "Version " takes 8 of the 40 bytes, which leaves room for a kVersion of at most 31 characters
  // and the terminating zero.
  char version[40] = "Version ";
  std::strcat(version, kVersion);
  TextColor(Chart(kChartMenuVersion));
  DrawCentred(2, version, static_cast<int>(std::strlen(version)));
  platform::gotoxy(kMenuExitColumn, kHintLine);
  platform::cputs("Press ESC or Right Button to Exit");
}

void DrawScreenFrame(int menu) {
  TextColor(Chart(kChartTitle));
  platform::gotoxy(1, 1);
  platform::cputs(promptheader[menu - 1]);
  platform::gotoxy(kHelpHintColumn, 1);
  platform::cputs("Press F1 for help");
  DrawESCMsg();
}

// The last column of a hint part's text.
int HintEnd(const HintPart& part) { return part.column + static_cast<int>(std::strlen(part.text)) - 1; }

}  // namespace

// Only the low four bits count, so the result is 0 to 15 and two of them fit in one attribute
// byte; an entry of 0x1F gives 15.
int Chart(int entry) { return config.Colorchart[entry] & 0x0F; }

// The mouse position counts from 0, screen lines and columns from 1.
int ClickedLine() { return cury + 1; }
int ClickedColumn() { return curx + 1; }

// Row 0 gives 'A' and row 2 gives 'C'. Nothing here checks that the line holds an option, so the
// caller has to compare the letter with its own rows.
uint8_t LetterOfClickedLine() { return static_cast<uint8_t>('A' + RowOfLine(ClickedLine())); }

// The first part that ends at or after the column wins, so a click in the gap between two parts
// counts for the right one, and a click beyond the last part counts for the last. This needs
// kHintParts in order from left to right.
BottomClick HintClickAt(int column) {
  for (const HintPart& part : kHintParts)
    if (column <= HintEnd(part)) return part.click;
  return kHintParts[std::size(kHintParts) - 1].click;
}

BottomClick ClassifyBottomClick() {
  if (ClickedLine() != kHintLine) return BottomClick::kNotBottom;
  return HintClickAt(ClickedColumn());
}

int TextColor(int color) {
  platform::textcolor(color);
  return 0;
}

void HighlightColors() {
  platform::textcolor(Chart(kChartHighlightFg));
  platform::textbackground(Chart(kChartHighlightBg));
}

void PlainColors() {
  platform::textcolor(Chart(kChartNormal));
  platform::textbackground(0);
}

// Finds the highlight by reading the line back from the screen, so it must be called after the
// highlighted cell is drawn. Without a match the focus goes to column 1.
void FocusOnHighlight(int line) {
  // Background in the high four bits, text colour in the low four: background 1 with text 15 is
  // 0x1F.
  const uint8_t highlight = static_cast<uint8_t>(Chart(kChartHighlightBg) << 4 | Chart(kChartHighlightFg));
  uint8_t cells[2 * platform::kScreenCols] = {};
  platform::gettext(1, line, platform::kScreenCols, line, cells);
  // Each cell is a character byte and then its attribute, so column 1 has its attribute at index 1
  // and column 2 at index 3.
  int col = 1;
  while (col <= platform::kScreenCols && cells[2 * col - 1] != highlight) ++col;
  platform::set_focus(col <= platform::kScreenCols ? col : 1, line);
}

// Puts cells directly with puttext, so bytes that cprintf would act on, such as a line feed,
// appear as glyphs. Text shorter than width is padded with blanks; longer text is not cut to
// width, only at the window's right edge.
void WriteGlyphs(const char* text, int n, int width) {
  platform::text_info ti;
  platform::gettextinfo(&ti);
  const int line = ti.wintop + ti.cury - 1;
  int col = ti.winleft + ti.curx - 1;
  const int length = static_cast<int>(strnlen(text, static_cast<size_t>(n > 0 ? n : 0)));
  const int cells = width > length ? width : length;
  for (int i = 0; i < cells && col <= ti.winright; ++i, ++col) {
    const uint8_t cell[2] = {i < length ? static_cast<uint8_t>(text[i]) : uint8_t{' '}, ti.attribute};
    platform::puttext(col, line, col, line, cell);
  }
  // puttext leaves the cursor where it was, so it is moved behind the text here, unless the
  // window's right edge was reached.
  if (col <= ti.winright) platform::gotoxy(col - ti.winleft + 1, ti.cury);
}

// Menu 1 gets the main menu's frame and 2 to 7 the ordinary one; any other number leaves an empty
// window.
int DisplayMenu(int menu) {
  platform::start_full_screen();
  hide_cursor();
  platform::focus_follows_cursor();  // until the screen draws its highlight
  platform::window(1, 1, 80, kHintLine);
  platform::clrscr();
  if (menu == 1)
    DrawMainMenuFrame();
  else if (menu >= 2 && menu <= 7)
    DrawScreenFrame(menu);
  show_cursor();
  return 0;
}

int DrawESCMsg() {
  HighlightColors();
  for (const HintPart& part : kHintParts) {
    platform::gotoxy(part.column, kHintLine);
    platform::cputs(part.text);
  }
  // Only the background is reset. The highlight's text colour stays set, so whoever draws next
  // must choose its own.
  platform::textbackground(0);
  return 0;
}

int8_t DisplayOption(int row, const PromptRow* message, int8_t letter) {
  TextColor(Chart(kChartLetter));
  platform::gotoxy(1, row);
  platform::putch(letter);
  TextColor(Chart(kChartNormal));
  platform::cputs(". ");
  platform::cputs(message->label);
  return letter;
}

int MainMenuItem(int8_t row, int x, const PromptRow* message, int selected) {
  if (x == selected) {
    HighlightColors();
  } else {
    TextColor(Chart(kChartNormal));
  }
  // The blanks, letter and dot add 5 cells to the label. A label of 20 starts the item at column
  // 28 and ends it at 52, centred on column 40.
  platform::gotoxy(38 - LabelLength(*message) / 2, row);
  platform::cprintf(" %c. %s ", 'A' + x, message->label);
  platform::textbackground(0);
  if (x == selected) FocusOnHighlight(row);
  return x;
}

int AllMainMenuItems(int menunum, int selected) {
  const PromptRow* table = promptlist[menunum - 1];
  DisplayMenu(menunum);
  const int rows = PromptRows(table);
  for (int x = 0; x < rows; ++x)
    if (x != selected) MainMenuItem(static_cast<int8_t>(LineOfMenuItem(x)), x, &table[x], selected);
  // The selected item is drawn last, so the cursor and the focus end on it. A selection outside
  // the table, such as -1, draws every item plain.
  if (selected >= 0 && selected < rows)
    MainMenuItem(static_cast<int8_t>(LineOfMenuItem(selected)), selected, &table[selected], selected);
  show_cursor();
  return 0;
}

int DrawMenu(int menu_no, int selected) {
  AllMainMenuItems(menu_no, selected);
  return 0;
}

}  // namespace yako
