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

// Highlight colours on, and the plain colours (entry 1 on black).
void HighlightColors();
void PlainColors();

}  // namespace yako
