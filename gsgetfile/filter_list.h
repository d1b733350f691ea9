// The record's filter list read into what the desktop's chooser takes: named lists of glob
// patterns. Pure: no display, no toolkit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/wintypes.h"

namespace tapcel::gsgetfile {

struct FilterPair {
  std::string name;                   // UTF-8, shown in the chooser's filter menu
  std::vector<std::string> patterns;  // UTF-8 globs in the chooser's syntax
};

// Reads the pairs of display text and pattern list ("*.txt;*.log"), up to the empty string that
// ends them. A display text with no pattern after it, a pair with no usable pattern and a
// string that is not valid UTF-16 are left out. Null gives no pairs.
std::vector<FilterPair> ReadFilterPairs(LPCWSTR filter);

// One pattern of the device's form as the chooser's glob. "*.*" and "*" match every file, with
// or without a dot. Letters match either case, since the device's file names are compared
// without case. Empty for an empty pattern or one that is not valid UTF-16.
std::string GlobFromDevicePattern(std::u16string_view pattern);

// The 0-based pair shown first: nFilterIndex counts from 1, and 0 or a number past the last pair
// gives the first.
std::size_t InitialFilterIndex(DWORD filterIndex, std::size_t pairCount);

}  // namespace tapcel::gsgetfile
