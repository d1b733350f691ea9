// The two lists the kill test's driver saves in turn: 36 and 37 entries, one of them with
// Japanese texts, so that neither is a prefix of the other.
#pragma once

#include <string>

inline std::string KillTestList(int which) {
  std::string text;
  const int count = which == 0 ? 36 : 37;
  for (int i = 1; i <= count; ++i) {
    text += "[prog]\nname=" + std::string(which == 0 ? "entry" : "項目") + std::to_string(i) +
            "\npath=/opt/programs/" + std::to_string(i) + "\nparam=--round " +
            std::to_string(which) + "\n";
  }
  return text;
}
