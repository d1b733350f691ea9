// The open-file dialog's filter: the record's pairs of display text and pattern list, and the
// glob that decides which file names a pattern list shows. Pure functions, no windows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/wintypes.h"

namespace tapcel::commdlg {

struct FilterPair {
  std::u16string display;   // "すべてのﾌｧｲﾙ (*.*)"
  std::u16string patterns;  // "*.*", or several joined by ';': "*.txt;*.log"
};

// The pairs of a filter string: display text and pattern, each ended by a zero, the list ended
// by an empty string. A null filter gives no pairs; a display text whose pattern is missing
// (the list ends after it) is dropped.
std::vector<FilterPair> ParseFilterPairs(LPCWSTR filter);

// The pair shown first: nFilterIndex counts from 1; 0, or an index past the pairs, gives the
// first. -1 when there are no pairs.
int ShownFilterPair(DWORD filterIndex, std::size_t pairCount);

// One glob against a name, letter case ignored for ASCII letters: '*' matches any run of
// characters, '?' any one UTF-16 unit, anything else itself. "*.*" matches every name, with a
// dot or without, as the platform's "all files" pattern does.
bool GlobMatches(std::u16string_view pattern, std::u16string_view name);

// A ';'-separated pattern list (spaces around a pattern ignored) against a name; an empty list
// matches everything.
bool PatternListMatches(std::u16string_view patterns, std::u16string_view name);

// A text typed into the name field that is a pattern rather than a name: it holds '*' or '?'
// and no folder separator.
bool IsPatternText(std::u16string_view text);

}  // namespace tapcel::commdlg
