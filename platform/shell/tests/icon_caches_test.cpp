// The layer's caches as a start meets them: every kind (the font's path, the glyphs, the scaled
// icon images, the resolved icon answers), each made by a first start and then damaged, is
// ignored by the next start, which answers the same and writes the cache anew; and nothing
// outside the cache folder is written. The scaled images' own validity rules beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/base/cache_file.h"
#include "platform/base/idle_work.h"
#include "platform/base/layer_state.h"
#include "platform/gdi/font_file.h"
#include "platform/gdi/gdi.h"
#include "platform/shell/icon_disk_cache.h"
#include "platform/shell/shell.h"
#include "platform/shell/tests/shell_fixture.h"
#include "platform/shell/utf.h"
#include "platform/user/window.h"

namespace {

namespace fs = std::filesystem;
using tapcel::shell::testing::ShellFixture;

class Desktop : public testing::Environment {
 public:
  void SetUp() override {
    ShellFixture& f = ShellFixture::Get();
    f.WriteFile("data/icons/TapcelTest/index.theme",
                "[Icon Theme]\nName=Tapcel Test\nDirectories=48x48/apps\n"
                "[48x48/apps]\nSize=48\nType=Fixed\n");
    f.WritePng("data/icons/TapcelTest/48x48/apps/tapcel-editor.png", 48, 0xFF00FF00);
    f.WriteFile("files/editor.desktop",
                "[Desktop Entry]\nType=Application\nName=Editor\nIcon=tapcel-editor\n");
  }
  void TearDown() override { ShellFixture::Get().Remove(); }
};
testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new Desktop);

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a start shows: a sum over the pixels of a drawn text, or of an icon.
std::uint64_t PixelSum(HDC dc, int width, int height) {
  std::uint64_t sum = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      sum = sum * 31 + GetPixel(dc, x, y);
    }
  }
  return sum;
}

std::uint64_t DrawnText() {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 120, 20);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT r{0, 0, 120, 20};
  DrawTextW(dc, u"前のページ 1", -1, &r, DT_SINGLELINE | DT_VCENTER);
  const std::uint64_t sum = PixelSum(dc, 120, 20);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return sum;
}

std::uint64_t DrawnIcon() {
  SHFILEINFO info{};
  const std::u16string path =
      tapcel::shell::ToUtf16(ShellFixture::Get().Path("files/editor.desktop"));
  if (SHGetFileInfo(path.c_str(), 0, &info, sizeof info, SHGFI_ICON) != 1) {
    return 0;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 64, 64);
  HGDIOBJ old = SelectObject(dc, bitmap);
  DrawIcon(dc, 0, 0, info.hIcon);
  const std::uint64_t sum = PixelSum(dc, 64, 64);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DestroyIcon(info.hIcon);
  return sum;
}

// The one scaled image kept, whatever its hashed name.
std::string OnlyScaledIcon() {
  const fs::path folder = tapcel::shell::IconCacheFolder();
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    return entry.path().string();
  }
  return folder / "none";
}

struct Kind {
  const char* name;
  std::function<std::uint64_t()> start;  // what a start shows, made with the cache
  std::function<std::string()> file;
};

// A new process: the layer's state afresh, one start's work, and its wait.
std::uint64_t Start(const Kind& kind) {
  tapcel::Layer().Reset();
  tapcel::user::SetLargeIconSize(64);
  const std::uint64_t shown = kind.start();
  tapcel::base::RunIdleWork();
  tapcel::Layer().Reset();
  return shown;
}

TEST(Caches, ADamagedForeignOrLinkedCacheIsIgnoredAndWrittenAnew) {
  ShellFixture& f = ShellFixture::Get();
  const Kind kinds[] = {
      {"font path", [] { return std::hash<std::string>()(tapcel::gdi::TheFontFile().path); },
       [] { return tapcel::base::CachePath("font"); }},
      {"glyphs", DrawnText, [] { return tapcel::base::CachePath("glyphs"); }},
      {"scaled icons", DrawnIcon, OnlyScaledIcon},
      {"resolved icons", DrawnIcon, [] { return tapcel::base::CachePath("file-icons"); }},
  };
  const fs::path outside = f.Path("outside");
  const struct {
    const char* what;
    std::function<void(const fs::path& file, const std::string& good)> damage;
  } damages[] = {
      {"cut short", [](const fs::path& file,
                       const std::string& good) { fs::resize_file(file, good.size() - 1); }},
      {"garbage",
       [](const fs::path& file, const std::string& good) {
         std::ofstream(file, std::ios::binary) << std::string(good.size(), '\x5A');
       }},
      // The version follows the four letters of the cache's name.
      {"another version",
       [](const fs::path& file, std::string good) {
         ++good[4];
         std::ofstream(file, std::ios::binary) << good;
       }},
      {"a link to a copy outside the cache",
       [&](const fs::path& file, const std::string& good) {
         std::ofstream(outside, std::ios::binary) << good;
         fs::remove(file);
         fs::create_symlink(outside, file);
       }},
  };
  for (const Kind& kind : kinds) {
    fs::remove_all(f.Path("cache"));
    const std::uint64_t fresh = Start(kind);
    const fs::path file = kind.file();
    const std::string good = Read(file);
    ASSERT_GT(good.size(), 24u) << kind.name;
    for (const auto& damage : damages) {
      SCOPED_TRACE(std::string(kind.name) + ", " + damage.what);
      fs::remove(outside);
      damage.damage(file, good);
      const std::string outsideBefore = Read(outside);
      EXPECT_EQ(Start(kind), fresh);
      EXPECT_FALSE(fs::is_symlink(file));
      EXPECT_EQ(Read(file), good) << "not written anew";
      EXPECT_EQ(Read(outside), outsideBefore) << "written outside the cache";
      for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
      }
    }
  }
}

// A scaled image is kept for its source file and size; a changed source, another size, a
// damaged entry or one written for another path is a miss.
TEST(Caches, ScaledImagesAreKeptWhileTheirSourceIsUnchanged) {
  ShellFixture& f = ShellFixture::Get();
  const std::string folder = f.Path("scaled");
  f.WriteFile("art/tool.png", "stands for an image file");
  const std::string source = f.Path("art/tool.png");
  tapcel::shell::ArgbImage image{4, 4, std::vector<std::uint32_t>(16, 0xFF112233u)};
  image.pixels[5] = 0x80FFFFFFu;
  tapcel::shell::StoreCachedIcon(folder, source, 4, image);

  const auto kept = tapcel::shell::LoadCachedIcon(folder, source, 4);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->width, 4);
  EXPECT_EQ(kept->pixels, image.pixels);
  EXPECT_FALSE(tapcel::shell::LoadCachedIcon(folder, source, 8).has_value()) << "another size";
  EXPECT_FALSE(tapcel::shell::LoadCachedIcon(folder, source + "x", 4).has_value());

  const auto entry = fs::directory_iterator(folder)->path();
  fs::resize_file(entry, fs::file_size(entry) - 1);
  EXPECT_FALSE(tapcel::shell::LoadCachedIcon(folder, source, 4).has_value()) << "cut short";

  tapcel::shell::StoreCachedIcon(folder, source, 4, image);
  f.WriteFile("art/tool.png", "another image file, of another size");
  EXPECT_FALSE(tapcel::shell::LoadCachedIcon(folder, source, 4).has_value()) << "source changed";
}

}  // namespace
