#include "launcher/page_icons.h"

#include <gtest/gtest.h>

#include <vector>

namespace tapcel_es {
namespace {

TEST(EntriesOfPage, NinePerPageCutAtTheCount) {
  struct Case {
    int page, count;
    EntryRange range;
  };
  const std::vector<Case> cases = {
      {0, 0, {0, 0}},
      {0, 1, {0, 1}},
      {0, 9, {0, 9}},
      {1, 9, {0, 0}},
      {1, 10, {9, 10}},
      {2, 19, {18, 19}},
      {1, 36, {9, 18}},
      {3, 36, {27, 36}},
      {4, 36, {0, 0}},
      {-1, 36, {0, 0}},
      {1111, 10000, {9999, 10000}},
      {1112, 10000, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " of " << c.count);
    EXPECT_EQ(EntriesOfPage(c.page, c.count), c.range);
  }
}

// A start asks for the first page; each page turn asks for the page shown. Only the first ask
// of a page with entries on it gives them. A list first known by its first page and then whole
// (the launcher makes the rest at the first page turn) keeps its first page done.
TEST(PageIconLoads, EachPageOnceWhenFirstShown) {
  struct Ask {
    int page, count;
    EntryRange range;
  };
  const std::vector<std::vector<Ask>> cases = {
      {{0, 0, {0, 0}}, {0, 0, {0, 0}}},
      {{0, 5, {0, 5}}, {0, 5, {0, 0}}, {1, 5, {0, 0}}},
      {{0, 20, {0, 9}}, {2, 20, {18, 20}}, {1, 20, {9, 18}}, {0, 20, {0, 0}}, {2, 20, {0, 0}}},
      {{0, 10000, {0, 9}},
       {1111, 10000, {9999, 10000}},
       {1110, 10000, {9990, 9999}},
       {1111, 10000, {0, 0}}},
      {{-1, 10, {0, 0}}, {7, 10, {0, 0}}, {1, 10, {9, 10}}},
      {{0, 9, {0, 9}}, {0, 10000, {0, 0}}, {1, 10000, {9, 18}}},
      {{0, 0, {0, 0}}, {0, 3, {0, 3}}},  // a page asked for while empty is not done
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    PageIconLoads loads;
    for (std::size_t i = 0; i < cases[c].size(); ++i) {
      const Ask& ask = cases[c][i];
      SCOPED_TRACE(testing::Message() << "case " << c << ", ask " << i << ": page " << ask.page
                                      << " of " << ask.count);
      EXPECT_EQ(loads.Take(ask.page, ask.count), ask.range);
    }
  }
}

}  // namespace
}  // namespace tapcel_es
