// Text: the layout rules as tables, the font file cache, and DrawTextW's pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/cache_file.h"
#include "platform/base/layer_state.h"
#include "platform/gdi/font_file.h"
#include "platform/gdi/font_renderer.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/testing.h"
#include "platform/gdi/text_layout.h"

namespace {

using namespace tapcel::gdi;
using tapcel::gdi::testing::MemoryCanvas;

// Differs from both black ink and the default white background, so ink, filled box and untouched
// canvas can be told apart.
constexpr COLORREF kGrey = RGB(192, 192, 192);

// A lone ampersand is dropped and marks the character after it; a doubled one becomes a literal
// ampersand. In "&&&x" the first two give "&" and the third marks x, at index 1 of the result. The
// last mark wins, so "a&b&c" underlines index 2, and an ampersand at the very end marks nothing,
// giving -1.
TEST(TextRules, PrefixesAreDroppedAndMarkTheNextCharacter) {
  struct Case {
    std::u32string_view in;
    bool noPrefix;
    std::u32string_view text;
    int underline;
  } cases[] = {
      {U"&A", false, U"A", 0},     {U"&&A", false, U"&A", -1},   {U"&A", true, U"&A", -1},
      {U"a&bc", false, U"abc", 1}, {U"a&b&c", false, U"abc", 2}, {U"A&", false, U"A", -1},
      {U"&&&x", false, U"&x", 1},  {U"", false, U"", -1},        {U"&&", false, U"&", -1},
  };
  for (const Case& c : cases) {
    PrefixedText result = ApplyPrefixes(c.in, c.noPrefix);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.underline, c.underline);
  }
}

TEST(TextRules, Utf16SurrogatePairsDecodeToOneCodePoint) {
  EXPECT_EQ(DecodeUtf16(u"a\U00020BB7b"), U"a\U00020BB7b");
  // A high half not followed by a low half becomes one replacement character, and the character
  // after it is kept rather than swallowed. The next line checks a low half on its own.
  EXPECT_EQ(DecodeUtf16(std::u16string_view(u"\xD842x", 2)), U"\xFFFDx");
  EXPECT_EQ(DecodeUtf16(std::u16string_view(u"x\xDFB7", 2)), U"x\xFFFD");
  EXPECT_EQ(DecodeUtf16(u"前の"), U"前の");
}

// Without single-line mode, LF and CR LF both end a line, and a newline at the end leaves an empty
// last line. Wrapping prefers a space, which then belongs to neither line, and cuts inside a word
// only when the word alone is too wide.
TEST(TextRules, LinesBreakAtNewlinesAndWrapAtSpacesOrInsideLongWords) {
  // With every character 10 wide the limits can be worked out by hand: 55 holds "aa bb" at 50 but
  // not a sixth character, and 35 holds three letters. At width 5 not even one fits, yet each line
  // still takes one, so the breaking always moves forward.
  auto tenEach = [](char32_t) { return 10; };
  struct Case {
    std::u32string_view text;
    bool singleLine, wordBreak;
    int width;
    std::vector<std::u32string> lines;
  } cases[] = {
      {U"ab\ncd", true, false, 100, {U"ab\ncd"}},
      {U"ab\ncd", false, false, 100, {U"ab", U"cd"}},
      {U"ab\r\ncd\n", false, false, 100, {U"ab", U"cd", U""}},
      {U"aa bb cc", false, true, 55, {U"aa bb", U"cc"}},
      {U"abcdefgh", false, true, 35, {U"abc", U"def", U"gh"}},
      {U"a", false, true, 5, {U"a"}},
  };
  for (const Case& c : cases) {
    std::vector<std::u32string> got;
    // Ranges are offsets into the text with the end exclusive, hence the subtraction for the
    // length.
    for (LineRange r : BreakLines(c.text, c.singleLine, c.wordBreak, c.width, tenEach)) {
      got.emplace_back(c.text.substr(r.begin, r.end - r.begin));
    }
    EXPECT_EQ(got, c.lines);
  }
}

class FontCache : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tapcel_gdi_font_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left; an old cache file would answer in place of the
    // lookup.
    std::filesystem::remove_all(dir_);
    // The "tapcel" folder is not created here, so the cache has to make it when it is first
    // written.
    cacheFile_ = (dir_ / "tapcel" / "font").string();
    fontFile_ = (dir_ / "face.ttf").string();
    std::filesystem::create_directories(dir_);
    // Exactly 17 bytes, a size checked below. The temporary stream closes at the end of the
    // statement, so the file is complete before any test reads it.
    std::ofstream(fontFile_) << "not really a font";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The path resolved, counting the questions to fontconfig.
  std::string Resolve(const std::string& found) {
    // The callback runs only when the cache cannot answer, so lookups_ counts the misses.
    return ResolveFontFile(cacheFile_,
                           [&] {
                             ++lookups_;
                             return found;
                           })
        .path;
  }
  std::filesystem::path dir_;
  std::string cacheFile_;
  std::string fontFile_;
  int lookups_ = 0;
};

// The first call fills the cache through a callback of its own, which is why lookups_ stays 0.
TEST_F(FontCache, AFreshCacheAnswersWithoutAskingFontconfig) {
  const FontFile font = ResolveFontFile(cacheFile_, [&] { return fontFile_; });
  EXPECT_EQ(font.path, fontFile_);
  EXPECT_EQ(font.bytes, 17) << "looked at as it resolved";
  // The lookup would answer with an empty path here, so getting the font file shows that the cache
  // replied.
  EXPECT_EQ(Resolve(""), fontFile_);
  EXPECT_EQ(lookups_, 0);
}

// The count goes to 1 for the empty cache and to 2 once the cached file has been renamed away. The
// next call finds the repaired entry and adds nothing. With the moved file gone too and the lookup
// finding nothing, the path is empty.
TEST_F(FontCache, AStaleCacheIsRepairedAndNoFontGivesAnEmptyPath) {
  EXPECT_EQ(Resolve(fontFile_), fontFile_);
  const std::string moved = (dir_ / "moved.ttf").string();
  std::filesystem::rename(fontFile_, moved);
  EXPECT_EQ(Resolve(moved), moved) << "the file named is gone: fontconfig is asked again";
  EXPECT_EQ(Resolve(""), moved);
  EXPECT_EQ(lookups_, 2);
  std::filesystem::remove(moved);
  EXPECT_EQ(Resolve(""), "");
  // A path returned by the lookup must exist as well; one that does not is treated as no font.
  EXPECT_EQ(ResolveFontFile("", [] { return std::string("/nonexistent/font.ttf"); }).path, "");
}

// A name that is relative (it would name another file from another working folder) or holds a
// zero byte (the file looked at would not be the one named) names no font file, in the cache or
// from a lookup: the font is looked up anew.
TEST_F(FontCache, ANameThatIsNoAbsolutePathNamesNoFont) {
  // This path does lead to the real file from the current folder, so a refusal can only be because
  // it is relative. The assertion makes sure it did not come out absolute.
  const std::string relative = std::filesystem::relative(fontFile_).string();
  ASSERT_EQ(relative.front(), '.');
  // The explicit length keeps the zero byte in the string. Read as a C string, the name would end
  // there and match the real font file.
  const std::string cut = fontFile_ + std::string("\0junk", 5);
  for (const std::string& name : {relative, cut, std::string("README.md")}) {
    SCOPED_TRACE(name);
    // With no cache file, the bad name has to come through the lookup; below, the same name is
    // planted in the cache.
    std::filesystem::remove(cacheFile_);
    EXPECT_EQ(LookAtFontFile(name).path, "");
    EXPECT_EQ(Resolve(name), "") << "a lookup's answer is refused too";
    // Written through the cache facility itself, so the entry is well formed and only the name
    // inside it is bad. The one lookup counted afterwards shows that it was rejected.
    tapcel::base::WriteCache({cacheFile_, tapcel::base::CacheName("TFNT"), 1, 0}, name);
    lookups_ = 0;
    EXPECT_EQ(Resolve(fontFile_), fontFile_);
    EXPECT_EQ(lookups_, 1);
  }
}

// Needs a Japanese font installed on the machine. The bitmap check matters because a glyph can
// have an advance and still no ink, as a space does.
TEST(FontLookup, FontconfigFindsAJapaneseGothicFace) {
  std::string path = FindGothicFontFile();
  ASSERT_FALSE(path.empty());
  FontRenderer renderer(LookAtFontFile(path));
  ASSERT_TRUE(renderer.HasFace()) << path;
  const Glyph& kana = renderer.GlyphFor(12, U'あ');
  EXPECT_GT(kana.advance, 0);
  EXPECT_GT(kana.width * kana.rows, 0) << path;
}

// The pixels that differ from the background, as a bounding box (empty when none).
RECT InkBounds(const MemoryCanvas& canvas, COLORREF background) {
  // The box starts inside out, so the first differing pixel sets all four sides. Right and bottom
  // are exclusive, hence the + 1: one pixel at (3,4) gives 3, 4, 4, 5.
  const tapcel::Surface& s = canvas.pixels();
  RECT box{s.width, s.height, 0, 0};
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      if (canvas.At(x, y) != background) {
        box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                   std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
      }
    }
  }
  // Any ink makes right at least 1, so 0 can only mean that none was found. Tests use that to
  // check that nothing was drawn.
  return box.right == 0 ? RECT{0, 0, 0, 0} : box;
}

// Draws with the font that fontconfig finds on this machine, so expectations are ranges,
// differences between two drawings or measured sizes, not fixed pixels.
class GdiText : public ::testing::Test {
 protected:
  void SetUp() override {
    tapcel::Layer().Reset();
    State().fontFile = LookAtFontFile(FindGothicFontFile());
    State().glyphCacheFile = "";  // every case renders afresh, whatever an earlier run kept
    // A fatal failure in SetUp stops the test body from running, so a machine without a font
    // reports this line and not a string of pixel mismatches.
    ASSERT_FALSE(State().fontFile->path.empty());
  }
  void TearDown() override { tapcel::Layer().Reset(); }

  // Draws text transparently in black on grey into a fresh w x h canvas.
  std::unique_ptr<MemoryCanvas> Draw(const char16_t* text, RECT rect, UINT format, int w = 80,
                                     int h = 30) {
    // The rectangle is taken by value, so nothing DrawTextW writes to it reaches the caller. The
    // length of -1 below means the text ends at its zero character.
    auto canvas = std::make_unique<MemoryCanvas>(w, h, kGrey);
    SetBkMode(canvas->dc(), TRANSPARENT);
    DrawTextW(canvas->dc(), text, -1, &rect, format);
    return canvas;
  }
  static bool SamePixels(const MemoryCanvas& a, const MemoryCanvas& b) {
    return a.pixels().pixels == b.pixels().pixels;
  }
};

// The height range keeps a line within the 20-pixel label. Counting pure black pixels shows that
// strokes reach full coverage and are not just faint edges.
TEST_F(GdiText, DefaultFontFitsTheLabelAndTheBarAndDrawsBlack) {
  MemoryCanvas canvas(80, 20, kGrey);
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(canvas.dc(), &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GE(tm.tmHeight, 12);
  EXPECT_LE(tm.tmHeight, 16);
  SetBkMode(canvas.dc(), TRANSPARENT);
  RECT r{0, 0, 80, 20};
  EXPECT_EQ(DrawTextW(canvas.dc(), u"HIl|前", -1, &r, DT_SINGLELINE | DT_VCENTER), tm.tmHeight);
  EXPECT_GT(tapcel::gdi::testing::CountColor(canvas.pixels(), r, RGB(0, 0, 0)), 10);
}

// Compares four drawings: a doubled prefix must equal the literal "&A" drawn with DT_NOPREFIX,
// while a single prefix must differ both from the plain letter and from the literal.
TEST_F(GdiText, ASinglePrefixUnderlinesAndADoubleOneDrawsOneAmpersand) {
  RECT r{0, 0, 80, 30};
  UINT format = DT_SINGLELINE | DT_VCENTER;
  auto prefixed = Draw(u"&A", r, format);
  auto plain = Draw(u"A", r, format);
  auto doubled = Draw(u"&&A", r, format);
  auto literal = Draw(u"&A", r, format | DT_NOPREFIX);
  EXPECT_TRUE(SamePixels(*doubled, *literal));
  EXPECT_FALSE(SamePixels(*prefixed, *plain));
  EXPECT_FALSE(SamePixels(*prefixed, *literal));
  // "&A" is "A" plus an underline below it: every other pixel is the same.
  RECT a = InkBounds(*plain, kGrey);
  RECT u = InkBounds(*prefixed, kGrey);
  EXPECT_GT(u.bottom, a.bottom);
  // Says that the underline starts no further right than the letter's own ink.
  EXPECT_EQ(u.left, std::min(a.left, u.left));
  // Only rows above the letter's lowest ink are compared, since the underline lies below them.
  for (int y = 0; y < a.bottom; ++y) {
    for (int x = 0; x < 80; ++x) {
      ASSERT_EQ(prefixed->At(x, y), plain->At(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(prefixed->At(a.left + 1, u.bottom - 1), RGB(0, 0, 0));
}

// The twenty letters are far wider than the rectangle. The ink must end at exactly 40, the
// exclusive right edge, so clipping neither spills over nor stops at the last whole letter.
TEST_F(GdiText, TextIsClippedAtTheRectanglesRightEdgeUnlessNoClip) {
  const char16_t* text = u"WWWWWWWWWWWWWWWWWWWW";
  auto clipped = Draw(text, RECT{5, 0, 40, 30}, DT_SINGLELINE | DT_VCENTER);
  RECT ink = InkBounds(*clipped, kGrey);
  EXPECT_EQ(ink.right, 40);
  EXPECT_GE(ink.left, 5);
  auto unclipped = Draw(text, RECT{5, 0, 40, 30}, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  EXPECT_GT(InkBounds(*unclipped, kGrey).right, 60);
}

TEST_F(GdiText, VerticalPlacementOfASingleLine) {
  MemoryCanvas probe(1, 1);
  TEXTMETRICW tm{};
  GetTextMetricsW(probe.dc(), &tm);
  RECT r{0, 0, 80, 30};
  RECT top = InkBounds(*Draw(u"Ag", r, DT_SINGLELINE), kGrey);
  RECT centred = InkBounds(*Draw(u"Ag", r, DT_SINGLELINE | DT_VCENTER), kGrey);
  RECT bottom = InkBounds(*Draw(u"Ag", r, DT_SINGLELINE | DT_BOTTOM), kGrey);
  EXPECT_EQ(centred.top - top.top, (30 - tm.tmHeight) / 2);
  EXPECT_EQ(bottom.top - top.top, 30 - tm.tmHeight);
  // Without DT_SINGLELINE the vertical flags do nothing, as on the platform.
  RECT multi = InkBounds(*Draw(u"Ag", r, DT_VCENTER), kGrey);
  EXPECT_EQ(multi.top, top.top);
}

// The same method sideways: the left-aligned drawing cancels the first letter's own offset. For a
// text 15 wide, centring shifts it by 65 / 2 = 32, rounded down, and right alignment by 65.
TEST_F(GdiText, HorizontalAlignment) {
  RECT r{0, 0, 80, 30};
  SIZE size{};
  MemoryCanvas probe(1, 1);
  GetTextExtentPoint32W(probe.dc(), u"Ag", 2, &size);
  RECT left = InkBounds(*Draw(u"Ag", r, DT_SINGLELINE), kGrey);
  RECT centre = InkBounds(*Draw(u"Ag", r, DT_SINGLELINE | DT_CENTER), kGrey);
  RECT right = InkBounds(*Draw(u"Ag", r, DT_SINGLELINE | DT_RIGHT), kGrey);
  EXPECT_EQ(centre.left - left.left, (80 - size.cx) / 2);
  EXPECT_EQ(right.left - left.left, 80 - size.cx);
}

TEST_F(GdiText, OpaqueFillsTheTextBoxWithTheBackgroundAndTransparentDoesNot) {
  RECT r{0, 0, 80, 30};
  auto transparent = Draw(u"Ag", r, DT_SINGLELINE | DT_VCENTER);
  MemoryCanvas opaque(80, 30, kGrey);  // a new DC: OPAQUE on white is the default
  DrawTextW(opaque.dc(), u"Ag", -1, &r, DT_SINGLELINE | DT_VCENTER);
  SIZE size{};
  GetTextExtentPoint32W(opaque.dc(), u"Ag", 2, &size);
  // Matches the rounding of DT_VCENTER, so the box lies exactly where the background is expected.
  int top = (30 - size.cy) / 2;
  RECT box{0, top, size.cx, top + size.cy};
  using tapcel::gdi::testing::CountColor;
  EXPECT_EQ(CountColor(transparent->pixels(), box, RGB(255, 255, 255)), 0);
  // Ink covers less than half of the box, so most of it must be white. The next check is the
  // strict one: no grey pixel may remain inside.
  EXPECT_GT(CountColor(opaque.pixels(), box, RGB(255, 255, 255)), size.cx * size.cy / 2);
  EXPECT_EQ(CountColor(opaque.pixels(), box, kGrey), 0);
  EXPECT_EQ(opaque.At(size.cx + 1, 15), kGrey);  // only the text's box, not the rectangle
  EXPECT_EQ(opaque.At(0, top - 1), kGrey);
}

TEST_F(GdiText, CalcRectMeasuresAndDrawsNothing) {
  auto canvas = std::make_unique<MemoryCanvas>(80, 30, kGrey);
  // Starts away from the origin and smaller than the text, so the measured size has to come from
  // the text and not from the rectangle passed in.
  RECT r{3, 4, 10, 10};
  SIZE size{};
  GetTextExtentPoint32W(canvas->dc(), u"前のページ", 5, &size);
  int height = DrawTextW(canvas->dc(), u"前のページ", -1, &r, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(height, size.cy);
  EXPECT_EQ(r.right - r.left, size.cx);
  EXPECT_EQ(r.bottom - r.top, size.cy);
  // A right side of 0 is how InkBounds reports that no pixel changed.
  EXPECT_EQ(InkBounds(*canvas, kGrey).right, 0);
  RECT lines{0, 0, 80, 0};
  // The rectangle has no height to begin with; two lines must report twice the height of one.
  EXPECT_EQ(DrawTextW(canvas->dc(), u"a\nb", -1, &lines, DT_CALCRECT), 2 * size.cy);
}

// The length argument counts UTF-16 units, so one character outside the basic plane is passed as 2
// and a pair of them as 4.
TEST_F(GdiText, ASurrogatePairMeasuresAsOneGlyph) {
  MemoryCanvas canvas(1, 1);
  SIZE one{}, two{}, lone{}, replacement{};
  GetTextExtentPoint32W(canvas.dc(), u"\U00020BB7", 2, &one);
  GetTextExtentPoint32W(canvas.dc(), u"\U00020BB7\U00020BB7", 4, &two);
  GetTextExtentPoint32W(canvas.dc(), u"\xD842\xD842", 2, &lone);
  GetTextExtentPoint32W(canvas.dc(), u"\xFFFD", 1, &replacement);
  EXPECT_GT(one.cx, 0);
  EXPECT_EQ(two.cx, 2 * one.cx);
  EXPECT_EQ(lone.cx, 2 * replacement.cx);  // lone halves are two replacement characters
}

TEST_F(GdiText, TextColourAndFontHeightAreHonoured) {
  MemoryCanvas canvas(80, 40, kGrey);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextColor(canvas.dc(), RGB(255, 0, 0));
  LOGFONTW lf{};
  // A negative height asks for the character height without internal leading, so the whole line,
  // tmHeight, may be more than 24 but not less.
  lf.lfHeight = -24;
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(canvas.dc(), font);
  TEXTMETRICW tm{};
  GetTextMetricsW(canvas.dc(), &tm);
  EXPECT_GE(tm.tmHeight, 24);
  RECT r{0, 0, 80, 40};
  DrawTextW(canvas.dc(), u"H", -1, &r, DT_SINGLELINE);
  RECT ink = InkBounds(canvas, kGrey);
  EXPECT_GE(ink.bottom - ink.top, 14);  // a 24-pixel capital H is well over 12 rows
  for (LONG y = ink.top; y < ink.bottom; ++y) {
    for (LONG x = ink.left; x < ink.right; ++x) {
      COLORREF c = canvas.At(x, y);
      // Red has no green or blue, and the grey has equal amounts of both, so any mix keeps the two
      // equal: at half coverage both drop from 192 to about 96.
      EXPECT_EQ(GetGValue(c), GetBValue(c));  // only red blended over grey
    }
  }
  // The old font goes back first, so the DC no longer uses the font when it is deleted.
  SelectObject(canvas.dc(), old);
  DeleteObject(font);
}

// With ETO_OPAQUE and no text the call is a plain fill in the background colour. It must cover the
// rectangle up to its exclusive edges and nothing outside.
TEST_F(GdiText, ExtTextOutOpaqueFillsItsRectangle) {
  MemoryCanvas canvas(40, 20, kGrey);
  SetBkColor(canvas.dc(), RGB(0, 0, 255));
  RECT r{2, 2, 30, 18};
  EXPECT_TRUE(ExtTextOutW(canvas.dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
  EXPECT_TRUE(tapcel::gdi::testing::AreaIs(canvas.pixels(), r, RGB(0, 0, 255)));
  EXPECT_EQ(canvas.At(1, 1), kGrey);
}

TEST(GdiNoFont, WithoutAFontTextMeasuresButDrawsNothing) {
  tapcel::Layer().Reset();
  // An empty FontFile stands for a lookup that found no font.
  State().fontFile = FontFile{};
  State().glyphCacheFile = "";
  {
    // The inner block destroys the canvas before the Reset that follows it.
    MemoryCanvas canvas(80, 30, kGrey);
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT r{0, 0, 80, 30};
    // The height is positive even with no face loaded, so callers can still lay out their text.
    EXPECT_GT(DrawTextW(canvas.dc(), u"Tapcel", -1, &r, DT_SINGLELINE | DT_VCENTER), 0);
    EXPECT_EQ(InkBounds(canvas, kGrey).right, 0);
  }
  tapcel::Layer().Reset();
}

}  // namespace
