// Icons and image lists: copies, scaling, masks and alpha when drawn, PNG input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "platform/base/layer_state.h"
#include "platform/gdi/argb_image.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/testing.h"

namespace {

using tapcel::gdi::CreateIconFromArgb;
using tapcel::gdi::testing::MemoryCanvas;

constexpr COLORREF kYellow = RGB(255, 255, 0);

class GdiIcons : public ::testing::Test {
 protected:
  void SetUp() override { tapcel::Layer().Reset(); }
  void TearDown() override { tapcel::Layer().Reset(); }
};

// 4 x 4: opaque red left half, transparent right half but for one half-transparent blue
// pixel at (3,0).
std::vector<std::uint32_t> HalfIcon() {
  std::vector<std::uint32_t> argb(16, 0x00000000u);
  for (int y = 0; y < 4; ++y) {
    argb[y * 4] = argb[y * 4 + 1] = 0xFFFF0000u;
  }
  argb[3] = 0x800000FFu;
  return argb;
}

TEST_F(GdiIcons, ImageListDrawLeavesTheDestinationAroundTheIconAndBlendsAlpha) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 0, 0);
  auto pixels = HalfIcon();
  HICON icon = CreateIconFromArgb(4, 4, pixels.data());
  EXPECT_EQ(ImageList_ReplaceIcon(list, -1, icon), 0);
  EXPECT_TRUE(DestroyIcon(icon));  // the list keeps the image
  EXPECT_EQ(ImageList_GetImageCount(list), 1);

  MemoryCanvas canvas(8, 8, kYellow);
  ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc(), 2, 2, ILD_TRANSPARENT));
  EXPECT_EQ(canvas.At(2, 2), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(3, 5), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(4, 3), kYellow);             // transparent: the cell fill shows
  EXPECT_EQ(canvas.At(5, 2), RGB(128, 128, 128));  // half blue over yellow
  EXPECT_EQ(canvas.At(1, 1), kYellow);
  EXPECT_EQ(canvas.At(6, 6), kYellow);

  // ILD_NORMAL with the default background (CLR_NONE) is transparent too; with a background
  // colour set, that colour fills the transparent parts.
  MemoryCanvas normal(8, 8, kYellow);
  ImageList_Draw(list, 0, normal.dc(), 0, 0, ILD_NORMAL);
  EXPECT_EQ(normal.At(2, 1), kYellow);
  EXPECT_EQ(ImageList_SetBkColor(list, RGB(0, 255, 0)), CLR_NONE);
  ImageList_Draw(list, 0, normal.dc(), 0, 0, ILD_NORMAL);
  EXPECT_EQ(normal.At(2, 1), RGB(0, 255, 0));
  ImageList_Destroy(list);
}

// A list shares an icon's image when it keeps it as it is; one that flattens it must flatten a
// copy, leaving the icon (and any other list holding it) transparent.
TEST_F(GdiIcons, AFlatteningListLeavesTheSharedIconTransparent) {
  auto pixels = HalfIcon();
  HICON icon = CreateIconFromArgb(4, 4, pixels.data());
  HIMAGELIST keeping = ImageList_Create(4, 4, ILC_MASK, 0, 0);
  HIMAGELIST flat = ImageList_Create(4, 4, ILC_COLOR, 0, 0);
  ImageList_SetBkColor(flat, RGB(0, 0, 255));
  ASSERT_EQ(ImageList_ReplaceIcon(keeping, -1, icon), 0);
  ASSERT_EQ(ImageList_ReplaceIcon(flat, -1, icon), 0);

  MemoryCanvas canvas(4, 4, kYellow);
  ImageList_Draw(flat, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 255));
  MemoryCanvas shown(4, 4, kYellow);
  ASSERT_TRUE(DrawIcon(shown.dc(), 0, 0, icon));
  EXPECT_EQ(shown.At(2, 2), kYellow);
  MemoryCanvas listed(4, 4, kYellow);
  ImageList_Draw(keeping, 0, listed.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(listed.At(2, 2), kYellow);
  DestroyIcon(icon);
  ImageList_Destroy(keeping);
  ImageList_Destroy(flat);
}

TEST_F(GdiIcons, BadIndexesDrawNothingAndFail) {
  HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 0, 0);
  auto pixels = HalfIcon();
  HICON icon = CreateIconFromArgb(4, 4, pixels.data());
  ImageList_ReplaceIcon(list, -1, icon);
  MemoryCanvas canvas(8, 8, kYellow);
  for (int index : {-1, 1, 1000}) {
    EXPECT_FALSE(ImageList_Draw(list, index, canvas.dc(), 0, 0, ILD_TRANSPARENT));
  }
  EXPECT_TRUE(tapcel::gdi::testing::AreaIs(canvas.pixels(), RECT{0, 0, 8, 8}, kYellow));
  EXPECT_EQ(ImageList_ReplaceIcon(list, 5, icon), -1);
  EXPECT_EQ(ImageList_ReplaceIcon(list, -2, icon), -1);
  EXPECT_EQ(ImageList_ReplaceIcon(list, -1, nullptr), -1);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), 0);  // replaces in place
  EXPECT_EQ(ImageList_GetImageCount(list), 1);
  DestroyIcon(icon);
  EXPECT_EQ(ImageList_ReplaceIcon(list, -1, icon), -1);  // a destroyed icon
  ImageList_Destroy(list);
  EXPECT_FALSE(ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT));
  EXPECT_EQ(ImageList_Create(0, 64, ILC_MASK, 0, 0), nullptr);
}

TEST_F(GdiIcons, AppendingWithGrowZeroAndRemovingAll) {
  HIMAGELIST list = ImageList_Create(64, 64, ILC_MASK, 0, 0);
  std::vector<std::uint32_t> blue(32 * 32, 0xFF0000FFu);
  HICON icon = CreateIconFromArgb(32, 32, blue.data());
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(ImageList_AddIcon(list, icon), i);
  }
  // The 32 x 32 icon was scaled to the list's 64 x 64.
  MemoryCanvas canvas(80, 80, kYellow);
  ImageList_Draw(list, 11, canvas.dc(), 8, 8, ILD_TRANSPARENT);
  EXPECT_TRUE(tapcel::gdi::testing::AreaIs(canvas.pixels(), RECT{8, 8, 72, 72}, RGB(0, 0, 255)));
  EXPECT_EQ(canvas.At(72, 72), kYellow);
  EXPECT_TRUE(ImageList_Remove(list, 3));
  EXPECT_EQ(ImageList_GetImageCount(list), 11);
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_FALSE(ImageList_Remove(list, 0));
  DestroyIcon(icon);
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_EQ(tapcel::gdi::CountLiveObjects().imageLists, 0);
  EXPECT_EQ(tapcel::gdi::CountLiveObjects().icons, 0);
}

TEST_F(GdiIcons, AShrunkIconAveragesItsPixelsByAlpha) {
  // 2 x 2 -> 1 x 1: one opaque white pixel and three transparent ones.
  std::uint32_t argb[4] = {0xFFFFFFFFu, 0, 0, 0};
  HICON icon = CreateIconFromArgb(2, 2, argb);
  HIMAGELIST list = ImageList_Create(1, 1, ILC_MASK | ILC_COLOR32, 0, 0);
  ImageList_AddIcon(list, icon);
  MemoryCanvas canvas(1, 1, RGB(0, 0, 0));
  ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(canvas.At(0, 0), RGB(64, 64, 64));  // white at a quarter coverage, not grey
  DestroyIcon(icon);
  ImageList_Destroy(list);
}

TEST_F(GdiIcons, IconFromColourAndMaskBitmaps) {
  MemoryCanvas color(2, 1, RGB(0, 128, 0));
  MemoryCanvas mask(2, 1, RGB(0, 0, 0));
  SetPixel(mask.dc(), 1, 0, RGB(255, 255, 255));  // set mask bit: transparent
  // The bitmaps may stay selected into their DCs: the icon only copies their pixels.
  ICONINFO info{TRUE, 0, 0, mask.bitmap(), color.bitmap()};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  MemoryCanvas canvas(2, 1, kYellow);
  EXPECT_TRUE(DrawIcon(canvas.dc(), 0, 0, icon));
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 128, 0));
  EXPECT_EQ(canvas.At(1, 0), kYellow);
  ICONINFO noColor{TRUE, 0, 0, mask.bitmap(), nullptr};
  EXPECT_EQ(CreateIconIndirect(&noColor), nullptr);
  EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
  DestroyIcon(icon);
}

TEST_F(GdiIcons, AllZeroAlphaMeansNoAlphaChannel) {
  std::uint32_t argb[1] = {0x00123456u};
  HICON icon = CreateIconFromArgb(1, 1, argb);
  MemoryCanvas canvas(1, 1, kYellow);
  DrawIcon(canvas.dc(), 0, 0, icon);
  EXPECT_EQ(canvas.At(0, 0), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(CreateIconFromArgb(0, 1, argb), nullptr);
  EXPECT_EQ(CreateIconFromArgb(1, 1, nullptr), nullptr);
  DestroyIcon(icon);
}

TEST_F(GdiIcons, PngRoundTripAndBadBytes) {
  tapcel::Surface surface(3, 2, 0x102030);
  surface.At(2, 1) = 0xFF8000;
  auto path = std::filesystem::temp_directory_path() /
              ("tapcel_gdi_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(tapcel::gdi::WritePng(surface, path.string()));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  HICON icon = tapcel::gdi::CreateIconFromPng(bytes.data(), bytes.size());
  ASSERT_NE(icon, nullptr);
  int w = 0, h = 0;
  std::vector<std::uint32_t> argb;
  ASSERT_TRUE(tapcel::gdi::GetIconArgb(icon, &w, &h, &argb));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(argb[0], 0xFF102030u);
  EXPECT_EQ(argb[5], 0xFFFF8000u);
  DestroyIcon(icon);
  EXPECT_FALSE(tapcel::gdi::GetIconSize(icon, &w, &h));

  std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
  EXPECT_EQ(tapcel::gdi::CreateIconFromPng(truncated.data(), truncated.size()), nullptr);
  const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(tapcel::gdi::CreateIconFromPng(junk, sizeof junk), nullptr);
  EXPECT_EQ(tapcel::gdi::CreateIconFromPng(nullptr, 0), nullptr);
  EXPECT_FALSE(tapcel::gdi::WritePng(surface, "/nonexistent-dir/x.png"));
  EXPECT_EQ(tapcel::gdi::CountLiveObjects().icons, 0);
}

// Images up to 1024 pixels a side are decoded, as the shell decodes theme icons; a larger one is
// refused from its header, so that bytes claiming a huge image take no memory for it.
TEST_F(GdiIcons, PngsOfMoreThan1024PixelsASideAreRefused) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("tapcel_gdi_side_" + std::to_string(::getpid()) + ".png");
  for (auto [width, height, decoded] : {std::tuple{1024, 1, true},
                                        {1, 1024, true},
                                        {1025, 1, false},
                                        {1, 1025, false},
                                        {4096, 4096, false}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    ASSERT_TRUE(tapcel::gdi::WritePng(tapcel::Surface(width, height, 0x102030), path.string()));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    EXPECT_EQ(tapcel::gdi::DecodePng(bytes.data(), bytes.size()).has_value(), decoded);
  }
  std::filesystem::remove(path);
}

}  // namespace
