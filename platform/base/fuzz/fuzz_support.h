// What the layer's fuzz targets share: an invariant check that stops the run, an in-memory file
// reached through a path (for readers that take a path and follow links), and a private folder
// with files at fixed paths (for readers that refuse links, or look at a folder beside the file).
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace tapcel::fuzz {

// A broken invariant is a finding: abort, so that libFuzzer keeps the input.
inline void Check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A file in memory named /proc/self/fd/N, refilled for each input.
class MemoryFile {
 public:
  MemoryFile()
      : fd_(::memfd_create("tapcel-fuzz", MFD_CLOEXEC)),
        path_("/proc/self/fd/" + std::to_string(fd_)) {
    Check(fd_ >= 0);
  }
  ~MemoryFile() { ::close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  void Fill(std::string_view bytes) const {
    Check(::ftruncate(fd_, 0) == 0);
    Check(::pwrite(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()));
  }
  const std::string& path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

// A folder of this process's own under the temporary folder, removed when the process ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tapcel-fuzz-XXXXXX").string();
    Check(::mkdtemp(pattern.data()) != nullptr);
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string Path(std::string_view relative) const { return path_ + "/" + std::string(relative); }

  // Writes the file in place (its folder keeps its time once the file exists), making its
  // folders first.
  std::string Write(std::string_view relative, std::string_view bytes) const {
    const std::string file = Path(relative);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0);
    Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    return file;
  }

 private:
  std::string path_;
};

}  // namespace tapcel::fuzz
