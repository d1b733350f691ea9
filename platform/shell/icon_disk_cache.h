// Scaled icon images kept on disk between runs. The launcher starts afresh every time and the
// themes often hold only large images (Adwaita's 512 pixel PNGs, SVGs that need librsvg), so
// decoding them at every start would cost tens of milliseconds; a cached 64 x 64 image is one
// small read. An entry is valid while its source file keeps its modification time and size.
#pragma once

#include <optional>
#include <string>

#include "platform/shell/icon_image.h"

namespace tapcel::shell {

// $XDG_CACHE_HOME/tapcel/icons, or ~/.cache/tapcel/icons.
std::string IconCacheFolder();

std::optional<ArgbImage> LoadCachedIcon(const std::string& folder, const std::string& source,
                                        int size);
// Best effort: a cache that cannot be written only costs time.
void StoreCachedIcon(const std::string& folder, const std::string& source, int size,
                     const ArgbImage& image);

}  // namespace tapcel::shell
