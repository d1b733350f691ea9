#include "platform/backend/x11/startup_notification.h"

#include <cstdlib>
#include <cstring>

namespace tapcel::backend::x11 {

std::vector<std::array<char, 20>> StartupRemoveMessage(const std::string& id) {
  // Values are always quoted, so an id with blanks, quotes or backslashes stays one value.
  std::string text = "remove: ID=\"";
  for (char c : id) {
    if (c == '"' || c == '\\') {
      text += '\\';
    }
    text += c;
  }
  text += '"';
  text += '\0';
  std::vector<std::array<char, 20>> pieces;
  for (std::size_t at = 0; at < text.size(); at += 20) {
    std::array<char, 20> piece{};
    std::size_t length = std::min<std::size_t>(20, text.size() - at);
    std::memcpy(piece.data(), text.data() + at, length);
    pieces.push_back(piece);
  }
  return pieces;
}

std::string StartupIdFor(const std::string& programName, long pid, int sequence,
                         unsigned long serverTime) {
  std::string name;
  for (char c : programName) {
    // Kept to characters that need no quoting anywhere the id travels, and without '_', so that
    // the only "_TIME" in the id is the one that carries the time.
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.';
    name += plain ? c : '-';
  }
  return name + "-" + std::to_string(pid) + "-" + std::to_string(sequence) + "_TIME" +
         std::to_string(serverTime);
}

std::string TakeStartupId() {
  const char* value = std::getenv("DESKTOP_STARTUP_ID");
  if (value == nullptr) {
    return {};
  }
  std::string id = value;
  ::unsetenv("DESKTOP_STARTUP_ID");
  return id;
}

}  // namespace tapcel::backend::x11
