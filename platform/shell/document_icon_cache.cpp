#include "platform/shell/document_icon_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/base/file_replace.h"
#include "platform/shell/key_file.h"
#include "platform/shell/xdg_dirs.h"

namespace tapcel::shell {
namespace {

// An entry is lines: this tag, the document's path, its stamp, the MIME database's stamp,
// the fallback, then one icon name a line. Paths and names with a line break are not cached.
constexpr const char* kTag = "tapcel-document-icons 1";

std::string EntryPath(const std::string& folder, const std::string& document) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (const char c : document) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  char name[40];
  std::snprintf(name, sizeof name, "%016llx.document", static_cast<unsigned long long>(hash));
  return folder + "/" + name;
}

std::int64_t MtimeNs(const struct stat& info) {
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// The document's modification time and size as one line; empty when it cannot be read.
std::string DocumentStamp(const std::string& document) {
  struct stat info {};
  if (stat(document.c_str(), &info) != 0) {
    return {};
  }
  return std::to_string(MtimeNs(info)) + " " + std::to_string(info.st_size);
}

// The next line of text from *at on, without its line break; false at the end.
bool NextLine(const std::string& text, std::size_t* at, std::string* line) {
  if (*at >= text.size()) {
    return false;
  }
  const std::size_t end = std::min(text.find('\n', *at), text.size());
  line->assign(text, *at, end - *at);
  *at = end + 1;
  return true;
}

bool HasLineBreak(const std::string& text) {
  return text.find('\n') != std::string::npos;
}

}  // namespace

std::int64_t MimeDatabaseStamp() {
  std::int64_t newest = 0;
  for (const std::string& dir : DataSearchPath()) {
    struct stat info {};
    if (stat((dir + "/mime/mime.cache").c_str(), &info) == 0) {
      newest = std::max(newest, MtimeNs(info));
    }
  }
  return newest;
}

std::optional<DocumentIcons> LoadDocumentIcons(const std::string& folder,
                                               const std::string& document,
                                               std::int64_t mimeStamp) {
  const std::string stamp = DocumentStamp(document);
  std::string data;
  if (stamp.empty() || !ReadSmallFile(EntryPath(folder, document), &data, 64 * 1024)) {
    return std::nullopt;
  }
  std::size_t at = 0;
  std::string tag, path, documentStamp, databaseStamp;
  DocumentIcons icons;
  if (!NextLine(data, &at, &tag) || tag != kTag || !NextLine(data, &at, &path) ||
      path != document || !NextLine(data, &at, &documentStamp) || documentStamp != stamp ||
      !NextLine(data, &at, &databaseStamp) || databaseStamp != std::to_string(mimeStamp) ||
      !NextLine(data, &at, &icons.fallback)) {
    return std::nullopt;
  }
  for (std::string name; NextLine(data, &at, &name);) {
    if (!name.empty()) {
      icons.names.push_back(name);
    }
  }
  return icons;
}

void StoreDocumentIcons(const std::string& folder, const std::string& document,
                        std::int64_t mimeStamp, const DocumentIcons& icons) {
  const std::string stamp = DocumentStamp(document);
  if (stamp.empty() || HasLineBreak(document) || HasLineBreak(icons.fallback) ||
      std::any_of(icons.names.begin(), icons.names.end(), HasLineBreak)) {
    return;
  }
  std::string data = std::string(kTag) + "\n" + document + "\n" + stamp + "\n" +
                     std::to_string(mimeStamp) + "\n" + icons.fallback + "\n";
  for (const std::string& name : icons.names) {
    data += name + "\n";
  }
  MakeFolders(folder);
  base::ReplaceFile(EntryPath(folder, document), data);
}

}  // namespace tapcel::shell
