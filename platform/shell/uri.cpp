#include "platform/shell/uri.h"

namespace tapcel::shell {
namespace {

bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiAlnum(char c) {
  return IsAsciiAlpha(c) || (c >= '0' && c <= '9');
}

// The value of a hexadecimal digit; -1 for any other character.
int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
    return (c | 0x20) - 'a' + 10;
  }
  return -1;
}

// The text with its %XX escapes decoded; nullopt for a bad escape or one that decodes to a
// separator or a NUL, which no file name can hold.
std::optional<std::string> Unescaped(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      result += text[i];
      continue;
    }
    const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0 || (high == 0 && low == 0) || (high == 2 && low == 15)) {
      return std::nullopt;
    }
    result += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return result;
}

}  // namespace

std::string UriScheme(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 2 || !IsAsciiAlpha(text[0])) {
    return {};
  }
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = text[i];
    if (!IsAsciiAlnum(c) && c != '+' && c != '-' && c != '.') {
      return {};
    }
  }
  return text.substr(0, colon);
}

bool IsFileScheme(const std::string& scheme) {
  static constexpr char kFile[] = "file";
  if (scheme.size() != 4) {
    return false;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    if ((scheme[i] | 0x20) != kFile[i]) {
      return false;
    }
  }
  return true;
}

std::optional<std::string> LocalPathOfFileUri(const std::string& uri) {
  if (!IsFileScheme(UriScheme(uri))) {
    return std::nullopt;
  }
  std::string rest = uri.substr(5);  // past "file:"
  if (rest.empty() || rest[0] != '/' || rest.find('#') != std::string::npos) {
    return std::nullopt;
  }
  if (rest.compare(0, 2, "//") == 0) {
    const std::size_t pathStart = rest.find('/', 2);  // "///path" has an empty host
    if (pathStart == std::string::npos) {
      return std::nullopt;
    }
    rest.erase(0, pathStart);
  }
  return Unescaped(rest);
}

}  // namespace tapcel::shell
