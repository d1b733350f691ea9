// The glyph cache's payload: what is written reads back the same, and any damaged or cut-short
// payload reads as no cache; and which glyphs a bounded file keeps. The header and its stamp are
// the cache file facility's, tested with it.
#include "platform/gdi/glyph_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace tapcel::gdi;

// Coverage byte i is i * 37 cut to 8 bits, so neighbours differ and a shifted or swapped bitmap
// shows up: a 3 x 4 glyph holds 0, 37, 74 and so on, with byte 7 wrapping from 259 to 3. Build()
// writes the same pattern, which lets the two be compared. A width or row count of 0 gives empty
// coverage.
Glyph MakeGlyph(int advance, int left, int top, int width, int rows) {
  Glyph g{advance, left, top, width, rows, {}};
  for (int i = 0; i < width * rows; ++i) {
    g.coverage.push_back(static_cast<std::uint8_t>(i * 37));
  }
  return g;
}

// Holds the same values as the defaults in Fields; the round trip test compares the two byte for
// byte, so change them together.
GlyphCacheContents Sample() {
  GlyphCacheContents c;
  c.units = {1000, 880, -120};
  c.metrics = {{12, {11, 3, 6, 12}}, {24, {22, 5, 12, 24}}};
  // The keys ascend by em, then code point, as the parser demands. Between them the glyphs cover a
  // plain letter, a CJK character, a space with no bitmap at all, and the largest em and code
  // point accepted, with negative offsets.
  c.glyphs = {{{12, U'A'}, MakeGlyph(7, 0, 9, 3, 4)},
              {{12, U'前'}, MakeGlyph(12, 1, 10, 10, 11)},
              {{24, U' '}, MakeGlyph(6, 0, 0, 0, 0)},
              {{512, U'\U0010FFFF'}, MakeGlyph(0, -2, -3, 1, 1)}};
  return c;
}

// The payload written field by field, so a case can damage one field.
struct Fields {
  std::vector<std::int32_t> units = {1000, 880, -120};
  // Left unset, a count is the true number of rows. Setting one makes the payload lie about what
  // follows it.
  std::optional<std::uint32_t> metricsCount;
  std::vector<std::vector<std::int32_t>> metrics = {{12, 11, 3, 6, 12}, {24, 22, 5, 12, 24}};
  std::optional<std::uint32_t> glyphCount;
  // em, code point, advance, left, top, width, rows; then width x rows coverage bytes, or as
  // many as an eighth number says
  std::vector<std::vector<std::int32_t>> glyphs = {{12, 'A', 7, 0, 9, 3, 4},
                                                   {12, 0x524D, 12, 1, 10, 10, 11},
                                                   {24, ' ', 6, 0, 0, 0, 0},
                                                   {512, 0x10FFFF, 0, -2, -3, 1, 1}};
  std::string trailing;
};

// Low byte first, whatever the host's byte order. Negative numbers arrive here as two's
// complement, so -120 is written as 88 FF FF FF in hex.
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<char>(v >> (8 * i)));
  }
}

// The order is units, metrics count, metrics rows, glyph count, then each glyph's numbers directly
// followed by its coverage. Nothing is checked here, so impossible values reach the parser as
// given.
std::string Build(const Fields& f) {
  std::string out;
  for (std::int32_t v : f.units) {
    Put32(out, static_cast<std::uint32_t>(v));
  }
  Put32(out, f.metricsCount.value_or(static_cast<std::uint32_t>(f.metrics.size())));
  for (const auto& m : f.metrics) {
    for (std::int32_t v : m) {
      Put32(out, static_cast<std::uint32_t>(v));
    }
  }
  Put32(out, f.glyphCount.value_or(static_cast<std::uint32_t>(f.glyphs.size())));
  for (const auto& g : f.glyphs) {
    for (std::int32_t v : g) {
      Put32(out, static_cast<std::uint32_t>(v));
    }
    // Multiplied as long long because a damaged width or row count could overflow an int. A
    // negative product, such as -3 x 4 = -12, makes the loop below write no coverage, and the cap
    // of 4096 keeps an absurd size from building a huge string.
    const long long cells = g.size() > 7 ? g[7] : static_cast<long long>(g[5]) * g[6];
    for (long long i = 0; i < cells && i < 4096; ++i) {
      out.push_back(static_cast<char>(i * 37));
    }
  }
  return out + f.trailing;
}

// Comparing with Build() as well as reading back catches a mistake made alike in the writer and
// the reader, which a round trip alone would pass.
TEST(GlyphCacheFormat, WhatIsWrittenReadsBackTheSame) {
  const GlyphCacheContents sample = Sample();
  const std::string bytes = SerializeGlyphCache(sample);
  EXPECT_EQ(bytes, Build(Fields{}));  // the layout the comment in glyph_cache.cpp describes
  EXPECT_EQ(ParseGlyphCache(bytes), sample);

  // A cache with units but no metrics or glyphs is still a cache: it must read back as a value,
  // not as nullopt.
  GlyphCacheContents empty;
  empty.units = {2048, 1854, -434};
  EXPECT_EQ(ParseGlyphCache(SerializeGlyphCache(empty)), empty);
}

// Every proper prefix is tried, from no bytes to one byte short. The last glyph is 1 x 1, so the
// longest prefix lacks only its single coverage byte.
TEST(GlyphCacheFormat, AFileCutShortAnywhereIsNoCache) {
  const std::string bytes = SerializeGlyphCache(Sample());
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_EQ(ParseGlyphCache(std::string_view(bytes).substr(0, length)), std::nullopt)
        << "cut at " << length << " of " << bytes.size();
  }
}

TEST(GlyphCacheFormat, ADamagedFieldIsNoCache) {
  // A const int with a constant initialiser can be read in the lambdas below without a capture.
  // Its negation fits in 32 bits too.
  const std::int32_t huge = 0x7FFFFFFF;
  struct Case {
    const char* what;
    std::function<void(Fields&)> damage;
  } cases[] = {
      {"no units per em", [](Fields& f) { f.units[0] = 0; }},
      {"absurd ascender", [](Fields& f) { f.units[1] = huge; }},
      {"metrics count past the end", [](Fields& f) { f.metricsCount = 3; }},
      {"metrics count absurd", [](Fields& f) { f.metricsCount = 0xFFFFFFFF; }},
      {"metrics for em 0", [](Fields& f) { f.metrics[0][0] = 0; }},
      {"metrics for em 513", [](Fields& f) { f.metrics[1][0] = 513; }},
      {"metrics em twice", [](Fields& f) { f.metrics[1][0] = 12; }},
      {"absurd ascent", [](Fields& f) { f.metrics[0][1] = 1000000; }},
      {"glyph count past the end", [](Fields& f) { f.glyphCount = 5; }},
      {"glyph count absurd", [](Fields& f) { f.glyphCount = 0xFFFFFFFF; }},
      {"glyph em 0", [](Fields& f) { f.glyphs[0][0] = 0; }},
      {"code point past Unicode", [](Fields& f) { f.glyphs[3][1] = 0x110000; }},
      {"glyph key twice", [](Fields& f) { f.glyphs[1][1] = 'A'; }},
      {"glyph keys out of order", [](Fields& f) { std::swap(f.glyphs[0], f.glyphs[1]); }},
      {"absurd advance", [](Fields& f) { f.glyphs[0][2] = -huge; }},
      {"negative width", [](Fields& f) { f.glyphs[0][5] = -3; }},
      {"negative rows", [](Fields& f) { f.glyphs[0][6] = -4; }},
      {"absurd width", [](Fields& f) { f.glyphs[2][5] = huge; }},
      {"bitmap past the end",
       [](Fields& f) { f.glyphs[3] = {512, 0x10FFFF, 0, 0, 0, 4000, 4000, 9}; }},
      {"bitmap larger than written",
       [](Fields& f) { f.glyphs[3] = {512, 0x10FFFF, 0, 0, 0, 1, 2, 1}; }},
      {"bytes after the last glyph", [](Fields& f) { f.trailing.assign(1, 'x'); }},
  };
  // Each case starts from fresh, valid Fields, so damage never carries over from one case to the
  // next.
  for (const Case& c : cases) {
    Fields fields;
    c.damage(fields);
    EXPECT_EQ(ParseGlyphCache(Build(fields)), std::nullopt) << c.what;
  }
  EXPECT_EQ(ParseGlyphCache(""), std::nullopt);
  // The control: undamaged, the same builder's payload is accepted, so the refusals above come
  // from the damage.
  EXPECT_NE(ParseGlyphCache(Build(Fields{})), std::nullopt);
}

// Each case changes one input of the stamp and leaves the others alone, down to one nanosecond of
// file time or one byte of size.
TEST(GlyphCacheFormat, AnotherFontFileOrRasteriserIsAnotherStamp) {
  const FontFile font{"/usr/share/fonts/ipa/ipagp.ttf", 1700000000123456789, 6144000};
  const std::uint64_t stamp = GlyphCacheFile("/c/glyphs", font, 0x020C01).stamp;
  const struct {
    const char* what;
    FontFile font;
    std::uint32_t renderer;
  } others[] = {
      {"another path", {font.path + "x", font.modifiedNs, font.bytes}, 0x020C01},
      {"another time", {font.path, font.modifiedNs + 1, font.bytes}, 0x020C01},
      {"another size", {font.path, font.modifiedNs, font.bytes + 1}, 0x020C01},
      {"another rasteriser", font, 0x020D00},
  };
  for (const auto& other : others) {
    EXPECT_NE(GlyphCacheFile("/c/glyphs", other.font, other.renderer).stamp, stamp) << other.what;
  }
  // Equal inputs must give an equal stamp; without this, a stamp that varied on each call would
  // pass the checks above.
  EXPECT_EQ(GlyphCacheFile("/c/glyphs", font, 0x020C01).stamp, stamp);
}

TEST(GlyphCacheBounds, AllAreKeptWhileTheyFitElseOnlyThisProcesssInKeyOrder) {
  const GlyphKey a{12, U'a'}, b{12, U'b'}, c{14, U'c'};
  // The map iterates by em, then code point. The flag beside each glyph says whether this process
  // used it, which decides what stays once a bound is exceeded.
  const std::map<GlyphKey, CachedGlyph> glyphs = {
      {a, {MakeGlyph(5, 0, 5, 2, 5), true}},     // 10 coverage bytes
      {b, {MakeGlyph(5, 0, 5, 10, 10), false}},  // 100
      {c, {MakeGlyph(5, 0, 5, 20, 5), true}},    // 100
  };
  // The coverage sums to 10 + 100 + 100 = 210 bytes, so a bound of 210 just holds everything. At
  // 150 the unused b goes and a and c, 110 bytes, fit. At 100 those two overrun as well, and only
  // a stays.
  struct Case {
    GlyphCacheBounds bounds;
    std::vector<GlyphKey> kept;
  } cases[] = {
      {{3, 210}, {a, b, c}},  // everything fits, unused glyphs too
      {{2, 1000}, {a, c}},    // too many: only the used ones
      {{1, 1000}, {a}},       // too many used ones: the first in key order
      {{3, 150}, {a, c}},     // too many bytes: only the used ones
      {{3, 100}, {a}},        // the used ones overrun too: those that fit
      {{0, 1000}, {}},
  };
  for (const Case& test : cases) {
    std::vector<GlyphKey> kept;
    // The order of the result is part of what is checked, since the keys are collected as they
    // come. A key that was not in the input would make at() throw.
    for (const auto& [key, glyph] : GlyphsToKeep(glyphs, test.bounds)) {
      EXPECT_EQ(glyph, glyphs.at(key).glyph);
      kept.push_back(key);
    }
    EXPECT_EQ(kept, test.kept) << test.bounds.glyphs << " glyphs, " << test.bounds.coverageBytes
                               << " bytes";
  }
}

}  // namespace
