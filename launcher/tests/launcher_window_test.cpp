// The real launcher dialog, run from its application object on the headless backend: what a
// user sees at the documented coordinates, what one paint creates, and how the window lives
// and ends.
#include <gtest/gtest.h>

#include <cstdio>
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

constexpr std::uint32_t kButtonFace = 0xC0C0C0;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kShadow = 0x808080;
constexpr std::uint32_t kDarkShadow = 0x000000;
constexpr std::uint32_t kHighlight = 0xFFFFFF;
constexpr std::uint32_t kIconRed = 0xE01010;

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 640;
constexpr int kEdge = 2;  // DrawEdge's frame: two rings of one pixel

struct Entry {
  std::string name;
  std::string path;
  std::string param;
};

class LauncherWindow : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tapcel-launcher-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    listPath_ = tapcel::crt::Utf8FromUtf16(ProgramListPath());
    tapcel::headless::Install(kScreenWidth, kScreenHeight);
  }

  void TearDown() override {
    fs::remove(listPath_);
    fs::remove_all(folder_);
    tapcel::headless::SetIdleCallback(nullptr);
    tapcel::Layer().Reset();
  }

  void WriteList(const std::vector<Entry>& entries, const char* lineEnd = "\n") {
    std::ofstream out(listPath_);
    for (const Entry& e : entries) {
      out << "[prog]" << lineEnd << "name=" << e.name << lineEnd << "path=" << e.path << lineEnd
          << "param=" << e.param << lineEnd;
    }
  }

  // A file whose shell icon is a solid red square: a .desktop file naming a PNG by its path.
  std::string RedIconFile() {
    const std::string png = (folder_ / "red.png").string();
    tapcel::gdi::WritePng(tapcel::Surface(kIconSize, kIconSize, kIconRed), png);
    const std::string desktop = (folder_ / "red.desktop").string();
    std::ofstream(desktop) << "[Desktop Entry]\nType=Application\nName=Red\nExec=true\nIcon=" << png
                           << "\n";
    return desktop;
  }

  std::vector<Entry> Entries(int count) {
    const std::string icon = RedIconFile();
    std::vector<Entry> entries;
    for (int i = 1; i <= count; ++i) {
      entries.push_back({"Entry " + std::to_string(i), icon, ""});
    }
    return entries;
  }

  // Runs the launcher from its application object. Each step runs when the dialog waits for
  // input; the last one must end it. Gives what InitInstance gave.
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

  static void Key(int vk) {
    tapcel::headless::InjectKey(vk, true);
    tapcel::headless::InjectKey(vk, false);
  }

  // Screen pixel of a client pixel of the launcher window, centred on the screen.
  static std::uint32_t Client(int x, int y) {
    return ScreenPixel(CentredLeft(kScreenWidth) + x, CentredTop(kScreenHeight) + y);
  }

  static int DarkPixels(int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const std::uint32_t p = Client(x, y);
        if (((p >> 16) & 0xff) < 96 && ((p >> 8) & 0xff) < 96 && (p & 0xff) < 96) {
          ++count;
        }
      }
    }
    return count;
  }

  // Ink inside the name's rectangle, away from the bar's sunken frame.
  static bool NameBarHasText() {
    return DarkPixels(kNameBarLeft + kNameTextInset, kNameBarTop + 2 * kEdge,
                      kNameBarLeft + kNameBarWidth - kNameTextInset,
                      kNameBarTop + kNameBarHeight - 2 * kEdge) > 0;
  }
  static std::uint32_t CellCentre(int k) {
    return Client(CellLeft(k) + kHalfCell, CellTop(k) + kHalfCell);
  }

  fs::path folder_;
  std::string listPath_;
};

TEST_F(LauncherWindow, EmptyListShowsNineNumberedCellsWithTheCentreSelected) {
  std::vector<std::uint32_t> interiors, labelsInk;
  Run({[&] {
    for (int k = 0; k < 9; ++k) {
      interiors.push_back(CellCentre(k));
      labelsInk.push_back(
          DarkPixels(CellLeft(k), LabelTop(k), CellLeft(k) + kLabelCopyWidth, CellTop(k)));
    }
    EXPECT_EQ(Client(CellLeft(0), CellTop(0)), kShadow) << "sunken edge, outer ring";
    EXPECT_EQ(Client(CellLeft(0) + 1, CellTop(0) + 1), kDarkShadow) << "sunken edge, inner ring";
    EXPECT_EQ(Client(CellLeft(0) + kCellSize - 1, CellTop(0) + kCellSize - 1), kHighlight);
    EXPECT_EQ(Client(kNameBarLeft + kNameBarWidth / 2, kNameBarTop + kNameBarHeight / 2),
              kButtonFace)
        << "name bar fill";
    EXPECT_FALSE(NameBarHasText());
    EXPECT_EQ(Client(kNameBarLeft, kNameBarTop), kShadow) << "the name bar's sunken frame";
    for (int x = CellLeft(0) + kLabelCopyWidth; x < CellLeft(0) + kCellSize; ++x) {
      EXPECT_EQ(Client(x, LabelTop(0) + kLabelHeight / 2), kButtonFace)
          << "the panel right of label 1, column " << x;
    }
    tapcel::headless::InjectFocusToOtherProgram();
  }});
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(interiors[k], k == tapcel_es::kCentreCell ? kYellow : kButtonFace) << "cell " << k;
    EXPECT_GT(labelsInk[k], 0) << "the number above cell " << k;
  }
}

TEST_F(LauncherWindow, TenEntriesOnPageOneShowOneIconAndFollowTheSelection) {
  WriteList(Entries(10));
  std::uint32_t iconPage0 = 0, cell0Page1 = 0, cell1Page1 = 0, selectedEmpty = 0;
  bool nameOnEmpty = true, nameOnFilled = false;
  Run({[&] {
         iconPage0 = CellCentre(0);
         Key(VK_F2);  // the right soft key: next page
       },
       [&] {
         cell0Page1 = CellCentre(0);
         cell1Page1 = CellCentre(1);
         selectedEmpty = CellCentre(tapcel_es::kCentreCell);
         nameOnEmpty = NameBarHasText();
         Key(VK_UP);    // 4 -> 1, still empty
         Key(VK_LEFT);  // 1 -> 0, the tenth entry
       },
       [&] {
         nameOnFilled = NameBarHasText();
         tapcel::headless::InjectFocusToOtherProgram();
       }});
  EXPECT_EQ(iconPage0, kIconRed);
  EXPECT_EQ(cell0Page1, kIconRed) << "cell 0 on page 1 shows the tenth entry";
  EXPECT_EQ(cell1Page1, kButtonFace) << "cells 1 to 8 on page 1 are empty";
  EXPECT_EQ(selectedEmpty, kYellow) << "the selected cell is yellow also when empty";
  EXPECT_FALSE(nameOnEmpty);
  EXPECT_TRUE(nameOnFilled);
}

TEST_F(LauncherWindow, AListWrittenWithCrLfShowsItsIcons) {
  WriteList(Entries(1), "\r\n");
  std::uint32_t icon = 0;
  Run({[&] {
    icon = CellCentre(0);
    tapcel::headless::InjectFocusToOtherProgram();
  }});
  EXPECT_EQ(icon, kIconRed) << "the path ends at its line's CR LF";
}

TEST_F(LauncherWindow, ADigitOnAnEmptyCellMovesTheHighlightAtOnce) {
  WriteList(Entries(2));
  std::uint32_t cell8 = 0;
  Run({[&] { Key('9'); },
       [&] {
         cell8 = CellCentre(8);
         tapcel::headless::InjectFocusToOtherProgram();
       }});
  EXPECT_EQ(cell8, kYellow);
}

TEST_F(LauncherWindow, LowResolutionDoublesTheTopLeftQuarterOfEachCell) {
  WriteList(Entries(1));
  tapcel::user::SetLargeIconSize(kLowResolutionIconWidth);
  std::vector<std::pair<std::string, std::uint32_t>> seen;
  Run({[&] {
    const int l = CellLeft(0), t = CellTop(0);
    const int icon = 2 * kIconInset, end = kCellSize - 1;
    seen = {{"outer edge, doubled", Client(l + 1, t + 1)},
            {"inner edge, doubled", Client(l + 2 * kEdge - 1, t + 2 * kEdge - 1)},
            {"fill after the doubled edge", Client(l + 2 * kEdge + 1, t + kHalfCell)},
            {"icon from its inset doubled", Client(l + icon, t + icon)},
            {"fill just before the icon", Client(l + icon - 1, t + kHalfCell)},
            {"icon runs to the cell's end", Client(l + end, t + end)},
            {"label copied 1:1", Client(l + kHalfCell, LabelTop(0) + kLabelHeight / 2)}};
    tapcel::headless::InjectFocusToOtherProgram();
  }});
  const std::vector<std::uint32_t> expected = {kShadow,     kDarkShadow, kButtonFace, kIconRed,
                                               kButtonFace, kIconRed,    kButtonFace};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].second, expected[i]) << seen[i].first;
  }
}

TEST_F(LauncherWindow, OnePaintCreatesAndReleasesNineteenOfEachObject) {
  WriteList(Entries(3));
  tapcel::gdi::LiveObjects liveBefore, liveAfter, madeBefore, madeAfter;
  Run({[&] {
         liveBefore = tapcel::gdi::CountLiveObjects();
         madeBefore = tapcel::gdi::CountCreatedObjects();
         InvalidateRect(GetActiveWindow(), nullptr, TRUE);
         Key(VK_SHIFT);  // input, so that the loop runs and paints; Shift changes nothing
       },
       [&] {
         liveAfter = tapcel::gdi::CountLiveObjects();
         madeAfter = tapcel::gdi::CountCreatedObjects();
         tapcel::headless::InjectFocusToOtherProgram();
       }});
  EXPECT_EQ(madeAfter.deviceContexts - madeBefore.deviceContexts, 19 + 1) << "and the paint DC";
  EXPECT_EQ(madeAfter.bitmaps - madeBefore.bitmaps, 19);
  EXPECT_EQ(madeAfter.brushes - madeBefore.brushes, 19);
  EXPECT_EQ(liveAfter.deviceContexts, liveBefore.deviceContexts);
  EXPECT_EQ(liveAfter.bitmaps, liveBefore.bitmaps);
  EXPECT_EQ(liveAfter.brushes, liveBefore.brushes);
}

TEST_F(LauncherWindow, WindowIsCentredWithSignedTruncation) {
  struct Case {
    int width, height, left, top;
  };
  for (const Case& c :
       std::vector<Case>{{480, 640, 100, 132}, {240, 320, -20, -27}, {481, 640, 100, 132}}) {
    tapcel::headless::Install(c.width, c.height);
    tapcel::backend::Rect place;
    Run({[&] {
      place = tapcel::headless::SurfaceRect(tapcel::headless::FocusedSurface());
      tapcel::headless::InjectFocusToOtherProgram();
    }});
    EXPECT_EQ(place.x, c.left) << c.width << " x " << c.height;
    EXPECT_EQ(place.y, c.top) << c.width << " x " << c.height;
    EXPECT_EQ(place.width, kWindowWidth);
  }
}

// Two monitors side by side, the second lower and smaller: the launcher centres on the one
// that holds the pointer, wherever it lies on the display, and paints there.
TEST_F(LauncherWindow, WindowIsCentredOnThePointersMonitor) {
  struct Case {
    const char* what;
    int pointerX, pointerY, left, top;
  };
  const Case cases[] = {{"the second monitor", 1500, 300, 1024 + 260, 100 + 112},
                        {"the first monitor", 10, 10, 372, 196}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tapcel::headless::Install(1824, 768);
    tapcel::headless::SetMonitors({{{0, 0, 1024, 768}, true}, {{1024, 100, 800, 600}, false}});
    tapcel::headless::MovePointer(c.pointerX, c.pointerY);
    tapcel::backend::Rect place;
    std::uint32_t centreCell = 0;
    Run({[&] {
      place = tapcel::headless::SurfaceRect(tapcel::headless::FocusedSurface());
      centreCell = ScreenPixel(c.left + CellLeft(tapcel_es::kCentreCell) + kHalfCell,
                               c.top + CellTop(tapcel_es::kCentreCell) + kHalfCell);
      tapcel::headless::InjectFocusToOtherProgram();
    }});
    EXPECT_EQ(place.x, c.left);
    EXPECT_EQ(place.y, c.top);
    EXPECT_EQ(place.width, kWindowWidth);
    EXPECT_EQ(centreCell, kYellow);
  }
}

TEST_F(LauncherWindow, EveryEndReleasesTheImageListAndTheWindow) {
  WriteList(Entries(3));
  struct Case {
    const char* how;
    std::function<void()> end;
  };
  const std::vector<Case> cases = {
      {"deactivation", [] { tapcel::headless::InjectFocusToOtherProgram(); }},
      {"the key 0", [] { Key('0'); }},
      {"Escape (the framework's Cancel)", [] { Key(VK_ESCAPE); }},
      {"the caption's OK", [] { PostMessageW(GetActiveWindow(), WM_COMMAND, IDOK, 0); }},
  };
  for (const Case& c : cases) {
    tapcel::headless::Install(kScreenWidth, kScreenHeight);
    HWND window = nullptr;
    int imageListsWhileOpen = 0;
    const BOOL result = Run({[&] {
      window = GetActiveWindow();
      imageListsWhileOpen = tapcel::gdi::CountLiveObjects().imageLists;
      c.end();
    }});
    EXPECT_FALSE(result) << c.how;
    EXPECT_EQ(imageListsWhileOpen, 1) << c.how;
    EXPECT_EQ(tapcel::gdi::CountLiveObjects().imageLists, 0) << c.how;
    EXPECT_FALSE(IsWindow(window)) << c.how;
  }
}

TEST_F(LauncherWindow, EnterStartsTheSelectedEntryAndTheLauncherEnds) {
  const std::string target = (folder_ / "target.sh").string();
  const std::string mark = (folder_ / "started").string();
  std::ofstream(target) << "#!/bin/sh\necho \"$@\" > " << mark << "\n";
  fs::permissions(target, fs::perms::owner_all);
  std::vector<Entry> entries = Entries(5);
  entries[4] = {"Target", target, "one two"};
  WriteList(entries);
  const BOOL result = Run({[&] { tapcel::headless::InjectKey(VK_RETURN, true); }});
  EXPECT_FALSE(result) << "hiding the window deactivated it, which ended the launcher";
  for (int i = 0; i < 200 && !fs::exists(mark); ++i) {
    usleep(10000);
  }
  std::string args;
  std::getline(std::ifstream(mark), args);
  EXPECT_EQ(args, "one two");
}

}  // namespace
