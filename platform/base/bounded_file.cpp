/*
 * Turns a path into an owned descriptor whose size was checked once, at the open, and that size
 * then limits the reading. Open hands back an empty object on each failure, so callers test the
 * object before using it. ReadBoundedFile joins both steps for callers that need just the bytes.
 */
#include "platform/base/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tapcel::base {

BoundedFile BoundedFile::Open(const std::string& path, std::size_t maxBytes, Links links) {
  BoundedFile file;
  if (path.empty()) {
    return file;
  }
  // O_NONBLOCK only matters for what is refused below: a FIFO opens at once instead of waiting
  // for a writer. Reads of a regular file never block on it.
  const int flags =
      O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
  const int fd = open(path.c_str(), flags);
  if (fd < 0) {
    return file;
  }
  struct stat info {};
  // The checks ask the open descriptor, not the path, so a file renamed into place meanwhile
  // cannot differ from the one checked. With maxBytes 10, a file of 10 bytes passes and one of 11
  // is closed.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    close(fd);
    return file;
  }
  file.fd_ = fd;
  file.size_ = static_cast<std::size_t>(info.st_size);
  file.modifiedNs_ =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return file;
}

BoundedFile::BoundedFile(BoundedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), modifiedNs_(other.modifiedNs_) {}

BoundedFile& BoundedFile::operator=(BoundedFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      close(fd_);
    }
    // The source is left with -1, so its destructor closes nothing; its size stays behind, and fd_
    // alone tells an empty object.
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    modifiedNs_ = other.modifiedNs_;
  }
  return *this;
}

BoundedFile::~BoundedFile() {
  if (fd_ >= 0) {
    close(fd_);
  }
}

int BoundedFile::Release() {
  return std::exchange(fd_, -1);
}

bool BoundedFile::ReadAll(std::string* bytes) const {
  bytes->clear();
  if (fd_ < 0) {
    return false;
  }
  bytes->resize(size_);
  std::size_t done = 0;
  while (done < size_) {
    // The explicit offset leaves the descriptor's position alone, so ReadAll can run again. Of 10
    // bytes, a read of 6 is followed by one for 4 at offset 6.
    const ssize_t got = pread(fd_, bytes->data() + done, size_ - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      bytes->clear();
      return false;
    }
    if (got == 0) {
      break;  // the file was cut meanwhile: what is left of it
    }
    done += static_cast<std::size_t>(got);
  }
  bytes->resize(done);
  return true;
}

bool ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string* bytes,
                     Links links) {
  const BoundedFile file = BoundedFile::Open(path, maxBytes, links);
  if (!file) {
    bytes->clear();
    return false;
  }
  return file.ReadAll(bytes);
}

}  // namespace tapcel::base
