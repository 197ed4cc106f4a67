// What the terminal is to hold in each cell of a row, erased or written, and
// the steps that bring a row there from what it holds. Some terminals keep an
// erased cell apart from a written one (tmux shows an erased cell without a
// foreground, and leaves erased cells at the end of a line out of what it
// shows of the line), so what a cell is to hold follows from the screen model
// alone: a row drawn whole after a clear and a row brought there by updates
// hold the same. Plain functions of their arguments.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::term {

// The background of a cell erased with no colour set: the terminal's own.
constexpr short kOwnBackground = -1;

// What the terminal holds in one cell.
struct Held {
  enum Kind : uint8_t {
    kUnknown,  // whatever the terminal was left with (never what a cell is to hold)
    kWritten,  // a character written in an attribute
    kErased,   // erased (cleared) in a background
  };
  Kind kind = kUnknown;
  uint8_t ch = 0, attr = 0;  // written: the character and its DOS attribute
  short bg = 0;              // erased: the background colour
};
bool same_held(const Held& a, const Held& b);
Held erased_in(short bg);

// One cell of the model as a row's plan sees it.
struct Wanted {
  uint8_t ch = ' ', attr = 0x07;
  bool blank = true;      // shows no character
  bool erasable = false;  // a blank that an erase shows as it is, in `bg`
  short bg = kOwnBackground;  // the background colour it shows
  bool reverse = false;       // in reverse video: its foreground shows as its background
};

// How the terminal erases: a row whole (from its first column to the end of
// the terminal's line), to the end of the row where the row's end is the
// terminal's line's end, a count of characters in place.
struct Erasing {
  bool whole = false;
  bool to_end = false;
  bool chars = false;  // only with `whole`
  // Where the terminal's lines are wider than the model: the background the
  // cells beyond it are erased in, which a row erased whole keeps.
  short beyond = kOwnBackground;
};

// The cells after a row's last text that erase as they are, are erased:
// tmux counts a row as far as it was written, so that the row's written
// width stays where its text ends while highlights come and go. Before the
// last text a run of erasable blanks of one background is erased from
// kEraseRunAtLeast cells on (an erase in place and a move past it cost about
// that many bytes), but for its last cell where text follows it. Every other
// cell is written.
constexpr int kEraseRunAtLeast = 8;

// What the terminal is to hold in each of a row's `n` cells. A written
// blank just before text is held as a space in the text's attribute where
// that shows the same background.
void held_row(const Wanted* cells, int n, const Erasing& erasing, Held* out);

// One thing sent for a row: a cell written, the row erased from a column to
// its end, or `count` cells erased from a column, in the background `bg`.
struct Step {
  enum Kind : uint8_t { kWrite, kEraseToEnd, kEraseChars };
  Kind kind = kWrite;
  int col = 0;
  int count = 1;
  short bg = 0;
};
// How many cells from the left of a row are written: up to its last written one.
int written_width(const Held* cells, int n);

// The steps, left to right, that make a row that holds `shown` hold `target`
// (as held_row made it): only cells that differ, a cell held erased that is
// to be written written again even with its character and attribute.
// `written` is how far the row was written since it was last erased whole
// (from its first column to its end, or with the terminal): tmux shows a
// row's erased cells up to there apart from those beyond, so a row written
// wider than it is to be is erased whole first (in the background of its
// last cell, or of the cells beyond the model).
std::vector<Step> row_steps(const Held* shown, int written, const Held* target, int n, const Erasing& erasing);

// What a row holds, and how far it is written, once a step is sent.
void held_after(const Step& step, const Held* target, int n, Held* shown, int& written);

// The background most cells of `n` are to be held erased in, the one of
// `otherwise` when none is: what a clear of the whole terminal best leaves.
short most_erased_background(const Held* cells, int n, short otherwise);

}  // namespace platform::term
