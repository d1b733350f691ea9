/*
 * Reads a folder from disk and turns its entries into sorted, filtered rows. ReadFolder gathers
 * the entries, ShownEntries drops and orders them, and RowText makes the text of one row. Names
 * stay UTF-8 in the entries and become UTF-16 only for matching and display.
 */
#include "platform/commdlg/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/commdlg/file_filter.h"
#include "platform/crt/utf.h"

namespace tapcel::commdlg {
namespace {

char FoldCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsFolderEntry(int folderFd, const dirent& entry) {
  if (entry.d_type == DT_DIR) {
    return true;
  }
  // Only links and entries of unreported type need the extra stat call below.
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
    return false;
  }
  struct stat info {};
  // The name is resolved against the open folder, not the working folder, and the zero flag makes
  // links be followed.
  return fstatat(folderFd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool IsHiddenName(std::string_view name) {
  return name.empty() || name.front() == '.';
}

bool ListsBefore(const FolderEntry& a, const FolderEntry& b) {
  if (a.folder != b.folder) {
    return a.folder;
  }
  auto folded =
      std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                   [](char x, char y) { return FoldCase(x) < FoldCase(y); });
  auto foldedAfter =
      std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                   [](char x, char y) { return FoldCase(x) < FoldCase(y); });
  // Both false means the names differ at most in case, so bytes decide: "A" (65) comes before "a"
  // (97).
  if (folded != foldedAfter) {
    return folded;
  }
  return a.name < b.name;
}

std::vector<FolderEntry> ShownEntries(std::vector<FolderEntry> entries,
                                      std::u16string_view patterns) {
  // Folders skip the pattern test, so "*.txt" still leaves them in the list to be entered.
  std::erase_if(entries, [patterns](const FolderEntry& e) {
    return IsHiddenName(e.name) ||
           (!e.folder && !PatternListMatches(patterns, crt::Utf16FromUtf8(e.name)));
  });
  std::sort(entries.begin(), entries.end(), ListsBefore);
  return entries;
}

std::u16string RowText(const FolderEntry& entry) {
  std::u16string text = crt::Utf16FromUtf8(entry.name);
  if (entry.folder) {
    text += u'/';
  }
  return text;
}

std::vector<FolderEntry> ReadFolder(const std::string& path) {
  std::vector<FolderEntry> entries;
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return entries;
  }
  // On success the stream owns fd and closedir closes it; only on failure must it be closed here.
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return entries;
  }
  while (const dirent* entry = readdir(dir)) {
    if (!IsHiddenName(entry->d_name)) {  // never shown, so never looked at
      entries.push_back({entry->d_name, IsFolderEntry(fd, *entry)});
    }
  }
  closedir(dir);
  return entries;
}

}  // namespace tapcel::commdlg
