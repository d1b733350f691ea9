// Opening a file that outside hands put in place: a list, an icon, a theme index, a desktop
// entry, a font. Such a path may name a FIFO (an open would wait for a writer for ever), a
// device (/dev/zero never ends) or a file far larger than its kind ever is. Every reader goes
// through here, and each of those reads as a missing file: the open never blocks, and only a
// regular file of at most the caller's bound is handed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tapcel::base {

// The bound of the small text files read whole: theme indexes, desktop entries, GTK settings,
// XPM and SVG icons. Real ones are a few kilobytes; a bigger file is not one of them.
inline constexpr std::size_t kMaxTextFileBytes = 1 << 20;

enum class Links {
  Follow,  // a link to a regular file is that file
  Refuse,  // a link is not followed (a file in a folder of ours that someone else put there)
};

// A regular file open for reading, or nothing. Move-only; closes its descriptor.
class BoundedFile {
 public:
  // The file at path when it is a regular file of at most maxBytes; otherwise an empty object.
  static BoundedFile Open(const std::string& path, std::size_t maxBytes,
                          Links links = Links::Follow);

  BoundedFile() = default;
  BoundedFile(BoundedFile&& other) noexcept;
  BoundedFile& operator=(BoundedFile&& other) noexcept;
  BoundedFile(const BoundedFile&) = delete;
  BoundedFile& operator=(const BoundedFile&) = delete;
  ~BoundedFile();

  explicit operator bool() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  std::size_t size() const { return size_; }  // as fstat saw it at the open
  std::int64_t modifiedNs() const { return modifiedNs_; }

  // The descriptor, now the caller's to close; the object is empty afterwards.
  int Release();
  // The file's bytes, at most size() of them (a file that grows meanwhile is not followed);
  // false on a read error.
  bool ReadAll(std::string* bytes) const;

 private:
  int fd_ = -1;
  std::size_t size_ = 0;
  std::int64_t modifiedNs_ = 0;
};

// The whole file when it is a regular file of at most maxBytes; false (bytes emptied) for a
// missing, special or over-size file and on a read error.
bool ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string* bytes,
                     Links links = Links::Follow);

}  // namespace tapcel::base
