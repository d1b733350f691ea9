#include "platform/base/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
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

// The bytes under the temporary name; false (and no file) when they could not be written. What
// an earlier process left under that name goes first, and the file is made new: a link put there
// would otherwise have its target written.
bool WriteNamedTemporary(const std::string& temporary, std::string_view bytes) {
  unlink(temporary.c_str());
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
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

bool WriteAndRename(const std::string& path, std::string_view bytes) {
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

// Makes folder and the folders above it, private to the user; true when folder itself was made.
bool MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  return mkdir(folder.c_str(), 0700) == 0;
}

}  // namespace

// The folders are made only when a write has failed for want of them, so that a write into a
// folder that is there costs no more than the write.
bool ReplaceFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) {
    return false;
  }
  return WriteAndRename(path, bytes) ||
         (MakeFolders(FolderOf(path)) && WriteAndRename(path, bytes));
}

}  // namespace tapcel::base
