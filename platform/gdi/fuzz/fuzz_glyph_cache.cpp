// Feeds arbitrary bytes to the glyph cache's payload reader and checks that only the writer's
// own form is taken: what it reads writes back byte for byte, and what is kept of it stays
// within the bounds whatever the glyphs are.
#include <string>

#include "platform/base/fuzz/fuzz_support.h"
#include "platform/gdi/glyph_cache.h"

namespace {

using tapcel::fuzz::Check;
using namespace tapcel::gdi;

void CheckKeptWithinBounds(const std::map<GlyphKey, Glyph>& glyphs) {
  std::map<GlyphKey, CachedGlyph> cached;
  bool used = false;
  for (const auto& [key, glyph] : glyphs) {
    cached.emplace(key, CachedGlyph{glyph, used = !used});
  }
  const GlyphCacheBounds bounds{3, 64};
  const std::map<GlyphKey, Glyph> kept = GlyphsToKeep(cached, bounds);
  std::size_t bytes = 0;
  for (const auto& [key, glyph] : kept) {
    Check(cached.count(key) == 1 && cached.at(key).glyph == glyph);
    bytes += glyph.coverage.size();
  }
  Check(kept.size() <= bounds.glyphs);
  Check(kept.size() == cached.size() || bytes <= bounds.coverageBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = tapcel::fuzz::AsText(data, size);
  const std::optional<GlyphCacheContents> contents = ParseGlyphCache(bytes);
  if (!contents) {
    return 0;
  }
  Check(contents->units.unitsPerEm >= 1);
  for (const auto& [key, glyph] : contents->glyphs) {
    Check(key.first >= 1 && key.first <= kMaxEmPixels);
    Check(glyph.coverage.size() == static_cast<std::size_t>(glyph.width) * glyph.rows);
  }
  Check(SerializeGlyphCache(*contents) == bytes);
  CheckKeptWithinBounds(contents->glyphs);
  return 0;
}
