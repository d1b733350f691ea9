// Which installed application runs an executable, for its icon: the desktop entries of the XDG
// application folders, read once, keyed by the program their Exec= or TryExec= names.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace tapcel::shell {

class AppIconMap {
 public:
  // Reads every desktop entry under the applications folder of each XDG data folder; an entry
  // of an earlier folder hides one with the same id in a later folder, as XDG says.
  AppIconMap();

  // The Icon= value (a theme name or an absolute path) of the first application whose program is
  // the executable, written as a path or as a name that PATH resolves to it; empty when none.
  std::string IconFor(const std::string& executable);

 private:
  struct Candidate {
    std::string program;  // as written: "/usr/bin/foo" or "foo"
    std::string icon;
  };
  void AddEntry(const std::string& path);
  void ScanFolder(const std::string& folder, const std::string& idPrefix);
  std::string Resolve(const std::string& program);  // PATH look-up, remembered

  std::unordered_map<std::string, bool> seenIds_;
  std::unordered_map<std::string, std::vector<Candidate>> byBaseName_;
  std::unordered_map<std::string, std::string> resolved_;
};

// The file name part of a path.
std::string BaseName(const std::string& path);
// True when both paths name the same file (same device and inode).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tapcel::shell
