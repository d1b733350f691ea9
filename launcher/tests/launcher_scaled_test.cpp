// The real launcher dialog on a headless screen that shows each device pixel as 2 x 2 pixels:
// the window and its cells twice as large each way, text and icons drawn at the screen's
// resolution, and clicks divided back to the device pixels the dialog works in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "launcher/layout.h"
#include "launcher/tapcel_es_app.h"
#include "platform/backend/headless/headless.h"
#include "platform/base/layer_state.h"
#include "platform/crt/utf.h"
#include "programlist/program_list.h"

namespace {

namespace fs = std::filesystem;
using tapcel::headless::ScreenPixel;
using namespace tapcel_es::layout;

constexpr int kScale = 2;
constexpr int kScreenWidth = 480 * kScale;  // pixels
constexpr int kScreenHeight = 640 * kScale;
constexpr int kEdge = 2;  // device pixels of a sunken frame
constexpr std::uint32_t kButtonFace = 0xC0C0C0;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kShadow = 0x808080;
constexpr std::uint32_t kHighlight = 0xFFFFFF;

class ScaledLauncher : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tapcel-scaled-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    listPath_ = tapcel::crt::Utf8FromUtf16(ProgramListPath());
    tapcel::headless::Install(kScreenWidth, kScreenHeight, kScale);
  }

  void TearDown() override {
    fs::remove(listPath_);
    fs::remove_all(folder_);
    tapcel::headless::SetIdleCallback(nullptr);
    tapcel::Layer().Reset();
  }

  // A desktop entry whose icon is a 128-pixel PNG of one-pixel stripes, red and blue, down its
  // columns: only an icon drawn at the screen's resolution keeps them one pixel wide.
  std::string StripedIconEntry() {
    tapcel::Surface stripes(kIconSize * kScale, kIconSize * kScale);
    for (int y = 0; y < stripes.height; ++y) {
      for (int x = 0; x < stripes.width; ++x) {
        stripes.At(x, y) = x % 2 == 0 ? 0xE01010 : 0x1010E0;
      }
    }
    const std::string png = (folder_ / "stripes.png").string();
    tapcel::gdi::WritePng(stripes, png);
    const std::string desktop = (folder_ / "stripes.desktop").string();
    std::ofstream(desktop) << "[Desktop Entry]\nType=Application\nName=Stripes\nExec=true\nIcon="
                           << png << "\n";
    return desktop;
  }

  void WriteList(int count, const std::string& path) {
    std::ofstream out(listPath_);
    for (int i = 1; i <= count; ++i) {
      out << "[prog]\nname=Entry " << i << "\npath=" << path << "\nparam=\n";
    }
  }

  BOOL Run(std::vector<std::function<void()>> steps) {
    std::size_t next = 0;
    tapcel::headless::SetIdleCallback([&]() {
      if (next == steps.size()) {
        return false;
      }
      steps[next++]();
      return true;
    });
    const BOOL result = theApp.InitInstance();
    EXPECT_EQ(next, steps.size()) << "the launcher ended before all steps ran";
    return result;
  }

  // The launcher's window, the surface that has the focus.
  static tapcel::backend::Rect Window() {
    return tapcel::headless::SurfaceRect(tapcel::headless::FocusedSurface());
  }
  // A screen pixel at (x, y) pixels from the window's top left.
  static std::uint32_t At(int x, int y) {
    const tapcel::backend::Rect w = Window();
    return ScreenPixel(w.x + x, w.y + y);
  }
  // Whether some 2 x 2 block aligned on the device pixels in the area holds two colours: text
  // drawn at the screen's resolution has such edges, text merely doubled never does.
  static bool HasEdgesFinerThanDevicePixels(int left, int top, int right, int bottom) {
    for (int y = top * kScale; y < bottom * kScale; y += kScale) {
      for (int x = left * kScale; x < right * kScale; x += kScale) {
        const std::uint32_t p = At(x, y);
        if (At(x + 1, y) != p || At(x, y + 1) != p || At(x + 1, y + 1) != p) {
          return true;
        }
      }
    }
    return false;
  }

  fs::path folder_;
  std::string listPath_;
};

TEST_F(ScaledLauncher, TheWindowAndItsCellsAreTwiceAsLargeAndTheTextAsSharpAsTheScreen) {
  tapcel::backend::Rect window{};
  std::vector<std::uint32_t> cellRow, cellColumn;
  std::uint32_t frame = 0, innerFrame = 0, farFrame = 0, beyond = 0;
  bool labelSharp = false, labelHasInk = false;
  Run({[&] {
    window = Window();
    const int left = CellLeft(tapcel_es::kCentreCell) * kScale;
    const int top = CellTop(tapcel_es::kCentreCell) * kScale;
    frame = At(left, top);
    innerFrame = At(left + kEdge * kScale - 1, top + kEdge * kScale - 1);
    farFrame = At(left + kCellSize * kScale - 1, top + kCellSize * kScale - 1);
    beyond = At(left + kCellSize * kScale, top + kHalfCell * kScale);
    for (int i = kEdge * kScale; i < (kCellSize - kEdge) * kScale; ++i) {
      cellRow.push_back(At(left + i, top + kHalfCell * kScale));
      cellColumn.push_back(At(left + kHalfCell * kScale, top + i));
    }
    labelSharp =
        HasEdgesFinerThanDevicePixels(CellLeft(0), LabelTop(0), CellLeft(0) + 20, CellTop(0));
    for (int y = LabelTop(0) * kScale; y < CellTop(0) * kScale; ++y) {
      for (int x = CellLeft(0) * kScale; x < (CellLeft(0) + 20) * kScale; ++x) {
        labelHasInk = labelHasInk || At(x, y) != kButtonFace;
      }
    }
    tapcel::headless::InjectFocusToOtherProgram();
  }});
  EXPECT_EQ(window.width, kWindowWidth * kScale);
  EXPECT_GE(window.height, kWindowHeight * kScale) << "the client area, with the soft keys below";
  EXPECT_EQ(window.x, (kScreenWidth - kWindowWidth * kScale) / 2) << "centred in device pixels";
  EXPECT_EQ(frame, kShadow) << "the sunken frame's outer ring, two pixels thick";
  EXPECT_NE(innerFrame, kYellow);
  EXPECT_EQ(farFrame, kHighlight);
  EXPECT_EQ(beyond, kButtonFace) << "the panel right of the 160-pixel cell";
  EXPECT_EQ(cellRow, std::vector<std::uint32_t>(cellRow.size(), kYellow))
      << "the yellow across the cell inside its frame";
  EXPECT_EQ(cellColumn, std::vector<std::uint32_t>(cellColumn.size(), kYellow));
  EXPECT_TRUE(labelHasInk) << "the number above cell 1";
  EXPECT_TRUE(labelSharp) << "the number's edges are drawn in pixels, not in doubled blocks";
}

TEST_F(ScaledLauncher, AnIconIsDrawnAtTheScreensResolution) {
  WriteList(1, StripedIconEntry());
  std::vector<std::uint32_t> row;
  Run({[&] {
    const int left = (CellLeft(0) + kIconInset) * kScale;
    const int y = (CellTop(0) + kIconInset + kIconSize / 2) * kScale;
    for (int x = left; x < left + 8; ++x) {
      row.push_back(At(x, y));
    }
    tapcel::headless::InjectFocusToOtherProgram();
  }});
  const std::vector<std::uint32_t> stripes = {0xE01010, 0x1010E0, 0xE01010, 0x1010E0,
                                              0xE01010, 0x1010E0, 0xE01010, 0x1010E0};
  EXPECT_EQ(row, stripes);
}

TEST_F(ScaledLauncher, AClickOnASoftKeyLandsOnTheDeviceKeyUnderIt) {
  // Ten entries: the right soft key shows page 2, where cell 1 holds entry 10's icon.
  WriteList(10, StripedIconEntry());
  const int iconX = (CellLeft(0) + kIconInset + kIconSize / 2) * kScale;
  const int iconY = (CellTop(0) + kIconInset + kIconSize / 2) * kScale;
  std::uint32_t before = 0, after = 0, secondCell = 0;
  Run({[&] {
         before = At(iconX, iconY);
         const tapcel::backend::Rect w = Window();
         // The right soft key's middle, in the strip below the client area.
         const int keyY = w.y + kWindowHeight * kScale + (w.height - kWindowHeight * kScale) / 2;
         EXPECT_TRUE(tapcel::headless::InjectClick(w.x + w.width * 3 / 4, keyY));
       },
       [&] {
         after = At(iconX, iconY);
         secondCell = At(iconX + kCellPitchX * kScale, iconY);
         tapcel::headless::InjectFocusToOtherProgram();
       }});
  EXPECT_NE(before, kButtonFace) << "entry 1's icon on the first page";
  EXPECT_EQ(after, before) << "entry 10's icon, the same file, on the second page";
  EXPECT_EQ(secondCell, kButtonFace) << "no entry 11: the page turned";
}

}  // namespace
