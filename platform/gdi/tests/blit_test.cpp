// BitBlt and StretchBlt between memory DCs and surface DCs.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>

#include "platform/base/layer_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/testing.h"

namespace {

using tapcel::gdi::testing::MemoryCanvas;
using tapcel::gdi::testing::SurfaceColor;

constexpr COLORREF kBlank = RGB(9, 9, 9);

class GdiBlit : public ::testing::Test {
 protected:
  void SetUp() override { tapcel::Layer().Reset(); }
  void TearDown() override { tapcel::Layer().Reset(); }
};

// A 40 x 40 source whose every pixel has its own colour.
void PaintGradient(MemoryCanvas& canvas) {
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      SetPixel(canvas.dc(), x, y, RGB(x * 6, y * 6, 77));
    }
  }
}

TEST_F(GdiBlit, StretchDoublingGivesExactTwoByTwoBlocks) {
  MemoryCanvas source(80, 80);
  PaintGradient(source);
  MemoryCanvas dest(100, 100, kBlank);
  ASSERT_TRUE(StretchBlt(dest.dc(), 10, 10, 80, 80, source.dc(), 0, 0, 40, 40, SRCCOPY));
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 80; ++x) {
      ASSERT_EQ(dest.At(10 + x, 10 + y), source.At(x / 2, y / 2)) << x << "," << y;
    }
  }
  EXPECT_EQ(dest.At(9, 9), kBlank);
  EXPECT_EQ(dest.At(90, 90), kBlank);
}

TEST_F(GdiBlit, BitBltCopiesOneToOneAndClipsToBothSides) {
  MemoryCanvas source(40, 40);
  PaintGradient(source);
  MemoryCanvas dest(30, 30, kBlank);
  // Part of the source area lies left of the source, part of the target right of the dest.
  ASSERT_TRUE(BitBlt(dest.dc(), 20, 5, 20, 10, source.dc(), -4, 3, SRCCOPY));
  EXPECT_EQ(dest.At(23, 5), kBlank);             // source x = -1: nothing to copy
  EXPECT_EQ(dest.At(24, 5), source.At(0, 3));    // source x = 0
  EXPECT_EQ(dest.At(29, 14), source.At(5, 12));  // the last column the dest has
  EXPECT_EQ(dest.At(24, 15), kBlank);            // below the copied height
  EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 5, 5, source.dc(), 0, 0, 0x00EE0086));  // not SRCCOPY
  EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, -5, 5, source.dc(), 0, 0, SRCCOPY));
}

TEST_F(GdiBlit, SurfaceDcsOffsetByTheirOriginAndClipToTheirClip) {
  auto window = std::make_shared<tapcel::Surface>(50, 50, 0x090909);
  // A child window at (10,20) of size 20 x 10 inside the top-level surface.
  HDC child = tapcel::gdi::CreateSurfaceDC(window, POINT{10, 20}, RECT{10, 20, 30, 30});
  MemoryCanvas source(40, 40);
  PaintGradient(source);
  ASSERT_TRUE(BitBlt(child, 0, 0, 40, 40, source.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(SurfaceColor(*window, 10, 20), source.At(0, 0));
  EXPECT_EQ(SurfaceColor(*window, 29, 29), source.At(19, 9));
  EXPECT_EQ(SurfaceColor(*window, 30, 29), kBlank);
  EXPECT_EQ(SurfaceColor(*window, 10, 30), kBlank);
  EXPECT_EQ(GetPixel(child, 5, 5), source.At(5, 5));
  EXPECT_EQ(GetPixel(child, 25, 5), CLR_INVALID);

  // And back: a blit from the surface DC into a memory DC reads through the same origin.
  MemoryCanvas copy(20, 10, kBlank);
  ASSERT_TRUE(BitBlt(copy.dc(), 0, 0, 20, 10, child, 0, 0, SRCCOPY));
  EXPECT_EQ(copy.At(19, 9), source.At(19, 9));
  DeleteDC(child);
  EXPECT_EQ(tapcel::gdi::CountLiveObjects().deviceContexts, 2);
}

TEST_F(GdiBlit, OverlappingCopyWithinOneSurfaceReadsTheOriginalPixels) {
  MemoryCanvas canvas(10, 1, kBlank);
  for (int x = 0; x < 10; ++x) {
    SetPixel(canvas.dc(), x, 0, RGB(x, 0, 0));
  }
  ASSERT_TRUE(BitBlt(canvas.dc(), 2, 0, 8, 1, canvas.dc(), 0, 0, SRCCOPY));
  for (int x = 2; x < 10; ++x) {
    EXPECT_EQ(canvas.At(x, 0), RGB(x - 2, 0, 0));
  }
}

}  // namespace

namespace {

// A window surface of scale 2 and a memory DC made compatible with it, as a paint makes them.
struct ScaledPair {
  std::shared_ptr<tapcel::Surface> window =
      std::make_shared<tapcel::Surface>(tapcel::Surface::OfDevice(20, 20, 2, 0x090909));
  HDC windowDc = tapcel::gdi::CreateSurfaceDC(window, POINT{0, 0}, RECT{0, 0, 20, 20});
  HDC memoryDc = CreateCompatibleDC(windowDc);
  HBITMAP bitmap = CreateCompatibleBitmap(windowDc, 10, 10);
  ScaledPair() { SelectObject(memoryDc, bitmap); }
  ~ScaledPair() {
    DeleteDC(memoryDc);
    DeleteDC(windowDc);
    DeleteObject(bitmap);
  }
};

}  // namespace

TEST_F(GdiBlit, OnAScaledSurfaceDevicePixelsAreBlocksAndCopiesKeepTheResolution) {
  ScaledPair p;
  const tapcel::Surface& bits = *tapcel::gdi::BitmapSurface(p.bitmap);
  EXPECT_EQ(bits.width, 20) << "a compatible bitmap has its DC's pixel density";
  EXPECT_EQ(bits.scale, 2);
  EXPECT_EQ(SetPixel(p.memoryDc, 3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
  for (auto [x, y] : {std::pair{6, 8}, {7, 8}, {6, 9}, {7, 9}}) {
    EXPECT_EQ(SurfaceColor(bits, x, y), RGB(1, 2, 3)) << "the device pixel's block " << x << y;
  }
  EXPECT_NE(SurfaceColor(bits, 8, 8), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(p.memoryDc, 3, 4), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(p.memoryDc, 10, 0), CLR_INVALID) << "outside the 10 device pixels";

  // Pixels finer than a device pixel survive a copy between surfaces of one density.
  const_cast<tapcel::Surface&>(bits).At(1, 0) = 0x00ABCDEF;
  ASSERT_TRUE(BitBlt(p.windowDc, 5, 5, 10, 10, p.memoryDc, 0, 0, SRCCOPY));
  EXPECT_EQ(p.window->At(11, 10), 0x00ABCDEFu);
  EXPECT_EQ(SurfaceColor(*p.window, 16, 18), RGB(1, 2, 3)) << "device (3, 4) at (5, 5)";
  EXPECT_EQ(SurfaceColor(*p.window, 9, 9), RGB(9, 9, 9)) << "left of the copy";

  // From an ordinary bitmap each pixel becomes a block.
  MemoryCanvas plain(4, 4, RGB(200, 0, 0));
  ASSERT_TRUE(BitBlt(p.windowDc, 0, 0, 4, 4, plain.dc(), 0, 0, SRCCOPY));
  EXPECT_TRUE(tapcel::gdi::testing::AreaIs(*p.window, RECT{0, 0, 8, 8}, RGB(200, 0, 0)));
}

// Fills, copies, text and icons at the ends of the coordinate range draw nothing and overflow
// nothing (UBSan checks the arithmetic).
TEST_F(GdiBlit, AWildPositionOnAScaledSurfaceIsClippedNotOverflowed) {
  ScaledPair p;
  RECT wild{INT_MAX - 4, INT_MIN + 4, INT_MAX, INT_MIN + 8};
  HBRUSH brush = CreateSolidBrush(RGB(7, 7, 7));
  EXPECT_EQ(FillRect(p.windowDc, &wild, brush), 1);
  DeleteObject(brush);
  EXPECT_TRUE(BitBlt(p.windowDc, INT_MAX - 2, 0, 2, 2, p.memoryDc, INT_MIN + 1, 0, SRCCOPY));
  SetTextColor(p.windowDc, RGB(7, 7, 7));
  for (RECT text : {RECT{INT_MAX - 20, 0, INT_MAX, 20}, RECT{0, INT_MAX - 5, 20, INT_MAX},
                    RECT{INT_MIN, INT_MIN, INT_MIN + 30, INT_MIN + 30}}) {
    DrawTextW(p.windowDc, u"Wide 文字", -1, &text, DT_NOCLIP);
  }
  EXPECT_TRUE(ExtTextOutW(p.windowDc, INT_MAX - 3, INT_MIN + 3, 0, nullptr, u"ab", 2, nullptr));
  const std::uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  HICON icon = tapcel::gdi::CreateIconFromArgb(2, 2, white);
  EXPECT_TRUE(DrawIcon(p.windowDc, INT_MAX - 1, INT_MAX - 1, icon));
  DestroyIcon(icon);
  EXPECT_EQ(tapcel::gdi::testing::CountColor(*p.window, RECT{0, 0, 40, 40}, RGB(7, 7, 7)), 0);
}
