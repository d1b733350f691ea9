#include "platform/gdi/glyph_cache.h"

namespace tapcel::gdi {
namespace {

// The payload is little-endian 32-bit fields in this order:
//   units per em, ascender, descender,
//   metrics count, then per em size: em, ascent, descent, average width, maximum width,
//   glyph count, then per glyph: em, code point, advance, left, top, width, rows, and
//   width x rows coverage bytes.
// Metrics and glyphs are in ascending key order, so a key seen twice is a damaged file.
// Raised whenever GlyphFor renders differently, so glyphs of the old way are made afresh, or
// when a cache comes to vouch for more (now: a face with the soft keys' glyphs).
constexpr std::uint32_t kFormatVersion = 3;

constexpr std::size_t kMetricsBytes = 5 * 4;
constexpr std::size_t kGlyphHeadBytes = 7 * 4;
// No glyph or metric of a face drawn at most kMaxEmPixels reaches this far; a value beyond it
// means a damaged file.
constexpr int kMaxPixelExtent = 8 * kMaxEmPixels;
constexpr int kMaxFontUnit = 0xFFFF;

void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}
void PutInt(std::string& out, int value) {
  Put32(out, static_cast<std::uint32_t>(value));
}

// Reads fields front to back; once a read runs past the end, every later one fails too.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Left() const { return bytes_.size() - at_; }
  bool AtEnd() const { return ok_ && at_ == bytes_.size(); }

  std::uint32_t U32() {
    if (!Take(4)) {
      return 0;
    }
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
      value = (value << 8) | static_cast<unsigned char>(bytes_[at_ - 4 + i]);
    }
    return value;
  }
  // A signed field within [-limit, limit]; anything outside fails the read.
  int Int(int limit) {
    const auto value = static_cast<std::int32_t>(U32());
    if (value < -limit || value > limit) {
      ok_ = false;
      return 0;
    }
    return value;
  }
  std::string_view Bytes(std::size_t count) {
    return Take(count) ? bytes_.substr(at_ - count, count) : std::string_view();
  }
  bool Fail() {
    ok_ = false;
    return false;
  }
  bool ok() const { return ok_; }

 private:
  bool Take(std::size_t count) {
    if (!ok_ || count > Left()) {
      ok_ = false;
      return false;
    }
    at_ += count;
    return true;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

bool ReadMetrics(Reader& in, std::map<int, FaceMetrics>& metrics) {
  const std::size_t count = in.U32();
  if (count > kMaxEmPixels || count > in.Left() / kMetricsBytes) {
    return in.Fail();
  }
  for (std::size_t i = 0; i < count; ++i) {
    const int em = in.Int(kMaxEmPixels);
    FaceMetrics m;
    m.ascent = in.Int(kMaxPixelExtent);
    m.descent = in.Int(kMaxPixelExtent);
    m.averageWidth = in.Int(kMaxPixelExtent);
    m.maxWidth = in.Int(kMaxPixelExtent);
    if (!in.ok() || em < 1 || (!metrics.empty() && em <= metrics.rbegin()->first)) {
      return in.Fail();
    }
    metrics.emplace_hint(metrics.end(), em, m);
  }
  return true;
}

bool ReadGlyph(Reader& in, std::map<GlyphKey, Glyph>& glyphs) {
  const int em = in.Int(kMaxEmPixels);
  const std::uint32_t codepoint = in.U32();
  Glyph g;
  g.advance = in.Int(kMaxPixelExtent);
  g.left = in.Int(kMaxPixelExtent);
  g.top = in.Int(kMaxPixelExtent);
  g.width = in.Int(kMaxPixelExtent);
  g.rows = in.Int(kMaxPixelExtent);
  const GlyphKey key{em, static_cast<char32_t>(codepoint)};
  if (!in.ok() || em < 1 || codepoint > 0x10FFFF || g.width < 0 || g.rows < 0 ||
      (!glyphs.empty() && key <= glyphs.rbegin()->first)) {
    return in.Fail();
  }
  const std::string_view coverage = in.Bytes(static_cast<std::size_t>(g.width) * g.rows);
  if (!in.ok()) {
    return false;
  }
  g.coverage.assign(coverage.begin(), coverage.end());
  glyphs.emplace_hint(glyphs.end(), key, std::move(g));
  return true;
}

bool ReadGlyphs(Reader& in, std::map<GlyphKey, Glyph>& glyphs) {
  const std::size_t count = in.U32();
  if (count > in.Left() / kGlyphHeadBytes) {
    return in.Fail();
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!ReadGlyph(in, glyphs)) {
      return false;
    }
  }
  return true;
}

}  // namespace

base::CacheFile GlyphCacheFile(const std::string& path, const FontFile& font,
                               std::uint32_t renderer) {
  const std::uint64_t stamp =
      base::StampHash().Add(font.path).Add(font.modifiedNs).Add(font.bytes).Add(renderer).value();
  return {path, base::CacheName("TGLY"), kFormatVersion, stamp};
}

std::string SerializeGlyphCache(const GlyphCacheContents& contents) {
  std::string out;
  PutInt(out, contents.units.unitsPerEm);
  PutInt(out, contents.units.ascender);
  PutInt(out, contents.units.descender);
  Put32(out, static_cast<std::uint32_t>(contents.metrics.size()));
  for (const auto& [em, m] : contents.metrics) {
    for (int value : {em, m.ascent, m.descent, m.averageWidth, m.maxWidth}) {
      PutInt(out, value);
    }
  }
  Put32(out, static_cast<std::uint32_t>(contents.glyphs.size()));
  for (const auto& [key, g] : contents.glyphs) {
    PutInt(out, key.first);
    Put32(out, static_cast<std::uint32_t>(key.second));
    for (int value : {g.advance, g.left, g.top, g.width, g.rows}) {
      PutInt(out, value);
    }
    out.append(reinterpret_cast<const char*>(g.coverage.data()), g.coverage.size());
  }
  return out;
}

std::optional<GlyphCacheContents> ParseGlyphCache(std::string_view bytes) {
  Reader in(bytes);
  GlyphCacheContents contents;
  contents.units.unitsPerEm = in.Int(kMaxFontUnit);
  contents.units.ascender = in.Int(kMaxFontUnit);
  contents.units.descender = in.Int(kMaxFontUnit);
  if (!in.ok() || contents.units.unitsPerEm < 1 || !ReadMetrics(in, contents.metrics) ||
      !ReadGlyphs(in, contents.glyphs) || !in.AtEnd()) {
    return std::nullopt;
  }
  return contents;
}

std::map<GlyphKey, Glyph> GlyphsToKeep(const std::map<GlyphKey, CachedGlyph>& glyphs,
                                       GlyphCacheBounds bounds) {
  std::size_t allBytes = 0;
  for (const auto& [key, cached] : glyphs) {
    allBytes += cached.glyph.coverage.size();
  }
  const bool allFit = glyphs.size() <= bounds.glyphs && allBytes <= bounds.coverageBytes;
  std::map<GlyphKey, Glyph> kept;
  std::size_t keptBytes = 0;
  for (const auto& [key, cached] : glyphs) {
    const std::size_t size = cached.glyph.coverage.size();
    if (kept.size() == bounds.glyphs) {
      break;
    }
    if (allFit || (cached.usedNow && keptBytes + size <= bounds.coverageBytes)) {
      kept.emplace_hint(kept.end(), key, cached.glyph);
      keptBytes += size;
    }
  }
  return kept;
}

}  // namespace tapcel::gdi
