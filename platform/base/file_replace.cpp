#include "platform/base/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tapcel::base {
namespace {

bool WriteWhole(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The bytes under the temporary name; false (and no file) when they could not be written.
bool WriteNamedTemporary(const std::string& temporary, std::string_view bytes) {
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    return false;
  }
  const bool written = WriteWhole(fd, bytes);
  const bool closed = close(fd) == 0;
  if (!written || !closed) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

// Writes an unnamed file and links it under the temporary name: a kill before the link leaves
// nothing, and the link and the rename follow each other at once. Linking through /proc needs
// no privilege, where linking the descriptor itself (AT_EMPTY_PATH) does.
enum class Unnamed { kWritten, kFailed, kUnsupported };
Unnamed WriteUnnamedTemporary(const std::string& path, const std::string& temporary,
                              std::string_view bytes) {
  const int fd = open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? Unnamed::kUnsupported
                                                                     : Unnamed::kFailed;
  }
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  Unnamed result = Unnamed::kFailed;
  if (WriteWhole(fd, bytes)) {
    unlink(temporary.c_str());  // left by an earlier process of the same id
    if (linkat(AT_FDCWD, self, AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      result = Unnamed::kWritten;
    } else if (errno == ENOENT) {
      result = Unnamed::kUnsupported;  // no /proc
    }
  }
  close(fd);
  return result;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) {
    return false;
  }
  const std::string temporary = path + "." + std::to_string(getpid()) + ".new";
  const Unnamed unnamed = WriteUnnamedTemporary(path, temporary, bytes);
  if (unnamed == Unnamed::kFailed ||
      (unnamed == Unnamed::kUnsupported && !WriteNamedTemporary(temporary, bytes))) {
    return false;
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace tapcel::base
