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
// of a page gives its entries.
TEST(PageIconLoads, EachPageOnceWhenFirstShown) {
  struct Ask {
    int page;
    EntryRange range;
  };
  struct Case {
    int count;
    std::vector<Ask> asks;
  };
  const std::vector<Case> cases = {
      {0, {{0, {0, 0}}, {0, {0, 0}}}},
      {5, {{0, {0, 5}}, {0, {0, 0}}, {1, {0, 0}}}},
      {20, {{0, {0, 9}}, {2, {18, 20}}, {1, {9, 18}}, {0, {0, 0}}, {2, {0, 0}}, {1, {0, 0}}}},
      {10000, {{0, {0, 9}}, {1111, {9999, 10000}}, {1110, {9990, 9999}}, {1111, {0, 0}}}},
      {10, {{-1, {0, 0}}, {7, {0, 0}}, {1, {9, 10}}}},
  };
  for (const Case& c : cases) {
    PageIconLoads loads(c.count);
    for (std::size_t i = 0; i < c.asks.size(); ++i) {
      SCOPED_TRACE(testing::Message()
                   << c.count << " entries, ask " << i << " for page " << c.asks[i].page);
      EXPECT_EQ(loads.Take(c.asks[i].page), c.asks[i].range);
    }
  }
}

}  // namespace
}  // namespace tapcel_es
