#include "gsgetfile/filter_list.h"

#include <glib.h>

#include "gsgetfile/record_rules.h"

namespace tapcel::gsgetfile {
namespace {

std::u16string_view NextString(LPCWSTR& cursor) {
  std::u16string_view text(cursor);
  cursor += text.size() + 1;
  return text;
}

std::vector<std::string> GlobsOf(std::u16string_view patternList) {
  std::vector<std::string> globs;
  while (!patternList.empty()) {
    std::size_t end = patternList.find(u';');
    std::string glob = GlobFromDevicePattern(patternList.substr(0, end));
    if (!glob.empty()) {
      globs.push_back(glob);
    }
    patternList =
        end == std::u16string_view::npos ? std::u16string_view{} : patternList.substr(end + 1);
  }
  return globs;
}

void AppendCharacter(std::string& out, gunichar character) {
  char bytes[6];
  out.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(character, bytes)));
}

}  // namespace

std::string GlobFromDevicePattern(std::u16string_view pattern) {
  // Blanks around a pattern are the list's layout, not part of a name.
  while (!pattern.empty() && pattern.front() == u' ') {
    pattern.remove_prefix(1);
  }
  while (!pattern.empty() && pattern.back() == u' ') {
    pattern.remove_suffix(1);
  }
  if (pattern == u"*.*" || pattern == u"*") {
    return "*";
  }
  std::optional<std::string> utf8 = Utf8FromRecordText(std::u16string(pattern).c_str());
  if (!utf8 || utf8->empty()) {
    return {};
  }
  std::string glob;
  for (const char* p = utf8->c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
    gunichar character = g_utf8_get_char(p);
    gunichar lower = g_unichar_tolower(character);
    gunichar upper = g_unichar_toupper(character);
    if (character == '[' || character == ']' || lower != upper) {
      // A bracket is an ordinary character in the device's patterns, so it is matched as a
      // class of one; a letter as the class of its two cases.
      glob += '[';
      AppendCharacter(glob, lower != upper ? lower : character);
      if (lower != upper) {
        AppendCharacter(glob, upper);
      }
      glob += ']';
    } else {
      AppendCharacter(glob, character);
    }
  }
  return glob;
}

std::vector<FilterPair> ReadFilterPairs(LPCWSTR filter) {
  std::vector<FilterPair> pairs;
  if (filter == nullptr) {
    return pairs;
  }
  LPCWSTR cursor = filter;
  while (*cursor != u'\0') {
    std::u16string_view name = NextString(cursor);
    if (*cursor == u'\0') {
      break;  // a display text with no pattern list after it
    }
    std::u16string_view patternList = NextString(cursor);
    std::optional<std::string> utf8Name = Utf8FromRecordText(std::u16string(name).c_str());
    std::vector<std::string> globs = GlobsOf(patternList);
    if (utf8Name && !globs.empty()) {
      pairs.push_back({*utf8Name, globs});
    }
  }
  return pairs;
}

std::size_t InitialFilterIndex(DWORD filterIndex, std::size_t pairCount) {
  if (filterIndex == 0 || filterIndex > pairCount) {
    return 0;
  }
  return filterIndex - 1;
}

}  // namespace tapcel::gsgetfile
