// The "[Group]" and "Key=Value" text form shared by desktop entries, icon theme indexes and GTK's
// settings.ini. Parsing is forgiving: a line that is neither a group, a pair nor a comment is
// skipped, so a damaged file yields what can be read from it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/bounded_file.h"

namespace tapcel::shell {

struct KeyFileGroup {
  std::string name;
  std::vector<std::pair<std::string, std::string>> entries;  // file order; values raw

  // The first value of the key; null when absent.
  const std::string* Find(std::string_view key) const;
  std::string Get(std::string_view key, std::string_view fallback = {}) const;
};

std::vector<KeyFileGroup> ParseKeyFile(std::string_view text);
// The named group; null when the file has none.
const KeyFileGroup* FindGroup(const std::vector<KeyFileGroup>& groups, std::string_view name);

// Reads a whole small file; false when it cannot be read. A FIFO, a device and a file above
// maxBytes read as missing (base/bounded_file.h).
bool ReadSmallFile(const std::string& path, std::string* bytes,
                   std::size_t maxBytes = base::kMaxTextFileBytes);

// The desktop-entry string escapes \s \n \t \r \\ resolved; other backslashes stay.
std::string UnescapeValue(std::string_view value);
// A list value split at ';' (or ','), with empty items dropped and \; kept as ';'.
std::vector<std::string> SplitList(std::string_view value, char separator = ';');

}  // namespace tapcel::shell
