/*
 * Splits text into groups of key and value pairs and looks them up by linear search, where the
 * first match wins. ParseKeyFile trims the values but leaves their escapes alone, so a caller
 * applies UnescapeValue or SplitList to a value as its kind requires. FindGroup and Find return
 * pointers into the parsed groups, which must outlive them unchanged.
 */
#include "platform/shell/key_file.h"

#include "platform/base/bounded_file.h"

namespace tapcel::shell {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

const std::string* KeyFileGroup::Find(std::string_view key) const {
  for (const auto& [name, value] : entries) {
    if (name == key) {
      return &value;
    }
  }
  return nullptr;
}

// A key present with an empty value gives that empty value; the fallback is for an absent key.
std::string KeyFileGroup::Get(std::string_view key, std::string_view fallback) const {
  const std::string* value = Find(key);
  return value != nullptr ? *value : std::string(fallback);
}

std::vector<KeyFileGroup> ParseKeyFile(std::string_view text) {
  std::vector<KeyFileGroup> groups;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';') {
      continue;
    }
    // A lone "[" fails the second test, so the line has at least two characters and size() - 2
    // cannot wrap.
    if (line.front() == '[' && line.back() == ']') {
      groups.push_back({std::string(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    const std::size_t equals = line.find('=');
    // Pairs before the first group are dropped, which also keeps groups.back() valid below.
    if (equals == std::string_view::npos || groups.empty()) {
      continue;
    }
    // Only the first '=' splits: "Exec=env A=1 x" gives the key "Exec" and the value "env A=1 x".
    groups.back().entries.emplace_back(std::string(Trim(line.substr(0, equals))),
                                       std::string(Trim(line.substr(equals + 1))));
  }
  return groups;
}

const KeyFileGroup* FindGroup(const std::vector<KeyFileGroup>& groups, std::string_view name) {
  for (const KeyFileGroup& group : groups) {
    if (group.name == name) {
      return &group;
    }
  }
  return nullptr;
}

bool ReadSmallFile(const std::string& path, std::string* bytes, std::size_t maxBytes) {
  return base::ReadBoundedFile(path, maxBytes, bytes);
}

std::string UnescapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[i + 1]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        out += '\\';
        out += value[i + 1];
        break;
    }
    // Steps over the escaped character too, so that an escaped backslash before an n gives a
    // backslash and an n, no newline.
    ++i;
  }
  return out;
}

std::vector<std::string> SplitList(std::string_view value, char separator) {
  std::vector<std::string> items;
  std::string item;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // With ';' the value "a\;b;;c" gives "a;b" and "c".
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == separator) {
      item += separator;
      ++i;
    } else if (value[i] == separator) {
      if (!item.empty()) {
        items.push_back(std::move(item));
      }
      item.clear();
    } else {
      item += value[i];
    }
  }
  if (!item.empty()) {
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace tapcel::shell
