// How the terminal shows the screen model: DOS colours in the colours the
// terminal has, code page 437 in the characters it can show, the notice for a
// terminal that is too small, and whether it reports the mouse. Plain
// functions of their arguments, so they can be tried without a terminal.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::term {

// What the terminal offers for colour.
enum class ColorDepth {
  kNone,            // monochrome: bold and reverse only
  kEight,           // 8 colours: bright foregrounds as bold, bright backgrounds dark
  kSixteenOnEight,  // 16 foregrounds, but too few pairs for bright backgrounds
  kSixteen,         // 16 foregrounds on 16 backgrounds
};
ColorDepth color_depth(int colors, int pairs);

// A cell's colours as curses sees them: curses colour numbers (0 black,
// 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, 8-15 bright),
// -1 for none (monochrome), and the attributes that stand in for what is missing.
struct Look {
  short fg = 7, bg = 0;
  bool bold = false;
  bool reverse = false;
  bool blank = false;  // text in its background's colour: shown as a blank
};
Look look_of(uint8_t dos_attr, ColorDepth depth);

// The curses colour of a DOS colour 0-15 (1 blue is 4, 4 red is 1, ...).
short curses_color(int dos_color);

// The colour pairs this depth needs, numbered from 1: every foreground on
// every background the depth can show (on 8 colours all but white on white).
// 0 for monochrome.
int pairs_needed(ColorDepth depth);
// The pair number (1 ... pairs_needed) of a look's colours.
short pair_of(const Look& look, ColorDepth depth);

// Whether a terminal with these many colours and pairs shows 16 backgrounds
// through pairs given out as cells first need them (a PairBook): it has 16
// colours but too few pairs for every combination (xterm-16color has 256,
// pair 0 being the terminal's own), and the editor uses only a handful.
bool books_pairs(int colors, int pairs);

// The pairs given out so far, by curses foreground and background.
struct PairBook {
  int capacity = 0;  // pairs the terminal has beyond pair 0
  int given = 0;
  short number[16][16] = {};  // 0: none given out yet
};
PairBook pair_book(int pairs);

struct BookedPair {
  short number = 0;      // 0: every pair is given out already
  short fg = 0, bg = 0;  // the colours the pair shows
  bool fresh = false;    // given out just now: still to be defined on the terminal
};
// The pair of a look's colours at 16 colours, given out now when it is new.
// Text in its background's colour, drawn as a blank, shares a pair of that
// background with readable text.
BookedPair book_pair(PairBook& book, const Look& look);

// The character a code page 437 byte is shown as: its Unicode character on a
// UTF-8 terminal when that takes one column (`width` as wcwidth gives it),
// otherwise its nearest ASCII.
char32_t glyph_of(uint8_t b, bool utf8, int width);

// What the screen needs of the terminal: 80 columns and 24 lines. The
// screens never draw on line 25 of the screen model; a terminal of 24 lines
// leaves it out.
constexpr int kColumnsNeeded = 80;
constexpr int kLinesNeeded = 24;
bool too_small(int cols, int rows);

// The notice shown instead of the screen while the terminal is too small,
// each line cut to the terminal's width, no more lines than it has.
std::vector<std::string> small_notice(int cols, int rows);

// Whether a terminal reports mouse events, from its description: a key string
// for mouse reports (kmous), or a terminal of the xterm family; never the
// Linux console.
bool reports_mouse(const std::string& term_name, bool has_kmous);
// Whether a terminal whose description names no bracketed paste (BE, BD)
// still offers xterm's mode 2004: the terminals of the xterm family above.
bool offers_bracketed_paste(const std::string& term_name);

// Whether the environment's NO_COLOR asks for no colours: set to anything
// but the empty text.
bool no_color_asked(const char* no_color);

// Whether a locale's character set (nl_langinfo(CODESET)) is UTF-8.
bool codeset_is_utf8(const std::string& codeset);

// Drops the padding marks ("$<5>", "$<2*/>") from a terminfo string, for
// writing it out directly.
std::string without_padding(const std::string& cap);

}  // namespace platform::term
