// What the open-file dialog lists for a folder: its folders first, then the files the shown
// filter lets through, each group sorted by name, hidden entries left out. The rules are pure;
// ReadFolder is the one function that reads the disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tapcel::commdlg {

struct FolderEntry {
  std::string name;  // UTF-8, as on disk
  bool folder = false;
};

// Dot files are the desktop's hidden entries; "." and ".." are among them.
bool IsHiddenName(std::string_view name);

// Folders before files; within each, names compared with ASCII letter case ignored, then as
// bytes, so that "a" and "A" still come in one fixed order.
bool ListsBefore(const FolderEntry& a, const FolderEntry& b);

// The entries to show, in the order shown: hidden ones dropped, files kept only when the
// pattern list matches their name.
std::vector<FolderEntry> ShownEntries(std::vector<FolderEntry> entries,
                                      std::u16string_view patterns);

// A row's text: a folder's name ends with '/', the way a folder is told from a file here.
std::u16string RowText(const FolderEntry& entry);
// The row that goes up to the parent folder.
inline constexpr char16_t kParentRow[] = u"../";

// The folder's entries that are not hidden, unsorted; a folder that cannot be read gives none. A
// link counts as what it points to; a broken link as a file.
std::vector<FolderEntry> ReadFolder(const std::string& path);

}  // namespace tapcel::commdlg
