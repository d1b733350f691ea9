#include "platform/shell/resolved_icon_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/shell/document_icon_cache.h"
#include "platform/shell/icon_disk_cache.h"
#include "platform/shell/icon_theme.h"
#include "platform/shell/key_file.h"
#include "platform/shell/xdg_dirs.h"

namespace tapcel::shell {
namespace {

constexpr std::string_view kTag = "tapcel-file-icons 2\n";
constexpr std::size_t kMaxEntries = 4096;

struct Fnv {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  void Add(std::string_view text) {
    for (const char c : text) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    hash = (hash ^ 0xFFu) * 1099511628211ull;  // a separator no text holds
  }
};

std::string MtimeText(const struct stat& info) {
  return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

std::string FolderStamp(const std::string& folder) {
  struct stat info {};
  return stat(folder.c_str(), &info) == 0 ? MtimeText(info) : "-";
}

// An icon folder and the theme folders in it, by name and time.
void AddIconFolder(const std::string& folder, Fnv* stamp) {
  stamp->Add(folder);
  stamp->Add(FolderStamp(folder));
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return;
  }
  std::map<std::string, std::string> themes;  // sorted: the listing's order is the disk's
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat info {};
    if (name[0] != '.' && fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 &&
        S_ISDIR(info.st_mode)) {
      themes[name] = MtimeText(info);
    }
  }
  closedir(dir);
  for (const auto& [name, time] : themes) {
    stamp->Add(name);
    stamp->Add(time);
  }
}

bool IsPlainField(const std::string& text) {
  return text.find_first_of("\t\n") == std::string::npos;
}

// The next tab-separated field of line from *at on; past the last field *at passes the line's
// end and the field is empty.
std::string_view NextField(std::string_view line, std::size_t* at) {
  if (*at > line.size()) {
    return {};
  }
  const std::size_t end = std::min(line.find('\t', *at), line.size());
  std::string_view field = line.substr(*at, end - *at);
  *at = end + 1;
  return field;
}

}  // namespace

const std::string* ResolvedIconTable::Find(const std::string& path, int size,
                                           const std::string& fileStamp) const {
  const auto found = icons.find({path, size, environment});
  return found != icons.end() && found->second.fileStamp == fileStamp ? &found->second.image
                                                                      : nullptr;
}

void ResolvedIconTable::Put(const std::string& path, int size, ResolvedIcon icon) {
  if (icons.size() >= kMaxEntries) {
    icons.clear();
  }
  icons[{path, size, environment}] = std::move(icon);
}

std::string EntryStampForIcon(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) {
    return "folder";
  }
  return MtimeText(info) + " " + std::to_string(info.st_size) + " " +
         std::to_string(info.st_mode & 07777);
}

std::uint64_t IconEnvironmentStamp() {
  Fnv stamp;
  stamp.Add(CurrentThemeName());
  const char* path = std::getenv("PATH");
  stamp.Add(path != nullptr ? path : "");
  stamp.Add(std::to_string(MimeDatabaseStamp()));
  for (const std::string& dir : DataSearchPath()) {
    stamp.Add(dir);
    stamp.Add(FolderStamp(dir + "/applications"));
  }
  const IconFolders folders = IconBaseFolders();
  for (const std::string& base : folders.themed) {
    AddIconFolder(base, &stamp);
  }
  stamp.Add(FolderStamp(folders.unthemed));
  return stamp.hash;
}

// A whole decimal field; false for anything else.
template <typename Number>
bool ParseNumber(std::string_view field, Number* value) {
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), *value);
  return error == std::errc() && end == field.data() + field.size();
}

ResolvedIconTable ParseResolvedIcons(std::string_view text, std::uint64_t environment) {
  ResolvedIconTable table;
  table.environment = environment;
  if (text.substr(0, kTag.size()) != kTag || text.back() != '\n') {
    return table;
  }
  for (std::size_t at = kTag.size(); at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    std::size_t field = 0;
    const std::string_view size = NextField(line, &field);
    const std::string_view madeUnder = NextField(line, &field);
    const std::string_view stamp = NextField(line, &field);
    const std::string_view path = NextField(line, &field);
    if (field > line.size()) {
      return ResolvedIconTable{environment, {}};  // a line short of its fields
    }
    const std::string_view image = line.substr(field);
    ResolvedIconKey key{std::string(path), 0, 0};
    if (!ParseNumber(size, &key.size) || key.size <= 0 ||
        !ParseNumber(madeUnder, &key.environment) || path.empty() ||
        image.find('\t') != std::string_view::npos) {
      return ResolvedIconTable{environment, {}};
    }
    table.icons[std::move(key)] = {std::string(stamp), std::string(image)};
  }
  return table;
}

std::string SerialiseResolvedIcons(const ResolvedIconTable& table) {
  std::string text(kTag);
  for (const auto& [key, icon] : table.icons) {
    if (!IsPlainField(key.path) || key.path.empty() || !IsPlainField(icon.fileStamp) ||
        !IsPlainField(icon.image)) {
      continue;
    }
    text += std::to_string(key.size) + "\t" + std::to_string(key.environment) + "\t" +
            icon.fileStamp + "\t" + key.path + "\t" + icon.image + "\n";
  }
  return text;
}

std::string ResolvedIconCacheFile() {
  const std::string icons = IconCacheFolder();  // .../tapcel/icons
  return icons.substr(0, icons.rfind('/')) + "/file-icons";
}

ResolvedIconTable LoadResolvedIcons(const std::string& file, std::uint64_t environment) {
  std::string text;
  if (!ReadSmallFile(file, &text, 4 << 20)) {
    return ResolvedIconTable{environment, {}};
  }
  return ParseResolvedIcons(text, environment);
}

void StoreResolvedIcons(const std::string& file, const ResolvedIconTable& table) {
  const std::string text = SerialiseResolvedIcons(table);
  MakeFolders(file.substr(0, file.rfind('/')));
  const std::string temporary = file + "." + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    return;
  }
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  if (!written || rename(temporary.c_str(), file.c_str()) != 0) {
    unlink(temporary.c_str());
  }
}

}  // namespace tapcel::shell
