// Pure rules of the icon look-up: the theme directory size rules, theme index reading, XPM
// images and scaling, and the failure message text.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/shell/failure_notice.h"
#include "platform/shell/icon_image.h"
#include "platform/shell/icon_theme.h"
#include "platform/shell/shell.h"

namespace {

using tapcel::shell::ThemeDirectory;
using Type = ThemeDirectory::Type;

// One request against one theme folder. The asked size is passed at scale 1, and the distance is 0
// in the rows that match.
struct SizeCase {
  ThemeDirectory dir;
  int size;
  bool matches;
  int distance;
};

// Leaves scale at ThemeDirectory's own default, so a test that needs another sets it afterwards.
// The default threshold of 2 is the value ParseThemeIndex gives a group without a Threshold line.
ThemeDirectory Dir(Type type, int size, int minSize, int maxSize, int threshold = 2) {
  ThemeDirectory dir;
  dir.type = type;
  dir.size = size;
  dir.minSize = minSize;
  dir.maxSize = maxSize;
  dir.threshold = threshold;
  return dir;
}

TEST(ThemeDirectory, SizeRulesOfFixedScalableAndThreshold) {
  // Scalable folders are judged by their bounds, not their nominal size: 16 to 32 asked for 64 is
  // 64 - 32 = 32 away, and 96 to 512 is 96 - 64 = 32 away although its size is 128. A threshold
  // folder of 64 takes up to 64 + 2 = 66, but at 67 the distance is 3, counted from 64 and not
  // from the edge at 66.
  const SizeCase cases[] = {
      {Dir(Type::Fixed, 48, 48, 48), 48, true, 0},
      {Dir(Type::Fixed, 48, 48, 48), 64, false, 16},
      {Dir(Type::Fixed, 256, 256, 256), 64, false, 192},
      {Dir(Type::Scalable, 128, 16, 512), 64, true, 0},
      {Dir(Type::Scalable, 16, 16, 32), 64, false, 32},
      {Dir(Type::Scalable, 128, 96, 512), 64, false, 32},
      {Dir(Type::Threshold, 64, 64, 64), 66, true, 0},
      {Dir(Type::Threshold, 64, 64, 64), 67, false, 3},
      {Dir(Type::Threshold, 64, 64, 64, 10), 54, true, 0},
      {Dir(Type::Threshold, 48, 48, 48), 32, false, 16},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.dir.type) << " size "
                                    << c.dir.size << " asked " << c.size);
    EXPECT_EQ(tapcel::shell::DirectoryMatchesSize(c.dir, c.size, 1), c.matches);
    EXPECT_EQ(tapcel::shell::DirectorySizeDistance(c.dir, c.size, 1), c.distance);
  }
  // The size equals the one asked, so only the scale can make the match fail.
  ThemeDirectory doubled = Dir(Type::Fixed, 32, 32, 32);
  doubled.scale = 2;
  EXPECT_FALSE(tapcel::shell::DirectoryMatchesSize(doubled, 32, 1)) << "a @2x folder is not 1x";
}

TEST(ThemeIndex, ReadsInheritsAndDirectoriesSkippingBrokenOnes) {
  // Four directories are listed and two survive in their listed order: "bad" has a Size that is
  // not a number, and "missing" has no group at all.
  const auto index = tapcel::shell::ParseThemeIndex(
      "[Icon Theme]\nName=T\nInherits=Base,hicolor\nDirectories=16x16/apps,scalable/apps,bad,"
      "missing\n[16x16/apps]\nSize=16\nType=Fixed\n[scalable/apps]\nSize=128\nType=Scalable\n"
      "MinSize=8\nMaxSize=512\n[bad]\nSize=abc\n");
  EXPECT_EQ(index.inherits, (std::vector<std::string>{"Base", "hicolor"}));
  // An ASSERT, because the lines below index the vector and must not run on a shorter one.
  ASSERT_EQ(index.directories.size(), 2u);
  EXPECT_EQ(index.directories[0].type, Type::Fixed);
  EXPECT_EQ(index.directories[1].type, Type::Scalable);
  EXPECT_EQ(index.directories[1].maxSize, 512);
  // The group of 16x16/apps has no Threshold line, so this 2 is the default.
  EXPECT_EQ(index.directories[0].threshold, 2);
}

// Values no theme has (sizes far beyond any icon, negative ones) read as absent, as a value
// that is not a number does, so that no size rule overflows on them.
TEST(ThemeIndex, ValuesOutOfRangeReadAsAbsent) {
  struct IndexCase {
    const char* what;
    const char* directory;  // the group of one directory "d"
    bool kept;
    ThemeDirectory read;
  };
  // An unusable Size drops the directory, since nothing can stand in for it. Other unusable values
  // fall back: MinSize and MaxSize to the Size of 48, Threshold to 2, Scale to its default. The
  // limit is inclusive, so 16384 is kept and 16385 is not.
  const IndexCase cases[] = {
      {"a huge size", "Size=2147483647\nScale=5\n", false, {}},
      {"a size beyond any icon", "Size=16385\n", false, {}},
      {"a negative size", "Size=-3\n", false, {}},
      {"a huge scale", "Size=48\nScale=2147483647\n", true, Dir(Type::Threshold, 48, 48, 48)},
      {"huge bounds", "Size=48\nMinSize=-2147483648\nMaxSize=99999999\nType=Scalable\n", true,
       Dir(Type::Scalable, 48, 48, 48)},
      {"a huge threshold", "Size=48\nThreshold=2147483647\n", true,
       Dir(Type::Threshold, 48, 48, 48, 2)},
      {"the largest size", "Size=16384\nScale=16384\nType=Fixed\n", true,
       [] {
         // Size and scale are both at their limit here, and their product, 16384 * 16384 =
         // 268,435,456, still fits a 32-bit int.
         ThemeDirectory dir = Dir(Type::Fixed, 16384, 16384, 16384);
         dir.scale = 16384;
         return dir;
       }()},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto index = tapcel::shell::ParseThemeIndex(
        std::string("[Icon Theme]\nDirectories=d\n[d]\n") + c.directory);
    ASSERT_EQ(index.directories.size(), c.kept ? 1u : 0u);
    if (c.kept) {
      const ThemeDirectory& dir = index.directories[0];
      EXPECT_EQ(std::tie(dir.type, dir.size, dir.scale, dir.minSize, dir.maxSize, dir.threshold),
                std::tie(c.read.type, c.read.size, c.read.scale, c.read.minSize, c.read.maxSize,
                         c.read.threshold));
      // A signed overflow in the size rules could show up as a negative distance, so every kept
      // directory is also measured against a large request at scale 2.
      EXPECT_GE(tapcel::shell::DirectorySizeDistance(dir, 4096, 2), 0);
    }
  }
  // The input the fuzzer found overflowing the size rules.
  const auto found = tapcel::shell::ParseThemeIndex(
      "[Icon Theme]\nDirectories=a,b,c,a\n[a]\nSize=-3\n[b]\nSize=2147483647\nScale=5\n"
      "[c]\xffSize=48x\nMinSize=1000\nType=Scalable\n[a]\nSize=16\n");
  // The sizes of a and b are out of range and c never gets a usable one. The second [a] group,
  // with a good Size=16, does not bring a back, even though a is listed twice.
  EXPECT_TRUE(found.directories.empty());
}

TEST(XpmImage, ReadsColoursTransparencyAndRejectsDamage) {
  // The header "3 2 4 2" means 3 wide, 2 high, 4 colours and 2 characters per pixel, so each row
  // is 6 characters long. In the second row "@@" is white, its symbolic name skipped, "xx" is a
  // key no colour declares and reads as transparent, and ".." is red.
  const auto image = tapcel::shell::ParseXpm(
      "/* XPM */\nstatic char * x[] = {\n\"3 2 4 2\",\n\"   c None\",\n\".. c #FF0000\",\n"
      "\"++ c #00f\",\n\"@@ s name c white\",\n\"  ..++\",\n\"@@xx..\"};\n");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels,
            (std::vector<std::uint32_t>{0, 0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF, 0, 0xFFFF0000}));
  EXPECT_FALSE(tapcel::shell::ParseXpm("\"3 2 4 2\",\n\"   c None\""));  // rows missing
  EXPECT_FALSE(tapcel::shell::ParseXpm("\"99999 2 1 1\" \"a c #000\" \"a\" \"a\""));
  EXPECT_FALSE(tapcel::shell::ParseXpm("not an image"));
}

TEST(ScaleImage, KeepsFlatColoursAndBlendsWithoutDarkFringes) {
  tapcel::shell::ArgbImage image{48, 48, std::vector<std::uint32_t>(48 * 48, 0xFF20A040)};
  // One size enlarges and one reduces. The corners are checked because a filter that reached past
  // the image's edge would change them first.
  for (const int size : {64, 32}) {
    const auto scaled = tapcel::shell::ScaleImage(image, size, size);
    ASSERT_EQ(scaled.pixels.size(), static_cast<std::size_t>(size * size));
    EXPECT_EQ(scaled.pixels.front(), 0xFF20A040u);
    EXPECT_EQ(scaled.pixels.back(), 0xFF20A040u);
  }
  // Half transparent-black, half opaque white: the blend stays white, only alpha drops.
  tapcel::shell::ArgbImage edge{2, 1, {0x00000000, 0xFFFFFFFF}};
  // The colour has to be weighted by alpha: (0 * 0 + 255 * 255) / 255 = 255 stays white, where a
  // plain average would give a grey near 127. Alpha itself averages to 127.5, hence the tolerance
  // of 1.
  const auto blended = tapcel::shell::ScaleImage(edge, 1, 1);
  EXPECT_EQ(blended.pixels[0] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_NEAR(static_cast<int>(blended.pixels[0] >> 24), 128, 1);
  // The 4 by 2 image grows to 8 by 4, which leaves (8 - 4) / 2 = 2 clear rows above and below.
  // Index 3 * 8 + 4 is row 3, column 4, inside the picture.
  const auto fitted = tapcel::shell::FitInSquare({4, 2, std::vector<std::uint32_t>(8, ~0u)}, 8);
  EXPECT_EQ(fitted.pixels[0], 0u) << "a wide image is centred, rows above stay clear";
  EXPECT_EQ(fitted.pixels[3 * 8 + 4], ~0u);
}

TEST(FailureNotice, NamesTheFileAndTheReasonInJapanese) {
  const auto missing =
      tapcel::shell::DescribeFailure(u"/home/u/ツール/run.sh", ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing.caption, u"run.sh");
  // Searching backwards from position 0 can only match at the start, so this checks that the text
  // begins with the full path and a blank line.
  EXPECT_EQ(missing.text.rfind(u"/home/u/ツール/run.sh\n\n", 0), 0u);
  EXPECT_NE(missing.text.find(u"ファイルが見つかりません"), std::u16string::npos);
  EXPECT_NE(tapcel::shell::DescribeFailure(u"a.xyz", ERROR_NO_ASSOCIATION)
                .text.find(u"アプリケーションがありません"),
            std::u16string::npos);
  EXPECT_NE(
      tapcel::shell::DescribeFailure(u"p", ERROR_INVALID_PARAMETER).text.find(u"パラメーター"),
      std::u16string::npos);
  // An empty path has no file name to show, so the caption falls back to the word for "error".
  EXPECT_EQ(tapcel::shell::DescribeFailure(u"", ERROR_FILE_NOT_FOUND).caption, u"エラー");
}

}  // namespace
