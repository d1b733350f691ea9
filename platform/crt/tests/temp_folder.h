// A fresh folder under the system's temporary folder, removed with everything in it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/crt/utf.h"

// Gives a test its own folder, made in the constructor and removed in the destructor, so files
// last only as long as the object. Write and Read move raw bytes without any translation, and
// paths come in UTF-8 or, for _wfopen, in UTF-16.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tapcel-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data())) {
      root_ = pattern;
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    // The form with an error code does not throw for a failed removal.
    std::filesystem::remove_all(root_, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string PathOf(const std::string& name) const { return (root_ / name).string(); }
  std::u16string WidePathOf(const std::string& name) const {
    return tapcel::crt::Utf16FromUtf8(PathOf(name));
  }

  std::u16string Write(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the path is handed out.
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
    return WidePathOf(name);
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path root_;
};
