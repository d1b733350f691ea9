/*
 * Works out a page's range of entries and hands it out once, marking the page as done only when
 * the range is not empty.
 */
#include "launcher/page_icons.h"

#include <algorithm>

#include "launcher/selection_rules.h"

namespace tapcel_es {

EntryRange EntriesOfPage(int page, int entryCount) {
  if (page < 0 || entryCount <= 0 || page > LastPage(entryCount)) {
    return {};
  }
  // With 20 entries, page 2 gives first 18 and end min(27, 20) = 20.
  const int first = page * kCellsPerPage;
  return {first, std::min(first + kCellsPerPage, entryCount)};
}

EntryRange PageIconLoads::Take(int page, int entryCount) {
  const EntryRange range = EntriesOfPage(page, entryCount);
  if (range.first == range.end) {
    return {};
  }
  const auto at = static_cast<std::size_t>(page);
  if (at >= loaded_.size()) {
    loaded_.resize(at + 1, false);
  }
  if (loaded_[at]) {
    return {};
  }
  loaded_[at] = true;
  return range;
}

}  // namespace tapcel_es
