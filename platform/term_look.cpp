// The terminal's looks as plain functions: colours and pairs by depth, pairs
// given out as needed, glyphs, the notice, the mouse and locale decisions.
#include "platform/term_look.h"

#include <cctype>
#include <cstdio>

#include "platform/cp437.h"

namespace platform::term {

namespace {

// Curses colour numbers of the DOS colours 0-7, in DOS order.
constexpr short kCursesOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Text in the same colour as its background that was not meant to be
// invisible (blue on light blue after the light blue became blue): black on
// the coloured backgrounds, light grey on black.
short readable_on(short bg) { return bg == 0 ? 7 : 0; }

}  // namespace

ColorDepth color_depth(int colors, int pairs) {
  if (colors >= 16 && pairs >= 257) return ColorDepth::kSixteen;
  if (colors >= 16 && pairs >= 129) return ColorDepth::kSixteenOnEight;
  if (colors >= 8 && pairs >= 64) return ColorDepth::kEight;
  return ColorDepth::kNone;
}

short curses_color(int dos_color) {
  const int c = dos_color & 15;
  return static_cast<short>(kCursesOfDos[c & 7] + (c & 8));
}

Look look_of(uint8_t dos_attr, ColorDepth depth) {
  const int fg = dos_attr & 15, bg = dos_attr >> 4;
  Look look;
  // Text in the colour of its background is not seen on the PC's screen; the
  // stand-ins for missing colours (bold, black for white) would show it.
  look.blank = fg == bg;
  switch (depth) {
    case ColorDepth::kSixteen:
      look.fg = curses_color(fg);
      look.bg = curses_color(bg);
      return look;
    case ColorDepth::kSixteenOnEight:
      look.fg = curses_color(fg);
      look.bg = curses_color(bg & 7);
      break;
    case ColorDepth::kEight:
      look.fg = curses_color(fg & 7);
      look.bg = curses_color(bg & 7);
      look.bold = fg >= 8;
      break;
    case ColorDepth::kNone:
      look.fg = look.bg = -1;
      look.bold = fg >= 8;
      look.reverse = bg != 0;
      return look;
  }
  if (look.fg == look.bg && !look.bold && fg != bg) look.fg = readable_on(look.bg);
  // White on white has no pair of its own on 8 colours (the Linux console
  // offers 64 pairs, pair 0 being the terminal's default): black on white.
  if (depth == ColorDepth::kEight && look.fg == 7 && look.bg == 7) look.fg = 0;
  return look;
}

int pairs_needed(ColorDepth depth) {
  switch (depth) {
    case ColorDepth::kSixteen: return 256;
    case ColorDepth::kSixteenOnEight: return 128;
    case ColorDepth::kEight: return 63;
    case ColorDepth::kNone: return 0;
  }
  return 0;
}

short pair_of(const Look& look, ColorDepth depth) {
  switch (depth) {
    case ColorDepth::kSixteen:
    case ColorDepth::kSixteenOnEight:
      return static_cast<short>(1 + look.bg * 16 + look.fg);
    case ColorDepth::kEight:
      return static_cast<short>(1 + look.bg * 8 + look.fg);
    case ColorDepth::kNone:
      return 0;
  }
  return 0;
}

bool books_pairs(int colors, int pairs) {
  return colors >= 16 && color_depth(colors, pairs) != ColorDepth::kSixteen;
}

PairBook pair_book(int pairs) {
  PairBook book;
  book.capacity = pairs > 1 ? pairs - 1 : 0;
  return book;
}

BookedPair book_pair(PairBook& book, const Look& look) {
  BookedPair booked;
  booked.bg = look.bg & 15;
  booked.fg = look.blank ? readable_on(booked.bg) : static_cast<short>(look.fg & 15);
  short& number = book.number[booked.fg][booked.bg];
  if (number == 0 && book.given < book.capacity) {
    number = static_cast<short>(++book.given);
    booked.fresh = true;
  }
  booked.number = number;
  return booked;
}

char32_t glyph_of(uint8_t b, bool utf8, int width) {
  if (utf8 && width == 1) return cp437_to_unicode(b);
  return static_cast<unsigned char>(cp437_to_ascii(b));
}

bool too_small(int cols, int rows) { return cols < kColumnsNeeded || rows < kLinesNeeded; }

std::vector<std::string> small_notice(int cols, int rows) {
  char needs[64], size[64];
  std::snprintf(needs, sizeof needs, "The screen needs %d x %d characters.", kColumnsNeeded, kLinesNeeded);
  std::snprintf(size, sizeof size, "This terminal has %d x %d.", cols, rows);
  std::vector<std::string> lines = {needs, size, "Please make the terminal larger."};
  if (rows < 0) rows = 0;
  if (lines.size() > static_cast<size_t>(rows)) lines.resize(static_cast<size_t>(rows));
  for (std::string& line : lines)
    if (cols >= 0 && line.size() > static_cast<size_t>(cols)) line.resize(static_cast<size_t>(cols));
  return lines;
}

bool reports_mouse(const std::string& term_name, bool has_kmous) {
  // The Linux console reports the mouse only with gpm running, which nothing
  // here can tell; its description names a mouse key string all the same.
  if (term_name.compare(0, 5, "linux") == 0) return false;
  if (has_kmous) return true;
  static const char* const kFamily[] = {"xterm", "rxvt",    "urxvt", "screen",  "tmux",
                                        "putty", "alacritty", "kitty", "foot",  "wezterm",
                                        "konsole", "gnome", "vte",   "mintty",  "iterm",
                                        "contour", "mlterm", "st-",  "ms-terminal"};
  for (const char* family : kFamily)
    if (term_name.compare(0, std::string(family).size(), family) == 0) return true;
  return term_name == "st";
}

bool offers_bracketed_paste(const std::string& term_name) { return reports_mouse(term_name, false); }

bool no_color_asked(const char* no_color) { return no_color != nullptr && *no_color != 0; }

bool codeset_is_utf8(const std::string& codeset) {
  std::string plain;
  for (char c : codeset)
    if (c != '-' && c != '_') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return plain == "utf8";
}

std::string without_padding(const std::string& cap) {
  std::string out;
  for (size_t i = 0; i < cap.size(); ++i) {
    if (cap[i] == '$' && i + 1 < cap.size() && cap[i + 1] == '<') {
      const size_t end = cap.find('>', i + 2);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out += cap[i];
  }
  return out;
}

}  // namespace platform::term
