// The frame every screen shares: title line, lettered option lines, the
// bottom line, and the main menu's centred items. Colours come from the
// host's colour chart.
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

}  // namespace yako
