// Scaled icon images kept on disk between runs. The launcher starts afresh every time and the
// themes often hold only large images (Adwaita's 512 pixel PNGs, SVGs that need librsvg), so
// decoding them at every start would cost far more than reading a small cached image. An entry
// is a cache file (cache_file.h) in folder (the cache folder's icons) whose payload is the
// pixels, stamped with the source's path, modification time and size and the image's size.
#pragma once

#include <optional>
#include <string>

#include "platform/shell/icon_image.h"

namespace tapcel::shell {

std::optional<ArgbImage> LoadCachedIcon(const std::string& folder, const std::string& source,
                                        int size);
// Best effort: a cache that cannot be written only costs time.
void StoreCachedIcon(const std::string& folder, const std::string& source, int size,
                     const ArgbImage& image);

}  // namespace tapcel::shell
