#include "settings/list_save.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/crt/crt.h"
#include "platform/crt/utf.h"

namespace {

constexpr int kMostLinksFollowed = 40;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failed close is seen; the error, or 0.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

int WriteWhole(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      return wrote < 0 ? errno : EIO;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return 0;
}

int ReadWhole(int fd, std::string& bytes) {
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return errno;
    }
    if (got == 0) {
      return 0;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links at path leads to, or path itself when it is none; a
// link's relative target is taken from the link's own folder. Empty (error ELOOP) for a chain
// too long to be anything but a loop.
std::string LinkTarget(std::string path, int* error) {
  for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) {
      return path;  // not a link (or not there): this is the file
    }
    std::string next(target, static_cast<std::size_t>(length));
    path = next.starts_with('/') ? next : FolderOf(path) + "/" + next;
  }
  *error = ELOOP;
  return {};
}

mode_t CreationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Without the right to make files in the folder, the file is written over where it is. This
// is the one way to save there, and a kill in the middle leaves a part of the new text.
SaveResult RewriteInPlace(const std::string& target, const std::string& bytes) {
  Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    return {false, errno};
  }
  int error = WriteWhole(fd.get(), bytes);
  if (error == 0 && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) {
    error = errno;
  }
  if (error == 0 && ::fsync(fd.get()) != 0) {
    error = errno;
  }
  const int closed = fd.Close();
  error = error != 0 ? error : closed;
  return {error == 0, error};
}

// The new file's data, permissions and owner reach the disk before it takes the name, and the
// rename reaches it before the save counts as done.
int WriteDurably(int fd, const std::string& bytes, const struct stat* old) {
  if (int error = WriteWhole(fd, bytes); error != 0) {
    return error;
  }
  const mode_t mode = old != nullptr ? (old->st_mode & 07777) : CreationMode();
  if (old != nullptr) {
    (void)::fchown(fd, old->st_uid, old->st_gid);  // only root may give a file away
  }
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
    return errno;
  }
  return 0;
}

int SyncFolder(const std::string& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
    return errno == EINVAL ? 0 : errno;  // a file system that cannot sync folders has no need
  }
  return 0;
}

// The new file is made without a name and named only when whole, so a kill before that
// leaves nothing; the name it gets is always the same one, so a kill between naming and
// renaming leaves one file that the next save replaces. A file system without unnamed files
// gets a named one from the start.
int MakeNewFile(const std::string& folder, const std::string& temporary, bool* unnamed) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  *unnamed = fd >= 0;
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
    return fd;
  }
  ::unlink(temporary.c_str());
  return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int NameNewFile(int fd, const std::string& temporary) {
  ::unlink(temporary.c_str());
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0
             ? 0
             : errno;
}

SaveResult ReplaceByRename(const std::string& target, const std::string& bytes,
                           const struct stat* old) {
  const std::string folder = FolderOf(target);
  const std::string temporary = folder + "/." + NameOf(target) + ".saving";
  bool unnamed = false;
  Descriptor fd(MakeNewFile(folder, temporary, &unnamed));
  if (fd.get() < 0) {
    const int error = errno;
    if ((error == EACCES || error == EPERM) && old != nullptr) {
      return RewriteInPlace(target, bytes);
    }
    return {false, error};
  }
  int error = WriteDurably(fd.get(), bytes, old);
  if (error == 0 && unnamed) {
    error = NameNewFile(fd.get(), temporary);
  }
  const int closed = fd.Close();
  error = error != 0 ? error : closed;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::unlink(temporary.c_str());
    return {false, error};
  }
  error = SyncFolder(folder);
  return {error == 0, error};
}

}  // namespace

std::string SavedListBytes(const std::vector<const ProgramEntry*>& entries, const ReadStop& rest,
                           int* error) {
  // The program's own text stream writes the lines, into a file in memory, so the bytes are
  // the stream's own and reach the folder in one write.
  Descriptor memory(::memfd_create("tapcel.ini", MFD_CLOEXEC));
  if (memory.get() < 0) {
    *error = errno;
    return {};
  }
  const std::string self = "/proc/self/fd/" + std::to_string(memory.get());
  crt::FILE* file = crt::_wfopen(crt::Utf16FromUtf8(self).c_str(), u"w");
  if (file == nullptr) {
    *error = errno != 0 ? errno : EIO;
    return {};
  }
  for (const ProgramEntry* entry : entries) {
    WriteEntryLines(file, *entry);
  }
  const bool restWritten = WriteUnreadRest(file, rest);
  if (crt::fclose(file) != 0 || !restWritten) {
    *error = ENOMEM;  // a file in memory fails for want of memory only
    return {};
  }
  std::string bytes;
  if (::lseek(memory.get(), 0, SEEK_SET) != 0) {
    *error = errno;
    return {};
  }
  if (int failed = ReadWhole(memory.get(), bytes); failed != 0) {
    *error = failed;
    return {};
  }
  *error = 0;
  return bytes;
}

int MakeFoldersFor(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) == 0) {
      continue;
    }
    if (errno != EEXIST) {
      return errno;
    }
    struct stat existing {};
    if (::stat(folder.c_str(), &existing) != 0 || !S_ISDIR(existing.st_mode)) {
      return ENOTDIR;
    }
  }
  return 0;
}

SaveResult ReplaceListFile(const std::string& path, const std::string& bytes) {
  if (path.empty()) {
    return {false, ENOENT};
  }
  int error = 0;
  const std::string target = LinkTarget(path, &error);
  if (target.empty()) {
    return {false, error};
  }
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // A file the user made read-only stays as it is, though the folder would let it be replaced.
  if (exists && ::access(target.c_str(), W_OK) != 0) {
    return {false, errno};
  }
  return ReplaceByRename(target, bytes, exists ? &old : nullptr);
}

std::u16string SaveFailureText(const std::u16string& path, int error) {
  std::u16string reason;
  switch (error) {
    case EACCES:
    case EPERM:
      reason = u"書き込む権限がありません。";
      break;
    case EROFS:
      reason = u"読み取り専用のファイルシステムです。";
      break;
    case ENOSPC:
      reason = u"ディスクの空きが足りません。";
      break;
    case EDQUOT:
      reason = u"ディスクの使用量が上限に達しています。";
      break;
    case ENOENT:
    case ENOTDIR:
      reason = u"フォルダが見つかりません。";
      break;
    case ELOOP:
      reason = u"シンボリックリンクが循環しています。";
      break;
    case EIO:
      reason = u"ディスクの読み書きでエラーが起きました。";
      break;
    default:
      reason = u"エラーが起きました（" + crt::Utf16FromUtf8(std::strerror(error)) + u"）。";
      break;
  }
  return u"設定を保存できませんでした。\n" + path + u"\n" + reason;
}
