/*
 * Splits the zero-separated filter text into pairs and tests file names against pattern lists.
 * PatternListMatches cuts a list at each ';', trims the piece and hands it to GlobMatches,
 * stopping at the first match. Nothing is kept between calls.
 */
#include "platform/commdlg/file_filter.h"

namespace tapcel::commdlg {
namespace {

char16_t FoldCase(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == u' ') {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

std::vector<FilterPair> ParseFilterPairs(LPCWSTR filter) {
  std::vector<FilterPair> pairs;
  if (filter == nullptr) {
    return pairs;
  }
  const char16_t* p = filter;
  while (*p != 0) {
    std::u16string display(p);
    p += display.size() + 1;
    // This zero already ends the list, so stepping over it as an empty pattern would read past the
    // text.
    if (*p == 0) {
      break;  // a display text without its pattern
    }
    std::u16string patterns(p);
    p += patterns.size() + 1;
    pairs.push_back({std::move(display), std::move(patterns)});
  }
  return pairs;
}

int ShownFilterPair(DWORD filterIndex, std::size_t pairCount) {
  if (pairCount == 0) {
    return -1;
  }
  if (filterIndex == 0 || filterIndex > pairCount) {
    return 0;
  }
  return static_cast<int>(filterIndex - 1);
}

bool GlobMatches(std::u16string_view pattern, std::u16string_view name) {
  if (pattern == u"*.*") {
    return true;
  }
  // Iterative matching with one backtrack point: the last '*' and where its run ended.
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::u16string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      // The '*' first stands for an empty run; starName marks where that run ends.
      star = p++;
      starName = n;
    } else if (p < pattern.size() &&
               (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::u16string_view::npos) {
      // On a mismatch the last '*' takes one more character and matching resumes after it. "*ab"
      // against "aab" fails at the second 'a', restarts with n = 1 and then matches.
      p = star + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  // The name is used up, so only '*' can still match: "a*" accepts "a", "a?" does not.
  while (p < pattern.size() && pattern[p] == u'*') {
    ++p;
  }
  return p == pattern.size();
}

bool PatternListMatches(std::u16string_view patterns, std::u16string_view name) {
  if (Trimmed(patterns).empty()) {
    return true;
  }
  while (true) {
    std::size_t end = patterns.find(u';');
    std::u16string_view one = Trimmed(patterns.substr(0, end));
    // Empty pieces are skipped, so "*.txt;" acts as "*.txt", while a lone ";" matches nothing,
    // unlike a blank list.
    if (!one.empty() && GlobMatches(one, name)) {
      return true;
    }
    if (end == std::u16string_view::npos) {
      return false;
    }
    patterns.remove_prefix(end + 1);
  }
}

bool IsPatternText(std::u16string_view text) {
  return text.find_first_of(u"*?") != std::u16string_view::npos &&
         text.find(u'/') == std::u16string_view::npos;
}

}  // namespace tapcel::commdlg
