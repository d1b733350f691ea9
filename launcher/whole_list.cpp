/*
 * Compares two program lists entry by entry on their texts alone.
 */
#include "launcher/whole_list.h"

#include <algorithm>
#include <iterator>

namespace tapcel_es {
namespace {

// Compares the full arrays, including what follows a terminator.
bool SameText(const char16_t (&a)[kEntryTextSize], const char16_t (&b)[kEntryTextSize]) {
  return std::equal(std::begin(a), std::end(a), std::begin(b));
}

bool SameTexts(const ProgramEntry& a, const ProgramEntry& b) {
  return SameText(a.name, b.name) && SameText(a.path, b.path) && SameText(a.param, b.param);
}

}  // namespace

bool BeginsWithEntries(const std::vector<ProgramEntry>& whole,
                       const std::vector<ProgramEntry>& first) {
  // The length test must come first: std::equal reads as many entries from whole as first has.
  return whole.size() >= first.size() &&
         std::equal(first.begin(), first.end(), whole.begin(), SameTexts);
}

}  // namespace tapcel_es
