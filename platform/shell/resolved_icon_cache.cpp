/*
 * Remembers between runs which image was found for a path at a size, in a text file of sorted
 * lines. Parse keeps that text and points its lines_ into it; Find looks in added_, where Put
 * stores new answers, before searching lines_. An answer holds only while its environment number,
 * part of the key, and its file stamp both match. Serialise merges the two sets for
 * StoreResolvedIcons, and used_ decides what stays when there are too many.
 */
#include "platform/shell/resolved_icon_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "platform/base/cache_file.h"
#include "platform/shell/content_type.h"
#include "platform/shell/icon_theme.h"
#include "platform/shell/xdg_dirs.h"

namespace tapcel::shell {
namespace {

constexpr std::size_t kMaxEntries = 256;
constexpr std::size_t kMaxFileBytes = 4 << 20;

// Every answer carries the stamps it depends on, so the file as a whole has none.
base::CacheFile ResolvedIconCache() {
  return {base::CachePath("file-icons"), base::CacheName("TRIC"), 1, 0};
}

std::string MtimeText(const struct stat& info) {
  // The nanoseconds are not padded: 5 s and 7 ns give "5.7", good for an equality test but not as
  // a decimal number.
  return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

// A file's or folder's modification time as text, "-" when it is not there.
std::string TimeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? MtimeText(info) : "-";
}

// An icon folder and the theme folders in it, by name and time; a folder that is not there is
// not listed.
void AddIconFolder(const std::string& folder, base::StampHash* stamp) {
  stamp->Add(folder);
  const std::string time = TimeOf(folder);
  stamp->Add(time);
  if (time == "-") {
    return;
  }
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    return;
  }
  std::map<std::string, std::string> themes;  // sorted: the listing's order is the disk's
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat info {};
    // The zero flag makes fstatat follow links, so a linked theme folder counts and its target's
    // time is taken.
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

// Tab and newline separate the file's fields and lines and have no escape, so a text with either
// cannot be stored.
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

ResolvedIconTable::ResolvedIconTable(std::uint64_t environment) : environment_(environment) {}

// The comparison must use the order Parse checks, path, size, environment, or the binary search
// misses lines.
const ResolvedIconTable::Line* ResolvedIconTable::FindLine(const ResolvedIconKey& key) const {
  const auto before = [](const Line& line, const ResolvedIconKey& k) {
    if (const int order = line.path.compare(k.path); order != 0) {
      return order < 0;
    }
    return std::pair(line.size, line.environment) < std::pair(k.size, k.environment);
  };
  const auto found = std::lower_bound(lines_.begin(), lines_.end(), key, before);
  return found != lines_.end() && found->path == key.path && found->size == key.size &&
                 found->environment == key.environment
             ? &*found
             : nullptr;
}

std::optional<std::string> ResolvedIconTable::Find(const std::string& path, int size,
                                                   const std::string& fileStamp) const {
  ResolvedIconKey key{path, size, environment_};
  // An added answer hides the loaded line of the same key, even when its stamp does not match. The
  // key counts as used before the stamps are compared, so a stale entry is marked too.
  if (const auto added = added_.find(key); added != added_.end()) {
    used_.insert(std::move(key));
    return added->second.fileStamp == fileStamp ? std::optional(added->second.image) : std::nullopt;
  }
  const Line* line = FindLine(key);
  if (line == nullptr) {
    return std::nullopt;
  }
  used_.insert(std::move(key));
  // An image may be the empty string, which is a remembered answer; nullopt means there is none to
  // use.
  return line->stamp == fileStamp ? std::optional(std::string(line->image)) : std::nullopt;
}

void ResolvedIconTable::Put(const std::string& path, int size, ResolvedIcon icon) {
  ResolvedIconKey key{path, size, environment_};
  used_.insert(key);
  added_[std::move(key)] = std::move(icon);
}

std::size_t ResolvedIconTable::Count() const {
  std::size_t count = added_.size();
  for (const Line& line : lines_) {
    // A key in both sets counts once: 3 lines and 2 added answers that share one key make 4.
    if (added_.count({std::string(line.path), line.size, line.environment}) == 0) {
      ++count;
    }
  }
  return count;
}

std::map<ResolvedIconKey, ResolvedIcon> ResolvedIconTable::All() const {
  std::map<ResolvedIconKey, ResolvedIcon> all;
  for (const Line& line : lines_) {
    all[{std::string(line.path), line.size, line.environment}] = {std::string(line.stamp),
                                                                  std::string(line.image)};
  }
  for (const auto& [key, icon] : added_) {
    all[key] = icon;
  }
  // Past 256 entries the unused ones go: 300 with 40 used leaves 40, while 300 all used stay 300.
  if (all.size() > kMaxEntries) {
    std::erase_if(all, [this](const auto& entry) { return used_.count(entry.first) == 0; });
  }
  return all;
}

// A folder's stamp is constant, so changes to its contents do not discard its icon; for other
// files a new time, size or permission does.
std::string EntryStampForIcon(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) {
    return "folder";
  }
  return MtimeText(info) + " " + std::to_string(info.st_size) + " " +
         std::to_string(info.st_mode & 07777);
}

std::string UrlStampForIcon() {
  base::StampHash stamp;
  for (const std::string& file : DefaultAppFilesHere()) {
    stamp.Add(file);
    stamp.Add(TimeOf(file));
  }
  return "url " + std::to_string(stamp.value());
}

std::uint64_t IconEnvironmentStamp() {
  base::StampHash stamp;
  stamp.Add(CurrentThemeName());
  const char* path = std::getenv("PATH");
  stamp.Add(path != nullptr ? path : "");
  for (const std::string& dir : DataSearchPath()) {
    stamp.Add(dir);
    stamp.Add(TimeOf(dir + "/applications"));
    stamp.Add(TimeOf(dir + "/mime/mime.cache"));
  }
  const IconFolders folders = IconBaseFolders();
  for (const std::string& base : folders.themed) {
    AddIconFolder(base, &stamp);
  }
  stamp.Add(TimeOf(folders.unthemed));
  return stamp.value();
}

// A whole decimal field; false for anything else.
template <typename Number>
bool ParseNumber(std::string_view field, Number* value) {
  // from_chars stops at the first character that does not fit, so "12x" fails the end test though
  // *value is already 12.
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), *value);
  return error == std::errc() && end == field.data() + field.size();
}

ResolvedIconTable ResolvedIconTable::Parse(std::string text, std::uint64_t environment) {
  ResolvedIconTable table(environment);
  // Text without a final newline is taken as cut short. The newline also guarantees that each find
  // in the loop below succeeds.
  if (!text.empty() && text.back() != '\n') {
    return table;
  }
  // The text is shared on the heap so that the views in lines_ stay valid when the table is moved.
  auto kept = std::make_shared<const std::string>(std::move(text));
  const std::string_view all(*kept);
  std::vector<Line> lines;
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = all.find('\n', at);
    const std::string_view line = all.substr(at, end - at);
    at = end + 1;
    std::size_t field = 0;
    Line parsed;
    const std::string_view size = NextField(line, &field);
    const std::string_view madeUnder = NextField(line, &field);
    parsed.stamp = NextField(line, &field);
    parsed.path = NextField(line, &field);
    // The image needs a tab before it but may be empty: "48\t7\ts\tp" leaves field at 9, past the
    // length 8, and is refused; with one more tab it passes.
    if (field > line.size()) {
      return ResolvedIconTable(environment);  // a line short of its fields
    }
    parsed.image = line.substr(field);
    if (!ParseNumber(size, &parsed.size) || parsed.size <= 0 ||
        !ParseNumber(madeUnder, &parsed.environment) || parsed.path.empty() ||
        parsed.image.find('\t') != std::string_view::npos) {
      return ResolvedIconTable(environment);
    }
    const auto key = [](const Line& l) { return std::tuple(l.path, l.size, l.environment); };
    // Equal keys fail too, so the binary search has one line per key.
    if (!lines.empty() && !(key(lines.back()) < key(parsed))) {
      return ResolvedIconTable(environment);  // out of order: not a file this code wrote
    }
    lines.push_back(parsed);
  }
  table.text_ = std::move(kept);
  table.lines_ = std::move(lines);
  return table;
}

std::string ResolvedIconTable::Serialise() const {
  std::string text;
  for (const auto& [key, icon] : All()) {
    // Parse refuses a whole file for one bad line, so an entry that would break the form is left
    // out here.
    if (!IsPlainField(key.path) || key.path.empty() || !IsPlainField(icon.fileStamp) ||
        !IsPlainField(icon.image)) {
      continue;
    }
    text += std::to_string(key.size) + "\t" + std::to_string(key.environment) + "\t" +
            icon.fileStamp + "\t" + key.path + "\t" + icon.image + "\n";
  }
  return text;
}

ResolvedIconTable LoadResolvedIcons(std::uint64_t environment) {
  std::optional<std::string> text = base::ReadCache(ResolvedIconCache(), kMaxFileBytes);
  return text ? ResolvedIconTable::Parse(std::move(*text), environment)
              : ResolvedIconTable(environment);
}

void StoreResolvedIcons(const ResolvedIconTable& table) {
  base::WriteCache(ResolvedIconCache(), table.Serialise());
}

}  // namespace tapcel::shell
