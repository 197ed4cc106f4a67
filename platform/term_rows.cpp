// Which cells of a row the terminal holds erased and which written, and the
// steps from what a row holds to that.
#include "platform/term_rows.h"

#include <map>

namespace platform::term {

bool same_held(const Held& a, const Held& b) {
  if (a.kind != b.kind || a.kind == Held::kUnknown) return false;
  if (a.kind == Held::kErased) return a.bg == b.bg;
  return a.ch == b.ch && a.attr == b.attr;
}

Held erased_in(short bg) {
  Held held;
  held.kind = Held::kErased;
  held.bg = bg;
  return held;
}

namespace {

// Where the run of erasable blanks of one background that begins at `col` ends.
int run_end(const Wanted* cells, int n, int col) {
  int end = col + 1;
  while (end < n && cells[end].erasable && cells[end].bg == cells[col].bg) ++end;
  return end;
}

// Whether a run of erasable blanks is erased: any run after the row's last
// text, where the terminal can erase it; a run before from
// kEraseRunAtLeast cells on.
bool erased_run(int length, bool after_text, bool at_end, const Erasing& erasing) {
  if (at_end && erasing.to_end) return true;
  return erasing.chars && (after_text || length >= kEraseRunAtLeast);
}

// Where the row's last text is (-1: none).
int last_text(const Wanted* cells, int n) {
  int last = n - 1;
  while (last >= 0 && cells[last].blank) --last;
  return last;
}

}  // namespace

void held_row(const Wanted* cells, int n, const Erasing& erasing, Held* out) {
  const int text_end = last_text(cells, n) + 1;
  int col = 0;
  while (col < n) {
    const int end = cells[col].erasable ? run_end(cells, n, col) : col + 1;
    // The blank just before text is written, whatever its look: a highlight
    // that begins with a blank moves on and off it with no erase, and the
    // run on its left stays as it is.
    const int erased_end = end < n && !cells[end].blank ? end - 1 : end;
    const bool erased =
        cells[col].erasable && erased_run(erased_end - col, col >= text_end, end == n, erasing);
    for (int k = col; k < end; ++k) {
      Held& held = out[k];
      held = Held{};
      if (erased && k < erased_end) {
        held.kind = Held::kErased;
        held.bg = cells[k].bg;
      } else {
        held.kind = Held::kWritten;
        held.ch = cells[k].ch;
        held.attr = cells[k].attr;
      }
    }
    col = end;
  }
  // A written blank just before text is written in the text's look where
  // that shows the same background: no change of colours for it alone.
  for (int k = 0; k + 1 < n; ++k) {
    const Wanted &blank = cells[k], &next = cells[k + 1];
    if (out[k].kind != Held::kWritten || !blank.blank || next.blank) continue;
    if (blank.reverse || next.reverse || blank.bg != next.bg) continue;
    out[k].ch = ' ';
    out[k].attr = out[k + 1].attr;
  }
}

int written_width(const Held* cells, int n) {
  int width = 0;
  for (int k = 0; k < n; ++k)
    if (cells[k].kind == Held::kWritten) width = k + 1;
  return width;
}

std::vector<Step> row_steps(const Held* held, int written, const Held* target, int n, const Erasing& erasing) {
  std::vector<Step> steps;
  std::vector<Held> shown(held, held + n);
  // A row written wider than it is to be is erased whole first, as a clear
  // of the whole terminal leaves it (its last cell is one to be erased).
  if (erasing.whole && written > written_width(target, n)) {
    Step whole;
    whole.kind = Step::kEraseToEnd;
    whole.count = n;
    whole.bg = erasing.to_end ? target[n - 1].bg : erasing.beyond;
    steps.push_back(whole);
    for (Held& cell : shown) cell = erased_in(whole.bg);
  }
  int col = 0;
  while (col < n) {
    if (same_held(shown[col], target[col])) {
      ++col;
      continue;
    }
    Step step;
    step.col = col;
    if (target[col].kind != Held::kErased) {
      steps.push_back(step);
      ++col;
      continue;
    }
    // The cells to be erased in this background from here on: to the row's
    // end where they reach it, else in place up to the last that differs.
    step.bg = target[col].bg;
    int end = col + 1;
    while (end < n && target[end].kind == Held::kErased && target[end].bg == step.bg) ++end;
    int last = col;
    for (int k = col; k < end; ++k)
      if (!same_held(shown[k], target[k])) last = k;
    if (end == n && erasing.to_end) {
      step.kind = Step::kEraseToEnd;
      step.count = n - col;
    } else {
      step.kind = Step::kEraseChars;
      step.count = last - col + 1;
    }
    steps.push_back(step);
    col = last + 1;
  }
  return steps;
}

void held_after(const Step& step, const Held* target, int n, Held* shown, int& written) {
  if (step.kind == Step::kWrite) {
    shown[step.col] = target[step.col];
    if (written < step.col + 1) written = step.col + 1;
    return;
  }
  for (int k = step.col; k < step.col + step.count && k < n; ++k) shown[k] = erased_in(step.bg);
  if (step.kind == Step::kEraseToEnd && step.col == 0) written = 0;
}

short most_erased_background(const Held* cells, int n, short otherwise) {
  std::map<short, int> count;
  for (int k = 0; k < n; ++k)
    if (cells[k].kind == Held::kErased) ++count[cells[k].bg];
  short best = otherwise;
  int most = 0;
  for (const auto& [bg, times] : count)
    if (times > most) {
      best = bg;
      most = times;
    }
  return best;
}

}  // namespace platform::term
