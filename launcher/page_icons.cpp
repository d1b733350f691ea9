#include "launcher/page_icons.h"

#include <algorithm>

#include "launcher/selection_rules.h"

namespace tapcel_es {

EntryRange EntriesOfPage(int page, int entryCount) {
  if (page < 0 || entryCount <= 0 || page > LastPage(entryCount)) {
    return {};
  }
  const int first = page * kCellsPerPage;
  return {first, std::min(first + kCellsPerPage, entryCount)};
}

PageIconLoads::PageIconLoads(int entryCount)
    : entryCount_(std::max(entryCount, 0)),
      loaded_(static_cast<std::size_t>(LastPage(entryCount_)) + 1, false) {}

EntryRange PageIconLoads::Take(int page) {
  const EntryRange range = EntriesOfPage(page, entryCount_);
  if (range.first == range.end || loaded_[static_cast<std::size_t>(page)]) {
    return {};
  }
  loaded_[static_cast<std::size_t>(page)] = true;
  return range;
}

}  // namespace tapcel_es
