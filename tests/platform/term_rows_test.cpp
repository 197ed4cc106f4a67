// What the terminal holds of a row, erased or written: a row brought there
// by updates holds exactly what a row drawn whole after a clear holds, as a
// terminal that keeps erased cells apart from written ones (tmux) shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/term_rows.h"

namespace platform::term {
namespace {

constexpr int kWidth = 24;

// A row of the model: its characters, and a letter for each cell's look:
// k white on black, c cyan on black, b white on blue, r reverse video.
struct Row {
  std::string text, looks;
};

uint8_t attr_of(char look) { return look == 'b' ? 0x1F : look == 'r' ? 0x70 : look == 'c' ? 0x0B : 0x07; }

std::vector<Wanted> wanted(const Row& row) {
  EXPECT_EQ(row.text.size(), static_cast<size_t>(kWidth)) << row.text;
  EXPECT_EQ(row.looks.size(), static_cast<size_t>(kWidth)) << row.looks;
  std::vector<Wanted> cells(kWidth);
  for (int k = 0; k < kWidth; ++k) {
    Wanted& c = cells[k];
    c.ch = static_cast<uint8_t>(row.text[k]);
    c.attr = attr_of(row.looks[k]);
    c.blank = c.ch == ' ';
    c.erasable = c.blank && row.looks[k] != 'r';
    c.bg = row.looks[k] == 'b' ? 4 : 0;
    c.reverse = row.looks[k] == 'r';
  }
  return cells;
}

std::vector<Held> target_of(const Row& row, const Erasing& erasing) {
  const std::vector<Wanted> cells = wanted(row);
  std::vector<Held> target(kWidth);
  held_row(cells.data(), kWidth, erasing, target.data());
  return target;
}

// A row as tmux keeps it, moved only by what is sent: a write holds the
// character and attribute the writer sends and widens the row's written part; an erase holds the cells
// erased in its background; an erase from the first column to the end makes
// the row unwritten again. Its capture shows the written part only.
struct Terminal {
  std::vector<Held> cells;
  int written = 0;
};

Terminal cleared(short bg) { return Terminal{std::vector<Held>(kWidth, erased_in(bg)), 0}; }

void send(Terminal& t, const std::vector<Step>& steps, const std::vector<Held>& sent) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::kWrite: {
        Held& cell = t.cells[step.col];
        cell.kind = Held::kWritten;
        cell.ch = sent[step.col].ch;
        cell.attr = sent[step.col].attr;
        t.written = std::max(t.written, step.col + 1);
        break;
      }
      case Step::kEraseToEnd:
        for (int k = step.col; k < kWidth; ++k) t.cells[k] = erased_in(step.bg);
        if (step.col == 0) t.written = 0;
        break;
      case Step::kEraseChars:
        for (int k = step.col; k < step.col + step.count; ++k) t.cells[k] = erased_in(step.bg);
        break;
    }
  }
}

// 'w' for a written cell, 'e' for an erased one, '?' for neither.
std::string kinds(const std::vector<Held>& cells) {
  std::string s;
  for (const Held& h : cells) s += h.kind == Held::kWritten ? 'w' : h.kind == Held::kErased ? 'e' : '?';
  return s;
}

std::string differences(const Terminal& a, const Terminal& b) {
  std::string s;
  if (a.written != b.written) s += "written " + std::to_string(a.written) + " and " + std::to_string(b.written) + "; ";
  for (int k = 0; k < kWidth; ++k)
    if (!same_held(a.cells[k], b.cells[k])) s += "cell " + std::to_string(k) + " ";
  return s;
}

// The writer's side: what it believes the row holds, moved step by step.
struct Writer {
  std::vector<Held> shown;
  int written = 0;
};

// Brings the terminal's row to the model's row as the screen does: the steps.
std::vector<Step> update(Terminal& t, Writer& w, const Row& row, const Erasing& erasing) {
  const std::vector<Held> target = target_of(row, erasing);
  const std::vector<Step> steps = row_steps(w.shown.data(), w.written, target.data(), kWidth, erasing);
  for (const Step& step : steps) held_after(step, target.data(), kWidth, w.shown.data(), w.written);
  send(t, steps, target);
  return steps;
}

// The row drawn whole on a terminal cleared in `bg`, by a writer that knows
// the clear or not (it was ncurses').
Terminal drawn_whole(const Row& row, short bg, const Erasing& erasing, bool known = true) {
  Terminal t = cleared(bg);
  Writer w{known ? t.cells : std::vector<Held>(kWidth), 0};
  update(t, w, row, erasing);
  return t;
}

const Row kMenuItem{"          A. Paths      ", "kkkkkkkkkkkkkkkkkkkkkkkk"};
const Row kMenuItemLit{"          A. Paths      ", "kkkkkkkkkbbbbbbbbbbbbkkk"};
const Row kField{"Path ....  .\\           ", "kkkkkkkkkkkkkkkkkkkkkkkk"};
const Row kFieldLit{"Path ....  .\\           ", "kkkkkkkkkkbbbbbbbbbbbbkk"};
const Row kShort{"Yes                     ", "kkkkkkkkkkkkkkkkkkkkkkkk"};
const Row kBlank{"                        ", "kkkkkkkkkkkkkkkkkkkkkkkk"};
const Row kBlankBlue{"                        ", "bbbbbbbbbbbbbbbbbbbbbbbb"};
const Row kGap{"Left           Right    ", "kkkkkbbbbbbbbbbkkkkkkkkk"};
const Row kReverseTail{"Bar                     ", "kkkkkkkkkkkkkkkkkkkkrrrr"};
const Row kBoxes{"|  |        |   |       ", "kbbkkkkkkkkkkbbbkkkkkkkk"};

TEST(TermRows, UpdatesLeaveWhatADrawingAfterAClearLeaves) {
  const std::vector<std::vector<Row>> sequences = {
      {kMenuItemLit, kMenuItem, kMenuItemLit, kMenuItem},
      {kField, kFieldLit, kField, kShort, kFieldLit},
      {kFieldLit, kShort, kBlank, kBlankBlue, kGap, kBlank},
      {kGap, kReverseTail, kBoxes, kMenuItemLit, kBlankBlue, kReverseTail},
      {kBoxes, kGap, kBoxes, kShort, kBoxes},
  };
  // The row as wide as the terminal's lines or narrower (erased whole in
  // black then), with and without erases in place, without any erase.
  const Erasing erasings[] = {{true, true, true}, {true, true, false}, {true, false, true, 0},
                              {true, false, false, 0}, {false, false, false}};
  const short clears[] = {kOwnBackground, 0, 4};
  for (const Erasing& erasing : erasings)
    for (short first_clear : clears)
      for (size_t s = 0; s < sequences.size(); ++s) {
        const std::vector<Row>& rows = sequences[s];
        Terminal t = drawn_whole(rows[0], first_clear, erasing);
        Writer w{t.cells, t.written};
        for (size_t i = 1; i < rows.size(); ++i) {
          update(t, w, rows[i], erasing);
          const std::string where = "sequence " + std::to_string(s) + " row " + std::to_string(i) + ", erasing " +
                                    std::to_string(erasing.whole) + std::to_string(erasing.to_end) +
                                    std::to_string(erasing.chars) + ", cleared in " + std::to_string(first_clear);
          for (short clear : clears)
            for (bool known : {true, false}) {
              const Terminal whole = drawn_whole(rows[i], clear, erasing, known);
              EXPECT_EQ(differences(t, whole), "") << where << ", drawn whole after a clear in " << clear
                                                   << (known ? "" : " not known to the writer") << ": "
                                                   << kinds(t.cells) << " and " << kinds(whole.cells);
            }
          EXPECT_EQ(differences(t, Terminal{w.shown, w.written}), "") << where << ": the writer lost track";
        }
      }
}

TEST(TermRows, WhatIsErasedFollowsTheRowAlone) {
  const Erasing both{true, true, true}, to_end{true, true, false}, neither{};
  struct Case {
    Row row;
    Erasing erasing;
    const char* held;
  } cases[] = {
      // Blanks before text from 8 on, but for the one next to it; all after the last text.
      {kMenuItem, both, "eeeeeeeeewwwwwwwwweeeeee"},
      {kMenuItemLit, both, "eeeeeeeeewwwwwwwwweeeeee"},
      {kFieldLit, both, "wwwwwwwwwwwwweeeeeeeeeee"},
      // A run of blue before text, long enough; the black one too short.
      {kGap, both, "wwwwweeeeeeeeewwwwwweeee"},
      // Without an erase in place only the end of the row is erased.
      {kGap, to_end, "wwwwwwwwwwwwwwwwwwwweeee"},
      {kBlank, both, "eeeeeeeeeeeeeeeeeeeeeeee"},
      {kBlank, neither, "wwwwwwwwwwwwwwwwwwwwwwww"},
      // Blanks no erase shows are written, and all before them.
      {kReverseTail, to_end, "wwwwwwwwwwwwwwwwwwwwwwww"},
      {kReverseTail, both, "wwweeeeeeeeeeeeeeeeewwww"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kinds(target_of(c.row, c.erasing)), c.held) << c.row.text << " / " << c.row.looks;
}

TEST(TermRows, AHighlightMovedOnAndOffKeepsTheRowsWrittenWidth) {
  const Erasing both{true, true, true};
  for (const auto& [from, to] : {std::pair{kMenuItemLit, kMenuItem}, std::pair{kMenuItem, kMenuItemLit},
                                 std::pair{kFieldLit, kField}, std::pair{kField, kFieldLit}}) {
    Terminal t = drawn_whole(from, 0, both);
    Writer w{t.cells, t.written};
    const std::vector<Step> steps = update(t, w, to, both);
    ASSERT_FALSE(steps.empty());
    EXPECT_FALSE(steps[0].kind == Step::kEraseToEnd && steps[0].col == 0) << to.looks << ": erased whole";
    // Only the cells whose look changed, and the blanks after the text.
    for (const Step& step : steps)
      EXPECT_TRUE(from.looks[step.col] != to.looks[step.col] || step.kind != Step::kWrite)
          << to.looks << ": cell " << step.col << " written again";
  }
}

TEST(TermRows, ARowWrittenWiderThanItIsToBeIsErasedWhole) {
  const Erasing both{true, true, true};
  Terminal t = drawn_whole(kField, 0, both);
  Writer w{t.cells, t.written};
  const std::vector<Step> steps = update(t, w, kShort, both);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps[0].kind, Step::kEraseToEnd);
  EXPECT_EQ(steps[0].col, 0);
  EXPECT_EQ(w.written, 3);
}

TEST(TermRows, ABlankBeforeTextIsWrittenInTheTextsColours) {
  const Row row{"Title     Name  X  Y    ", "kkkkkkkkkkcccckkbkkrkkkk"};
  const std::vector<Held> held = target_of(row, Erasing{});
  std::string attrs;
  for (const Held& h : held) attrs += h.attr == 0x0B ? 'c' : h.attr == 0x1F ? 'b' : h.attr == 0x70 ? 'r' : 'k';
  // Before "Name" the blank takes cyan; not before X (blue: another background)
  // nor Y (in reverse video); the blanks of the run before it keep their own.
  EXPECT_EQ(attrs, "kkkkkkkkkccccckkbkkrkkkk");
  EXPECT_EQ(held[9].ch, ' ');
  EXPECT_EQ(held[14].attr, 0x07);
}

TEST(TermRows, TheClearTakesTheBackgroundMostCellsAreErasedIn) {
  const Erasing both{true, true, true};
  std::vector<Held> cells = target_of(kBlankBlue, both);
  const std::vector<Held> black = target_of(kMenuItem, both);
  EXPECT_EQ(most_erased_background(cells.data(), kWidth, kOwnBackground), 4);
  cells.insert(cells.end(), black.begin(), black.end());
  cells.insert(cells.end(), black.begin(), black.end());
  EXPECT_EQ(most_erased_background(cells.data(), static_cast<int>(cells.size()), kOwnBackground), 0);
  const std::vector<Held> written = target_of(kBlank, Erasing{});
  EXPECT_EQ(most_erased_background(written.data(), kWidth, kOwnBackground), kOwnBackground);
}

}  // namespace
}  // namespace platform::term
