// FillRect, system colours and DrawEdge, checked pixel by pixel.
#include <gtest/gtest.h>

#include "platform/base/layer_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/testing.h"

namespace {

using tapcel::gdi::testing::MemoryCanvas;

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kDarkShadow = RGB(0, 0, 0);
constexpr COLORREF kLight = RGB(223, 223, 223);
constexpr COLORREF kBlank = RGB(1, 2, 3);

class GdiFill : public ::testing::Test {
 protected:
  void SetUp() override { tapcel::Layer().Reset(); }
};

TEST_F(GdiFill, SystemColoursTakeTheDeviceFlagAndAnswerZeroForUnknownIndexes) {
  struct Case {
    int index;
    COLORREF color;
  } cases[] = {
      {COLOR_BTNFACE, kFace},
      {0x4000000F, kFace},
      {COLOR_BTNSHADOW, kShadow},
      {COLOR_BTNHIGHLIGHT, kHighlight},
      {COLOR_3DDKSHADOW, kDarkShadow},
      {COLOR_3DLIGHT, kLight},
      {COLOR_WINDOW, RGB(255, 255, 255)},
      {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
      {COLOR_BTNTEXT, RGB(0, 0, 0)},
      {25, 0},
      {-1, 0},
      {SYS_COLOR_INDEX_FLAG | 200, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetSysColor(c.index), c.color) << "index " << c.index;
  }
}

TEST_F(GdiFill, FillRectCoversTheRectangleExclusiveOfRightAndBottomAndClipsToTheBitmap) {
  MemoryCanvas canvas(10, 10, kBlank);
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  RECT r{2, 3, 6, 5};
  EXPECT_EQ(FillRect(canvas.dc(), &r, yellow), 1);
  EXPECT_TRUE(tapcel::gdi::testing::AreaIs(canvas.pixels(), r, RGB(255, 255, 0)));
  EXPECT_EQ(tapcel::gdi::testing::CountColor(canvas.pixels(), RECT{0, 0, 10, 10}, kBlank), 92);
  RECT outside{-5, -5, 20, 1};
  FillRect(canvas.dc(), &outside, yellow);
  EXPECT_EQ(canvas.At(9, 0), RGB(255, 255, 0));
  EXPECT_EQ(canvas.At(9, 1), kBlank);
  // A system colour index + 1 in place of a brush, as window classes pass it.
  RECT corner{0, 9, 1, 10};
  FillRect(canvas.dc(), &corner, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  EXPECT_EQ(canvas.At(0, 9), kFace);
  // The hollow brush paints nothing.
  FillRect(canvas.dc(), &corner, reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
  EXPECT_EQ(canvas.At(0, 9), kFace);
  DeleteObject(yellow);
}

TEST_F(GdiFill, PixelsReadAndWriteInsideTheBitmapOnly) {
  MemoryCanvas canvas(4, 4, kBlank);
  EXPECT_EQ(SetPixel(canvas.dc(), 1, 2, RGB(10, 20, 30)), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(canvas.dc(), 1, 2), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(canvas.dc(), 4, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(canvas.dc(), -1, 0, 0), CLR_INVALID);
}

struct EdgeCase {
  const char* name;
  UINT edge;
  // Outer ring top-left colour and bottom-right colour, then the inner ring's.
  COLORREF outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
};

class GdiEdge : public ::testing::TestWithParam<EdgeCase> {
 protected:
  void SetUp() override { tapcel::Layer().Reset(); }
};

// An 8 x 6 frame on a 10 x 8 bitmap at (1,1): outer ring at x = 1 and 8, y = 1 and 6; inner
// ring one pixel in.
TEST_P(GdiEdge, TwoRingsJustInsideTheRectangleWithTheCornersOfTheBottomRightColour) {
  const EdgeCase& c = GetParam();
  MemoryCanvas canvas(10, 8, kBlank);
  RECT r{1, 1, 9, 7};
  ASSERT_TRUE(DrawEdge(canvas.dc(), &r, c.edge, BF_RECT));
  EXPECT_EQ(canvas.At(1, 1), c.outerTopLeft);      // top-left corner
  EXPECT_EQ(canvas.At(4, 1), c.outerTopLeft);      // top
  EXPECT_EQ(canvas.At(1, 3), c.outerTopLeft);      // left
  EXPECT_EQ(canvas.At(8, 1), c.outerBottomRight);  // top-right corner
  EXPECT_EQ(canvas.At(1, 6), c.outerBottomRight);  // bottom-left corner
  EXPECT_EQ(canvas.At(8, 6), c.outerBottomRight);  // bottom-right corner
  EXPECT_EQ(canvas.At(4, 6), c.outerBottomRight);  // bottom
  EXPECT_EQ(canvas.At(2, 2), c.innerTopLeft);
  EXPECT_EQ(canvas.At(5, 2), c.innerTopLeft);
  EXPECT_EQ(canvas.At(2, 4), c.innerTopLeft);
  EXPECT_EQ(canvas.At(7, 2), c.innerBottomRight);
  EXPECT_EQ(canvas.At(2, 5), c.innerBottomRight);
  EXPECT_EQ(canvas.At(7, 5), c.innerBottomRight);
  EXPECT_EQ(canvas.At(4, 3), kBlank);  // the middle is left alone without BF_MIDDLE
  EXPECT_EQ(canvas.At(0, 0), kBlank);  // nothing outside the rectangle
  EXPECT_EQ(canvas.At(9, 7), kBlank);
  EXPECT_EQ(r.left, 1);  // the rectangle is not changed without BF_ADJUST
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GdiEdge,
    ::testing::Values(EdgeCase{"Raised", EDGE_RAISED, kLight, kDarkShadow, kHighlight, kShadow},
                      EdgeCase{"Sunken", EDGE_SUNKEN, kShadow, kHighlight, kDarkShadow, kLight},
                      EdgeCase{"Etched", EDGE_ETCHED, kShadow, kHighlight, kHighlight, kShadow},
                      EdgeCase{"Bump", EDGE_BUMP, kLight, kDarkShadow, kDarkShadow, kLight}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GdiFill, EdgeSidesMiddleAndAdjust) {
  MemoryCanvas canvas(10, 10, kBlank);
  RECT r{0, 0, 10, 10};
  DrawEdge(canvas.dc(), &r, EDGE_SUNKEN, BF_TOP | BF_LEFT);
  EXPECT_EQ(canvas.At(9, 0), kShadow);  // no right side, so the top runs to the corner
  EXPECT_EQ(canvas.At(0, 9), kShadow);
  EXPECT_EQ(canvas.At(9, 9), kBlank);
  EXPECT_EQ(canvas.At(1, 1), kDarkShadow);

  MemoryCanvas second(10, 10, kBlank);
  RECT s{0, 0, 10, 10};
  DrawEdge(second.dc(), &s, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
  EXPECT_TRUE(tapcel::gdi::testing::AreaIs(second.pixels(), RECT{2, 2, 8, 8}, kFace));
  EXPECT_EQ(s.left, 2);
  EXPECT_EQ(s.bottom, 8);

  // A single part takes the outermost ring.
  MemoryCanvas third(6, 6, kBlank);
  RECT t{0, 0, 6, 6};
  DrawEdge(third.dc(), &t, BDR_RAISEDINNER, BF_RECT);
  EXPECT_EQ(third.At(0, 0), kHighlight);
  EXPECT_EQ(third.At(5, 5), kShadow);
  EXPECT_EQ(third.At(1, 1), kBlank);
}

}  // namespace
