// Which entries' icons the launcher looks up, and when: a page's entries the first time that
// page is shown, so that a start looks up the nine icons of its first page however long the
// list is. A pure rule, with no window code.
#pragma once

#include <vector>

namespace tapcel_es {

// Entry indexes from first up to, not including, end.
struct EntryRange {
  int first = 0;
  int end = 0;
  bool operator==(const EntryRange&) const = default;
};

// The entries that page shows: page * 9 up to page * 9 + 8, cut at the entry count; empty for a
// page that does not exist.
EntryRange EntriesOfPage(int page, int entryCount);

// The pages whose icons have been looked up.
class PageIconLoads {
 public:
  // The entries whose icons are to be looked up before page of a list of entryCount entries is
  // shown: the page's entries the first time it is asked for with entries on it, none after.
  // A page asked for while it was full stays done when the list turns out longer.
  EntryRange Take(int page, int entryCount);

 private:
  std::vector<bool> loaded_;  // by page, grown as pages are asked for
};

}  // namespace tapcel_es
