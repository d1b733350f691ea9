/*
 * Exercises the selection rules as plain functions: a test passes in a selection, an input and an
 * entry count, and compares the Step that comes back, so no window is needed. Key releases are
 * checked first, one by one and then in sequences that feed each returned selection into the next
 * call. Paging follows, with its wrap-around and the cells it may land on. The rows imply that
 * page times nine plus cell is an entry's index, and that a cell holds an entry only while this
 * index is below the count.
 */
#include "launcher/selection_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace tapcel_es {
namespace {

// Nine entries fill cells 0 to 8 of page 0, so a chosen cell there gives Launch and not the Redraw
// of an empty cell.
constexpr int kFullPage = 9;

// A row pairs one key and the prefix state with the expected result. Cells count from 0, so the
// digit '1' expects cellAfter 0 and '9' expects 8.
struct KeyCase {
  unsigned key;
  bool prefix;
  int cellAfter;
  Output output;
  bool prefixAfter;
};

// Every row of the key table, without and with the kana prefix, on a full page where every
// cell holds an entry; the selection starts on the centre cell.
TEST(KeyRelease, EveryKeyWithAndWithoutPrefix) {
  // Digits choose the cell one below their value, but with the prefix '3' gives 0 and '7' gives 7.
  // The letters that choose a cell do so only with the prefix: 'T' alone does nothing, while
  // prefix and 'T' launch cell 1. In the last column a prefix that was set survives only 0x15 and
  // '0'; even a key that does nothing, such as 'A', uses it up.
  const std::vector<KeyCase> cases = {
      {0x15, false, 4, Output::None, true},    {0x15, true, 4, Output::None, true},
      {0x25, false, 3, Output::Redraw, false}, {0x25, true, 3, Output::Redraw, false},
      {0x26, false, 1, Output::Redraw, false}, {0x26, true, 1, Output::Redraw, false},
      {0x27, false, 5, Output::Redraw, false}, {0x27, true, 5, Output::Redraw, false},
      {0x28, false, 7, Output::Redraw, false}, {0x28, true, 7, Output::Redraw, false},
      {'0', false, 4, Output::Close, false},   {'0', true, 4, Output::Close, true},
      {'1', false, 0, Output::Launch, false},  {'1', true, 0, Output::Launch, false},
      {'2', false, 1, Output::Launch, false},  {'2', true, 1, Output::Launch, false},
      {'3', false, 2, Output::Launch, false},  {'3', true, 0, Output::Launch, false},
      {'4', false, 3, Output::Launch, false},  {'4', true, 3, Output::Launch, false},
      {'5', false, 4, Output::Launch, false},  {'5', true, 4, Output::Launch, false},
      {'6', false, 5, Output::Launch, false},  {'6', true, 5, Output::Launch, false},
      {'7', false, 6, Output::Launch, false},  {'7', true, 7, Output::Launch, false},
      {'8', false, 7, Output::Launch, false},  {'8', true, 7, Output::Launch, false},
      {'9', false, 8, Output::Launch, false},  {'9', true, 8, Output::Launch, false},
      {'F', false, 4, Output::None, false},    {'F', true, 5, Output::Launch, false},
      {'J', false, 4, Output::None, false},    {'J', true, 6, Output::Launch, false},
      {'O', false, 4, Output::None, false},    {'O', true, 8, Output::Launch, false},
      {'Q', false, 4, Output::None, false},    {'Q', true, 3, Output::Launch, false},
      {'T', false, 4, Output::None, false},    {'T', true, 1, Output::Launch, false},
      {'U', false, 4, Output::None, false},    {'U', true, 4, Output::Launch, false},
      {'X', false, 4, Output::None, false},    {'X', true, 2, Output::Launch, false},
      {'A', false, 4, Output::None, false},    {'A', true, 4, Output::None, false},
      {0x0D, false, 4, Output::None, false},   {0x0D, true, 4, Output::None, false},
      {0x70, true, 4, Output::None, false},    {0x1B, true, 4, Output::None, false},
  };
  for (const KeyCase& c : cases) {
    // The braces are page, cell and prefix. Each row builds its own selection, so the order of the
    // rows does not matter.
    const Step step = ApplyKeyRelease({0, 4, c.prefix}, c.key, kFullPage);
    // EXPECT lets the loop go on after a mismatch, so the trace has to say which row failed.
    SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << c.key << " prefix " << c.prefix);
    EXPECT_EQ(step.selection.cell, c.cellAfter);
    EXPECT_EQ(step.output, c.output);
    EXPECT_EQ(step.selection.prefix, c.prefixAfter);
    EXPECT_EQ(step.selection.page, 0);
  }
}

// Cells run row by row in a three by three grid. Left from 0 therefore ends on 2, the far end of
// the same row, and Down from 6 ends on 0, the top of the same column.
TEST(KeyRelease, ArrowsWrapInsideTheirRowOrColumn) {
  struct ArrowCase {
    unsigned key;
    int from;
    int to;
  };
  const std::vector<ArrowCase> cases = {
      {0x25, 0, 2}, {0x25, 3, 5}, {0x25, 6, 8}, {0x25, 1, 0}, {0x25, 8, 7},
      {0x27, 2, 0}, {0x27, 5, 3}, {0x27, 8, 6}, {0x27, 0, 1}, {0x27, 4, 5},
      {0x26, 0, 6}, {0x26, 1, 7}, {0x26, 2, 8}, {0x26, 4, 1}, {0x26, 8, 5},
      {0x28, 6, 0}, {0x28, 7, 1}, {0x28, 8, 2}, {0x28, 0, 3}, {0x28, 4, 7},
  };
  for (const ArrowCase& c : cases) {
    // The entry count is 0 and the page is 1 on purpose: arrows have to move and redraw even where
    // no cell holds an entry, and the page must not be pulled back.
    const Step step = ApplyKeyRelease({1, c.from, false}, c.key, 0);
    EXPECT_EQ(step.selection.cell, c.to) << "key " << c.key << " from " << c.from;
    EXPECT_EQ(step.selection.page, 1) << "arrows never turn the page";
    EXPECT_EQ(step.output, Output::Redraw);
  }
}

// A key that chooses a cell without an entry starts nothing: the selection moves and the grid
// is redrawn so that the highlight follows.
TEST(KeyRelease, ChoosingAnEmptyCellRedrawsInsteadOfLaunching) {
  struct EmptyCase {
    Selection before;
    unsigned key;
    int entryCount;
    Output output;
  };
  // With 10 entries page 1 holds only index 9: '1' picks cell 0, index 9, and launches, while '2'
  // picks index 10 and only redraws. On page 0 the key '9' picks index 8, which exists with 9
  // entries but not with 8.
  const std::vector<EmptyCase> cases = {
      {{0, 4, false}, '3', 0, Output::Redraw},  {{0, 4, true}, 'T', 0, Output::Redraw},
      {{1, 4, false}, '1', 10, Output::Launch}, {{1, 4, false}, '2', 10, Output::Redraw},
      {{0, 4, false}, '9', 9, Output::Launch},  {{0, 4, false}, '9', 8, Output::Redraw},
  };
  for (const EmptyCase& c : cases) {
    const Step step = ApplyKeyRelease(c.before, c.key, c.entryCount);
    EXPECT_EQ(step.output, c.output) << "key " << c.key << " N " << c.entryCount;
  }
}

// Sequences from the kana prefix's life: it lasts one key release, except across the kana key
// itself and the key 0.
TEST(KeyRelease, PrefixSequences) {
  struct Sequence {
    std::vector<unsigned> keys;
    int cellAfter;
    Output lastOutput;
  };
  // In the first row 'A' uses up the prefix, so the 'T' after it does nothing and the cell stays
  // 4. In the second the repeated 0x15 keeps the prefix, so 'T' launches cell 1. The pairs for '3'
  // and '7' show the same digit with and without the prefix.
  const std::vector<Sequence> cases = {
      {{0x15, 'A', 'T'}, 4, Output::None}, {{0x15, 0x15, 'T'}, 1, Output::Launch},
      {{0x15, 0x27}, 5, Output::Redraw},   {{0x15, '0'}, 4, Output::Close},
      {{0x15, '3'}, 0, Output::Launch},    {{'3'}, 2, Output::Launch},
      {{0x15, '7'}, 7, Output::Launch},    {{'7'}, 6, Output::Launch},
  };
  for (const Sequence& c : cases) {
    // A default Step has to start on cell 4 without the prefix: the first row expects 4 although
    // none of its keys moves the selection.
    Step step;
    for (unsigned key : c.keys) {
      // Only the selection is carried on, and with it the prefix; the output is that of the last
      // key.
      step = ApplyKeyRelease(step.selection, key, kFullPage);
    }
    EXPECT_EQ(step.selection.cell, c.cellAfter);
    EXPECT_EQ(step.output, c.lastOutput);
  }
}

TEST(Paging, NextAndPreviousForListSizes) {
  struct PageCase {
    int entryCount;
    int from;
    int next;
    int previous;
  };
  // Paging wraps at both ends. With 19 entries there are pages 0 to 2, so previous from 0 gives 2
  // and next from 2 gives 0. With 10 entries both directions lead to the other page, and with 9 or
  // fewer the page stays 0.
  const std::vector<PageCase> cases = {
      {0, 0, 0, 0},  {9, 0, 0, 0},  {10, 0, 1, 1}, {10, 1, 0, 0},
      {19, 0, 1, 2}, {19, 1, 2, 0}, {19, 2, 0, 1}, {1, 0, 0, 0},
  };
  for (const PageCase& c : cases) {
    // Cell 8 and a set prefix make it visible if paging were to reset either of them. Both calls
    // below start from this same selection, not from each other's result.
    const Selection before{c.from, 8, true};
    const Step next = ApplyNextPage(before, c.entryCount);
    const Step previous = ApplyPreviousPage(before, c.entryCount);
    SCOPED_TRACE(testing::Message() << "N " << c.entryCount << " page " << c.from);
    EXPECT_EQ(next.selection.page, c.next);
    EXPECT_EQ(previous.selection.page, c.previous);
    for (const Step& step : {next, previous}) {
      EXPECT_EQ(step.output, Output::Redraw) << "paging always redraws";
      EXPECT_EQ(step.selection.cell, 8) << "the selected cell keeps its index";
      EXPECT_TRUE(step.selection.prefix) << "paging leaves the prefix alone";
    }
  }
}

// Ten entries leave only cell 0 filled on page 1, as index 9. Cell 8 there would be index 17, so
// the kept cell is empty after the turn.
TEST(Paging, SelectionMayLandOnAnEmptyCellOfTheLastPage) {
  const Step turned = ApplyNextPage({0, 8, false}, 10);
  EXPECT_EQ(turned.selection.page, 1);
  EXPECT_FALSE(SelectedCellHasEntry(turned.selection, 10));
  EXPECT_TRUE(SelectedCellHasEntry({1, 0, false}, 10));
}

TEST(Paging, LastPage) {
  // A new page starts only with the entry after a full one: 18 entries end on page 1 and 19 on
  // page 2. An empty list still has page 0.
  const std::vector<std::pair<int, int>> cases = {{0, 0},  {1, 0},  {9, 0},  {10, 1},
                                                  {18, 1}, {19, 2}, {36, 3}, {37, 4}};
  for (const auto& [entryCount, last] : cases) {
    EXPECT_EQ(LastPage(entryCount), last) << "N " << entryCount;
  }
}

}  // namespace
}  // namespace tapcel_es
