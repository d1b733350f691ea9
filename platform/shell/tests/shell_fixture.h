// A private desktop for the shell tests: XDG folders, a small icon theme, desktop entries and a
// mimeapps.list in a temporary folder, set in the environment before GIO is first used, so the
// tests never depend on the machine's themes or applications (the system folders stay after
// ours, for the shared MIME database and the one check against the installed themes).
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tapcel::shell::testing {

class ShellFixture {
 public:
  // Builds the tree and sets HOME, XDG_*, PATH; call before any GIO use in the process.
  static ShellFixture& Get();

  const std::string& root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  void WriteFile(const std::string& relative, const std::string& text, bool executable = false);
  void WritePng(const std::string& relative, int size, std::uint32_t argb);
  // The icon theme named in GTK's settings.ini.
  void SetTheme(const std::string& name);
  void Remove();

 private:
  ShellFixture();
  std::string root_;
};

// Reads the recorder's file, waiting up to a few seconds for it; empty when it never came.
std::multimap<std::string, std::string> WaitForRecord(const std::string& file);

}  // namespace tapcel::shell::testing
