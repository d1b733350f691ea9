/*
 * Turns typed or listed text into one normalised absolute path, and finds the name and the
 * extension inside a path. ResolveTypedPath picks the base (home, root or the folder shown) and
 * hands the text to NormalizePath, as ParentFolder does with ".." added. JoinPath itself
 * normalises nothing, so a ".." in its name stays until then. The two offset functions count
 * UTF-16 units, not UTF-8 bytes.
 */
#include "platform/commdlg/path_rules.h"

#include <vector>

namespace tapcel::commdlg {

std::string NormalizePath(std::string_view absolute) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The last part sets start to size + 1, which ends the loop; an empty path gets one pass with an
  // empty part and comes out as "/".
  while (start <= absolute.size()) {
    std::size_t end = absolute.find('/', start);
    if (end == std::string_view::npos) {
      end = absolute.size();
    }
    std::string_view part = absolute.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) {
        parts.pop_back();
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  if (parts.empty()) {
    return "/";
  }
  std::string path;
  for (std::string_view part : parts) {
    path += '/';
    path += part;
  }
  return path;
}

std::string ResolveTypedPath(std::string_view folder, std::string_view typed,
                             std::string_view home) {
  if (typed == "~" || typed.starts_with("~/")) {
    return NormalizePath(std::string(home) + std::string(typed.substr(1)));
  }
  if (typed.starts_with('/')) {
    return NormalizePath(typed);
  }
  return NormalizePath(JoinPath(folder, typed));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') {
    path += '/';
  }
  path += name;
  return path;
}

std::string ParentFolder(std::string_view folder) {
  return NormalizePath(JoinPath(folder, ".."));
}

std::string_view LastComponent(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool HasExtension(std::string_view path) {
  std::string_view name = LastComponent(path);
  std::size_t dot = name.rfind('.');
  return dot != std::string_view::npos && dot > 0;
}

std::size_t FileNameOffset(std::u16string_view path) {
  std::size_t slash = path.rfind(u'/');
  return slash == std::u16string_view::npos ? 0 : slash + 1;
}

std::size_t FileExtensionOffset(std::u16string_view path) {
  std::size_t nameStart = FileNameOffset(path);
  std::size_t dot = path.rfind(u'.');
  // In "/a.d/b" the last dot is at 2 but the name starts at 5, so the dot belongs to a folder and
  // the result is the length, 6.
  if (dot == std::u16string_view::npos || dot < nameStart) {
    return path.size();
  }
  return dot + 1 == path.size() ? 0 : dot + 1;
}

}  // namespace tapcel::commdlg
