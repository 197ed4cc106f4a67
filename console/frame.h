// The frame every screen shares: title line, lettered option lines, the
// bottom hint line, and the main menu's centred items, with the lines and
// columns they stand on. Colours come from the host's colour chart.
#pragma once
#include <cstdint>

#include "console/prompts.h"

namespace yako {

// Colour chart entries the editor uses.
enum ChartEntry {
  kChartNormal = 1,
  kChartHighlightFg = 2,
  kChartHighlightBg = 3,
  kChartTitle = 6,
  kChartMenuTitle = 8,
  kChartMenuVersion = 10,
  kChartLetter = 11,
};
int Chart(int entry);  // config.Colorchart[entry], as a colour 0-15

// Where things stand, in screen lines and columns counted from 1 ------------

constexpr int kFirstOptionLine = 3;    // row 0 of a screen's table, letter A
constexpr int kLabelColumn = 4;        // where an option line's label starts
constexpr int kFirstMenuItemLine = 6;  // item A of the main menu
constexpr int kHintLine = 24;          // the bottom hint line

// Row r of a screen's table stands on line r + 3; a line gives back its row
// (below 0 or past the table for a line without one).
inline int LineOfRow(int row) { return row + kFirstOptionLine; }
inline int RowOfLine(int line) { return line - kFirstOptionLine; }
// Item k of the main menu stands on line k + 6.
inline int LineOfMenuItem(int item) { return item + kFirstMenuItemLine; }
inline int MenuItemOfLine(int line) { return line - kFirstMenuItemLine; }

// The line and column of the last click (curx, cury of the input reader + 1).
int ClickedLine();
int ClickedColumn();
// The letter code a click on a line stands for: the letter of the row on that
// line (line 3 is A), as an 8-bit value, whether or not the screen has the row.
uint8_t LetterOfClickedLine();

// The bottom hint line ------------------------------------------------------

// What a left click on the bottom line means; kNotBottom for any other line.
enum class BottomClick { kNotBottom, kLeave, kRestore };

// One part of the hint line: its text, the column it is drawn from, and what
// a click on it means. A part's clicks reach from the column after the text
// before it (column 1 for the first part) to the end of its own text; the
// last part's reach to the end of the line. So the leave half is columns 1
// to 39 and the restore half starts at column 40.
struct HintPart {
  const char* text;
  int column;
  BottomClick click;
};
inline constexpr HintPart kHintParts[] = {
    {" Press ESC or Right Button when Done  ", 2, BottomClick::kLeave},
    {"  Press F2 or ^U to Restore Old Value ", 41, BottomClick::kRestore},
};
// What a click on the hint line at this column means.
BottomClick HintClickAt(int column);
// What the last click means by the hint line's parts.
BottomClick ClassifyBottomClick();

// Drawing -------------------------------------------------------------------

int DisplayMenu(int menu);
int DrawESCMsg();
int TextColor(int color);
int8_t DisplayOption(int row, const PromptRow* message, int8_t letter);
int MainMenuItem(int8_t row, int x, const PromptRow* message, int selected);
int AllMainMenuItems(int menunum, int selected);
int DrawMenu(int menu_no, int selected);

// Writes up to n bytes of text at the cursor, each as its glyph in the
// current colours (a control byte from a file or typed into a field neither
// vanishes nor moves the cursor), then blanks up to `width` cells when width
// is larger. Stops at the window's right edge rather than wrapping. Leaves
// the cursor after what it wrote.
void WriteGlyphs(const char* text, int n, int width = 0);

// Highlight colours on, and the plain colours (entry 1 on black).
void HighlightColors();
void PlainColors();

// The focus (where the terminal's cursor stands) on the first cell of a
// screen line drawn in the highlight colours, or at the line's start when
// it has none. Called after drawing a highlighted item or value.
void FocusOnHighlight(int line);

}  // namespace yako
