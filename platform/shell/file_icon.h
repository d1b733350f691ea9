// Which icon the shell shows for a file, apart from drawing it, so tests can ask for the
// choice itself.
#pragma once

#include <string>
#include <vector>

namespace tapcel::shell {

struct IconChoice {
  bool exists = false;             // false: the path names no file, and there is no icon
  std::string file;                // an image file named directly (a desktop entry's Icon=/path)
  std::vector<std::string> names;  // theme icon names, most wanted first
  std::vector<std::string> fallbacks;  // the generic icon of the kind, when no theme has names
};

// Folder: the folder icon. Desktop entry: its Icon=. Executable: the icon of the installed
// application that runs it, else the generic executable icon. Any other file: the icons of its
// content type.
IconChoice ChooseIcon(const std::string& path);

// The image file that ChooseIcon's choice resolves to in the current theme at size; empty for
// a missing file, or when no theme has any of the names.
std::string IconFileFor(const std::string& path, int size);

}  // namespace tapcel::shell
