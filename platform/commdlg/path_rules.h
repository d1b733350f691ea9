// Paths as the open-file dialog handles them: UTF-8, '/'-separated, absolute and lexically
// normalised. Pure functions, no file system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tapcel::commdlg {

// An absolute path with empty and "." components dropped and each ".." taking away the one
// before it (never above the root). ".." is undone by the text, not by the file system, so a
// link to a folder followed by ".." comes back to the link's own folder, which is where the
// list showed it. No trailing '/', except for the root itself.
std::string NormalizePath(std::string_view absolute);

// What a name typed into the dialog names: an absolute path as it is, "~" or "~/..." under the
// home folder, anything else relative to the folder shown. Normalised.
std::string ResolveTypedPath(std::string_view folder, std::string_view typed,
                             std::string_view home);

std::string JoinPath(std::string_view folder, std::string_view name);
// The folder above; the root's is the root.
std::string ParentFolder(std::string_view folder);
// The last component: "b.txt" of "/a/b.txt"; empty for the root.
std::string_view LastComponent(std::string_view path);
// The last component has an extension: a dot after its first character.
bool HasExtension(std::string_view path);

// The record's nFileOffset and nFileExtension for a path: where its last component starts,
// and where the extension after that component's last dot starts. With no dot the offset is
// the path's length (the terminating zero); a component that ends with its dot gives 0, as the
// platform documents.
std::size_t FileNameOffset(std::u16string_view path);
std::size_t FileExtensionOffset(std::u16string_view path);

}  // namespace tapcel::commdlg
