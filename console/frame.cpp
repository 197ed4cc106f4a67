#include "console/frame.h"

#include <cstring>

#include "console/mouse.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "store/hostcfg.h"
#include "store/version.h"

namespace yako {

namespace {

constexpr const char* kMenuTitle = "Y.A.K.O. Parlorama Configuration Menu";

void centred(int line, const char* text) {
  dos::gotoxy(40 - static_cast<int>(std::strlen(text)) / 2, line);
  dos::cputs(text);
}

}  // namespace

int Chart(int entry) { return config.Colorchart[entry] & 0x0F; }

int TextColor(int color) {
  dos::textcolor(color);
  return 0;
}

void HighlightColors() {
  dos::textcolor(Chart(kChartHighlightFg));
  dos::textbackground(Chart(kChartHighlightBg));
}

void PlainColors() {
  dos::textcolor(Chart(kChartNormal));
  dos::textbackground(0);
}

void WriteGlyphs(const char* text, int n, int width) {
  dos::text_info ti;
  dos::gettextinfo(&ti);
  const int line = ti.wintop + ti.cury - 1;
  int col = ti.winleft + ti.curx - 1;
  const int length = static_cast<int>(strnlen(text, static_cast<size_t>(n > 0 ? n : 0)));
  const int cells = width > length ? width : length;
  for (int i = 0; i < cells && col <= ti.winright; ++i, ++col) {
    const uint8_t cell[2] = {i < length ? static_cast<uint8_t>(text[i]) : uint8_t{' '}, ti.attribute};
    dos::puttext(col, line, col, line, cell);
  }
  if (col <= ti.winright) dos::gotoxy(col - ti.winleft + 1, ti.cury);
}

int DisplayMenu(int menu) {
  dos::start_full_screen();
  hide_cursor();
  dos::window(1, 1, 80, 24);
  dos::clrscr();
  if (menu == 1) {
    TextColor(Chart(kChartMenuTitle));
    centred(1, kMenuTitle);
    char version[40] = "Version ";
    std::strcat(version, kVersion);
    TextColor(Chart(kChartMenuVersion));
    centred(2, version);
    TextColor(Chart(kChartMenuVersion));
    dos::gotoxy(25, 24);
    dos::cputs("Press ESC or Right Button to Exit");
  } else if (menu >= 2 && menu <= 7) {
    TextColor(Chart(kChartTitle));
    dos::gotoxy(1, 1);
    dos::cputs(promptheader[menu - 1]);
    dos::gotoxy(79 - 17, 1);
    dos::cputs("Press F1 for help");
    DrawESCMsg();
  }
  show_cursor();
  return 0;
}

int DrawESCMsg() {
  HighlightColors();
  dos::gotoxy(2, 24);
  dos::cputs(" Press ESC or Right Button when Done  ");
  dos::gotoxy(dos::wherex() + 1, 24);
  dos::cputs("  Press F2 or ^U to Restore Old Value ");
  dos::textbackground(0);
  return 0;
}

int8_t DisplayOption(int row, const PromptRow* message, int8_t letter) {
  TextColor(Chart(kChartLetter));
  dos::gotoxy(1, row);
  dos::putch(letter);
  TextColor(Chart(kChartNormal));
  dos::cputs(". ");
  dos::cputs(message->label);
  return letter;
}

int MainMenuItem(int8_t row, int x, const PromptRow* message, int selected) {
  if (x == selected) {
    HighlightColors();
  } else {
    TextColor(Chart(kChartNormal));
  }
  dos::gotoxy(38 - LabelLength(*message) / 2, row);
  dos::cprintf(" %c. %s ", 'A' + x, message->label);
  dos::textbackground(0);
  return x;
}

int AllMainMenuItems(int menunum, int selected) {
  const PromptRow* table = promptlist[menunum - 1];
  DisplayMenu(menunum);
  const int rows = PromptRows(table);
  for (int x = 0; x < rows; ++x)
    if (x != selected) MainMenuItem(static_cast<int8_t>(x + 6), x, &table[x], selected);
  if (selected >= 0 && selected < rows)
    MainMenuItem(static_cast<int8_t>(selected + 6), selected, &table[selected], selected);
  show_cursor();
  return 0;
}

int DrawMenu(int menu_no, int selected) {
  AllMainMenuItems(menu_no, selected);
  return 0;
}

}  // namespace yako
