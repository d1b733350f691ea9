/*
 * Searches backwards for the last slash, so "/a/b.exe" gives "b.exe".
 */
#include "settings/picked_path.h"

std::u16string_view PickedFileName(std::u16string_view path) {
  const std::size_t slash = path.rfind(u'/');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}
