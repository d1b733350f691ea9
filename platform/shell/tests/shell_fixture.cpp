/*
 * Gives the tests one temporary folder, points the process environment at it, and fills it on
 * request with text files, executables, one-colour icons and theme settings. Relative names become
 * real ones through Path(), so the constructor must set root_ before it does anything else. A file
 * is found because its folder matches a variable: "config/..." is reached through XDG_CONFIG_HOME,
 * for example. WaitForRecord handles the way back, polling for the file a started program leaves
 * and turning its key=value lines into a map.
 */
#include "platform/shell/tests/shell_fixture.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace tapcel::shell::testing {

ShellFixture& ShellFixture::Get() {
  static ShellFixture fixture;  // one private desktop per test process
  return fixture;
}

ShellFixture::ShellFixture() {
  char name[] = "/tmp/tapcel-shell-XXXXXX";
  root_ = mkdtemp(name);
  setenv("HOME", Path("home").c_str(), 1);
  setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
  setenv("XDG_DATA_DIRS", (Path("sys") + ":/usr/local/share:/usr/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", Path("etc").c_str(), 1);
  setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
  const char* path = std::getenv("PATH");
  setenv("PATH", (Path("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
  // The other folders appear when WriteFile or WritePng creates the parents of a file.
  std::filesystem::create_directories(Path("home"));
  SetTheme("TapcelTest");
}

void ShellFixture::WriteFile(const std::string& relative, const std::string& text,
                             bool executable) {
  const std::filesystem::path file = Path(relative);
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the text is on file before the
  // chmod and before the caller starts the program.
  std::ofstream(file, std::ios::binary) << text;
  if (executable) {
    chmod(file.c_str(), 0755);
  }
}

void ShellFixture::WritePng(const std::string& relative, int size, std::uint32_t argb) {
  const std::filesystem::path file = Path(relative);
  std::filesystem::create_directories(file.parent_path());
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, argb);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  // Bytes in the order B, G, R, A are what a 0xAARRGGBB integer looks like in little-endian
  // memory: 0xFF112233 is stored as 33 22 11 FF.
  image.format = PNG_FORMAT_BGRA;
  png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr);
}

void ShellFixture::SetTheme(const std::string& name) {
  WriteFile("config/gtk-3.0/settings.ini", "[Settings]\ngtk-icon-theme-name=" + name + "\n");
}

void ShellFixture::Remove() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::multimap<std::string, std::string> WaitForRecord(const std::string& file) {
  std::multimap<std::string, std::string> record;
  // At most 500 waits of 10 ms, five seconds in all. Existence is enough to go on, because the
  // recorder renames a finished file into place.
  for (int tries = 0; tries < 500 && access(file.c_str(), F_OK) != 0; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // Only the first '=' separates, so "arg=a=b" gives the value "a=b". Repeated "arg" keys keep
    // their order in the multimap.
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) {
      record.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
  }
  return record;
}

}  // namespace tapcel::shell::testing
