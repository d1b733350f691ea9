// The launcher reads its list's first page before its first frame and the whole list once the
// frame is shown: whether the whole list still begins with the entries already shown, so that
// they keep their icons, or the file was saved anew in between.
#pragma once

#include <vector>

#include "programlist/program_entry.h"

namespace tapcel_es {

// True when whole holds at least as many entries as first and begins with entries of the same
// name, path and parameters.
bool BeginsWithEntries(const std::vector<ProgramEntry>& whole,
                       const std::vector<ProgramEntry>& first);

}  // namespace tapcel_es
