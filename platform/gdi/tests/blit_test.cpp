// BitBlt and StretchBlt between memory DCs and surface DCs.
#include <gtest/gtest.h>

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
