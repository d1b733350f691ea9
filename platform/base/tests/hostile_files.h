// Files that outside hands can put where a reader expects a small regular file: a FIFO (an
// open that waits for a writer never returns), a link to /dev/zero (a read that never ends), a
// file just past a reader's bound (sparse, so making it costs nothing) and one at the bound.
// Shared by the readers' tests of every module.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace tapcel::testing {

enum class Hostile { Fifo, DevZeroLink, PastBound, AtBound };

inline const char* HostileName(Hostile kind) {
  switch (kind) {
    case Hostile::Fifo:
      return "a FIFO";
    case Hostile::DevZeroLink:
      return "a link to /dev/zero";
    case Hostile::PastBound:
      return "a file one byte past the bound";
    case Hostile::AtBound:
      return "a file at the bound";
  }
  return "?";
}

// The three that must read as missing.
inline constexpr Hostile kReadAsMissing[] = {Hostile::Fifo, Hostile::DevZeroLink,
                                             Hostile::PastBound};

// Puts a file of that kind at path (replacing what is there); for the sized kinds, its
// contents are head followed by fill bytes up to the size (zero bytes cost no disk).
inline void MakeHostile(const std::string& path, Hostile kind, std::size_t bound,
                        const std::string& head = {}, char fill = '\0') {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  switch (kind) {
    case Hostile::Fifo:
      mkfifo(path.c_str(), 0600);
      return;
    case Hostile::DevZeroLink:
      std::filesystem::create_symlink("/dev/zero", path, ignored);
      return;
    case Hostile::PastBound:
    case Hostile::AtBound: {
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0) {
        return;
      }
      if (write(fd, head.data(), head.size()) < 0) {
        close(fd);
        return;
      }
      const std::size_t size = kind == Hostile::PastBound ? bound + 1 : bound;
      if (fill != '\0' && size > head.size()) {
        const std::string padding(size - head.size(), fill);
        if (write(fd, padding.data(), padding.size()) < 0) {
          close(fd);
          return;
        }
      }
      if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        return;
      }
      close(fd);
      return;
    }
  }
}

}  // namespace tapcel::testing
