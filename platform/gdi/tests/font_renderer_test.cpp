// The font renderer with its glyph cache on disk: a warm start gives the very glyphs and metrics
// of a fresh render without starting FreeType, and a cache that does not fit the font file, or
// cannot be written, costs only time.
#include "platform/gdi/font_renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/base/bounded_file.h"
#include "platform/base/cache_file.h"
#include "platform/base/layer_state.h"
#include "platform/base/tests/hostile_files.h"
#include "platform/gdi/font_file.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/testing.h"

namespace {

using namespace tapcel::gdi;
namespace fs = std::filesystem;

// What the launcher draws at its start: entry names, the cell digits, the soft-key labels.
constexpr std::u32string_view kStartText = U"Entry 0123456789 前のページ次のページ";
constexpr int kEms[] = {12, 16};

// Asks r for the start text's glyphs and metrics and checks them against a fresh render.
void ExpectSameAsFresh(FontRenderer& r, FontRenderer& fresh, std::u32string_view text) {
  for (int em : kEms) {
    EXPECT_EQ(r.Metrics(em), fresh.Metrics(em)) << em;
    for (char32_t c : text) {
      EXPECT_EQ(r.GlyphFor(em, c), fresh.GlyphFor(em, c)) << em << " " << static_cast<int>(c);
    }
  }
  for (int cell : {13, 20, 31}) {
    EXPECT_EQ(r.EmForCellHeight(cell), fresh.EmForCellHeight(cell)) << cell;
  }
}

struct stat StatOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info;
}

class GlyphCacheOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tapcel_glyphs_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    cache_ = (dir_ / "tapcel" / "glyphs").string();
    systemFont_ = FindGothicFontFile();
    ASSERT_FALSE(systemFont_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A copy of the font whose stamp the test may change.
  std::string CopyOfFont() {
    const std::string copy = (dir_ / "face.ttf").string();
    fs::copy_file(systemFont_, copy, fs::copy_options::overwrite_existing);
    return copy;
  }
  // Renders the start text with a cache file and writes it, as the first start does.
  void WarmCache(const std::string& font) {
    FontRenderer first(LookAtFontFile(font), cache_);
    FontRenderer fresh(LookAtFontFile(font));
    ExpectSameAsFresh(first, fresh, kStartText);
    first.SaveCacheIfChanged();
    ASSERT_TRUE(fs::exists(cache_));
  }

  fs::path dir_;
  std::string cache_;
  std::string systemFont_;
};

TEST_F(GlyphCacheOnDisk, AWarmStartDrawsTheSameWithoutFreeTypeUntilAGlyphIsMissing) {
  FontRenderer first(LookAtFontFile(systemFont_), cache_);
  EXPECT_TRUE(first.StartedFreeType());  // no cache yet
  WarmCache(systemFont_);
  EXPECT_EQ(StatOf(cache_).st_mode & 0777, 0600u);

  FontRenderer warm(LookAtFontFile(systemFont_), cache_);
  FontRenderer fresh(LookAtFontFile(systemFont_));
  EXPECT_TRUE(warm.HasFace());
  ExpectSameAsFresh(warm, fresh, kStartText);
  EXPECT_FALSE(warm.StartedFreeType());

  // A glyph or a size the cache lacks opens the face, and the rest still matches.
  EXPECT_EQ(warm.GlyphFor(12, U'漢'), fresh.GlyphFor(12, U'漢'));
  EXPECT_TRUE(warm.StartedFreeType());
  EXPECT_TRUE(warm.HasFace());
  EXPECT_EQ(warm.Metrics(30), fresh.Metrics(30));
  ExpectSameAsFresh(warm, fresh, kStartText);
}

TEST_F(GlyphCacheOnDisk, AnUnchangedCacheIsNotRewrittenAndNewGlyphsAreAdded) {
  WarmCache(systemFont_);
  const ino_t written = StatOf(cache_).st_ino;
  {
    FontRenderer warm(LookAtFontFile(systemFont_), cache_);
    FontRenderer fresh(LookAtFontFile(systemFont_));
    ExpectSameAsFresh(warm, fresh, kStartText);
    warm.SaveCacheIfChanged();
    EXPECT_EQ(StatOf(cache_).st_ino, written);  // a rewrite renames a new file over it
    for (int em : kEms) {
      warm.GlyphFor(em, U'漢');
    }
    warm.SaveCacheIfChanged();
    EXPECT_NE(StatOf(cache_).st_ino, written);
  }
  FontRenderer next(LookAtFontFile(systemFont_), cache_);
  FontRenderer fresh(LookAtFontFile(systemFont_));
  ExpectSameAsFresh(next, fresh, std::u32string(kStartText) + U'漢');
  EXPECT_FALSE(next.StartedFreeType());
}

TEST_F(GlyphCacheOnDisk, ACacheThatDoesNotFitTheFontFileIsNotUsed) {
  const std::string font = CopyOfFont();
  struct Case {
    const char* what;
    void (*change)(const std::string& font, const std::string& cache);
  } cases[] = {
      {"the font file changed",
       [](const std::string& font, const std::string&) {
         timespec times[2] = {{0, UTIME_OMIT}, {1234567, 89}};
         utimensat(AT_FDCWD, font.c_str(), times, 0);
       }},
      {"the cache is cut short",
       [](const std::string&, const std::string& cache) { fs::resize_file(cache, 100); }},
      {"the cache is not one",
       [](const std::string&, const std::string& cache) { std::ofstream(cache) << "junk"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WarmCache(font);
    c.change(font, cache_);
    FontRenderer r(LookAtFontFile(font), cache_);
    EXPECT_TRUE(r.StartedFreeType());
    FontRenderer fresh(LookAtFontFile(font));
    ExpectSameAsFresh(r, fresh, kStartText);
  }
}

TEST_F(GlyphCacheOnDisk, ACachedFaceCountsUntilItsFileFailsToOpen) {
  const std::string font = CopyOfFont();
  WarmCache(font);
  // The same size and time, but no longer a font: the cache still matches.
  const struct stat before = StatOf(font);
  std::ofstream(font, std::ios::binary | std::ios::in | std::ios::out) << std::string(4096, '\0');
  const timespec times[2] = {before.st_atim, before.st_mtim};
  utimensat(AT_FDCWD, font.c_str(), times, 0);

  FontRenderer r(LookAtFontFile(font), cache_);
  EXPECT_TRUE(r.HasFace());
  EXPECT_GT(r.GlyphFor(12, U'前').width, 0);    // from the cache
  EXPECT_EQ(r.GlyphFor(12, U'漢').advance, 6);  // the estimate: the face does not open
  EXPECT_FALSE(r.HasFace());
  r.SaveCacheIfChanged();  // nothing made from the face: the cache stays as it was
  FontRenderer again(LookAtFontFile(font), cache_);
  EXPECT_GT(again.GlyphFor(12, U'前').width, 0);

  // A font file that is gone is no face, whatever the cache holds.
  fs::remove(font);
  FontRenderer gone(LookAtFontFile(font), cache_);
  EXPECT_FALSE(gone.HasFace());
  EXPECT_EQ(gone.GlyphFor(12, U'前').width, 0);
}

TEST_F(GlyphCacheOnDisk, ACacheThatCannotBeWrittenLeavesNothingBehind) {
  std::ofstream(dir_ / "plain") << "a file where the folder would be";
  FontRenderer underAFile(LookAtFontFile(systemFont_), (dir_ / "plain" / "glyphs").string());
  underAFile.GlyphFor(12, U'A');
  underAFile.SaveCacheIfChanged();

  fs::create_directories(dir_ / "folder" / "glyphs");  // a rename over a folder fails
  FontRenderer overAFolder(LookAtFontFile(systemFont_), (dir_ / "folder" / "glyphs").string());
  overAFolder.GlyphFor(12, U'A');
  overAFolder.SaveCacheIfChanged();

  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
    left.push_back(entry.path().lexically_relative(dir_).string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"folder", "folder/glyphs", "plain"}));
}

// The font cache naming a file that is no usable face: the soft keys still draw, the cache is
// mended, and the start after it opens no face again.
TEST_F(GlyphCacheOnDisk, ACachedFontThatIsNoUsableFaceIsFoundAnew) {
  const char* saved = std::getenv("XDG_CACHE_HOME");
  const std::string savedCache = saved ? saved : "";
  setenv("XDG_CACHE_HOME", (dir_ / "home").c_str(), 1);
  const std::string fontCache = tapcel::base::CachePath("font");
  std::ofstream(dir_ / "words.txt") << "root:x:0:0:root:/root:/bin/sh\n";
  fs::copy_file(systemFont_, dir_ / "cut.ttf");
  fs::resize_file(dir_ / "cut.ttf", fs::file_size(systemFont_) / 8);
  std::vector<std::string> unusable = {(dir_ / "words.txt").string(), (dir_ / "cut.ttf").string()};
  const char* latinOnly = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (fs::exists(latinOnly)) {
    unusable.push_back(latinOnly);
  }
  auto draw = [&](bool* startedFreeType, const std::string& font = {}) {
    tapcel::Layer().Reset();
    if (!font.empty()) {
      State().fontFile = LookAtFontFile(font);
    }
    tapcel::gdi::testing::MemoryCanvas canvas(120, 20);
    RECT r{0, 0, 120, 20};
    DrawTextW(canvas.dc(), u"前のページ", -1, &r, DT_SINGLELINE | DT_VCENTER);
    *startedFreeType = State().Fonts().StartedFreeType();
    SaveFontCacheIfChanged();
    return canvas.pixels().pixels;
  };
  bool unused = false;
  const auto expected = draw(&unused, systemFont_);
  for (const std::string& font : unusable) {
    SCOPED_TRACE(font);
    fs::remove(fontCache);
    ResolveFontFile(fontCache, [&] { return font; });  // the cache now names it
    bool cold = false, warm = true;
    EXPECT_EQ(draw(&cold), expected) << "the soft key's label in the Japanese face";
    EXPECT_EQ(ResolveFontFile(fontCache, [] { return std::string(); }).path, systemFont_);
    EXPECT_EQ(draw(&warm), expected);
    EXPECT_FALSE(warm) << "the mended start opens no face";
  }
  tapcel::Layer().Reset();
  if (saved) {
    setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
  } else {
    unsetenv("XDG_CACHE_HOME");
  }
}

// When fontconfig has nothing better, the face is used as it is but keeps no glyph cache, which
// would vouch for it at the next start.
TEST_F(GlyphCacheOnDisk, AFaceWithoutTheSoftKeysGlyphsKeepsNoGlyphCache) {
  const std::string latinOnly = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!fs::exists(latinOnly)) {
    GTEST_SKIP() << "no Latin-only face installed";
  }
  const std::string fontCache = (dir_ / "font").string();
  int lookups = 0;
  auto lookup = [&] {
    ++lookups;
    return latinOnly;
  };
  auto renderer =
      MakeCheckedRenderer(fontCache, cache_, ResolveFontFile(fontCache, lookup), lookup);
  renderer->GlyphFor(12, U'A');
  renderer->SaveCacheIfChanged();
  EXPECT_FALSE(fs::exists(cache_));
  renderer = MakeCheckedRenderer(fontCache, cache_, ResolveFontFile(fontCache, lookup), lookup);
  EXPECT_EQ(lookups, 2) << "the cached face failed and was looked up again";
  EXPECT_TRUE(renderer->HasFace());
}

TEST_F(GlyphCacheOnDisk, TheLayerKeepsWhatADrawMadeForTheNextStart) {
  auto draw = [&](bool* startedFreeType) {
    tapcel::Layer().Reset();
    State().fontFile = LookAtFontFile(systemFont_);
    State().glyphCacheFile = cache_;
    tapcel::gdi::testing::MemoryCanvas canvas(200, 20);
    RECT r{0, 0, 200, 20};
    DrawTextW(canvas.dc(), u"前のページ 1", -1, &r, DT_SINGLELINE | DT_VCENTER);
    *startedFreeType = State().Fonts().StartedFreeType();
    SaveFontCacheIfChanged();
    return canvas.pixels().pixels;
  };
  bool coldStarted = false, warmStarted = true;
  const auto cold = draw(&coldStarted);
  const auto warm = draw(&warmStarted);
  EXPECT_TRUE(coldStarted);
  EXPECT_FALSE(warmStarted);
  EXPECT_EQ(warm, cold);

  tapcel::Layer().Reset();
  SaveFontCacheIfChanged();  // before any text: nothing to do, and no state is made for it
  EXPECT_FALSE(tapcel::Layer().Has(tapcel::Service::Gdi));
}

// A font path (from the font cache, which anyone may edit) naming a FIFO, a device or a file
// past the bound gives a renderer without a face, at once; a font at the bound opens.
TEST_F(GlyphCacheOnDisk, OnlyARegularFontFileWithinTheBoundOpens) {
  using tapcel::testing::Hostile;
  const std::string font = (dir_ / "face.ttf").string();
  std::string bytes;
  ASSERT_TRUE(tapcel::base::ReadBoundedFile(systemFont_, kMaxFontFileBytes, &bytes));
  for (const Hostile kind :
       {Hostile::Fifo, Hostile::DevZeroLink, Hostile::PastBound, Hostile::AtBound}) {
    SCOPED_TRACE(tapcel::testing::HostileName(kind));
    tapcel::testing::MakeHostile(font, kind, kMaxFontFileBytes, bytes);
    // Past LookAtFontFile's own check, as a font that changed after it was looked at.
    FontRenderer renderer(FontFile{font, 0, static_cast<std::int64_t>(kMaxFontFileBytes)});
    EXPECT_EQ(renderer.HasFace(), kind == Hostile::AtBound);
  }
}

}  // namespace
