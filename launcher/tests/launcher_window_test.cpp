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
#include "platform/shell/tests/shell_fixture.h"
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

constexpr std::uint32_t kBrowserOrange = 0xFF8000;
constexpr std::uint32_t kMailTeal = 0x008080;

// A private desktop for the whole process, set before GIO is first used: an icon theme and the
// default applications of two URL schemes, each with an icon of its own colour, so that what a
// URL entry's cell shows never depends on the machine's browser or mail program.
class UrlDesktop : public testing::Environment {
 public:
  void SetUp() override {
    tapcel::shell::testing::ShellFixture& f = tapcel::shell::testing::ShellFixture::Get();
    f.WriteFile("data/icons/TapcelTest/index.theme",
                "[Icon Theme]\nName=Tapcel Test\nInherits=hicolor\nDirectories=64x64/apps\n"
                "[64x64/apps]\nSize=64\nType=Fixed\n");
    const struct {
      const char* app;
      const char* scheme;
      std::uint32_t colour;
    } handlers[] = {{"tapcel-browser", "https", kBrowserOrange},
                    {"tapcel-mail", "mailto", kMailTeal}};
    std::string mimeapps = "[Default Applications]\n";
    for (const auto& h : handlers) {
      const std::string app = h.app;
      f.WritePng("data/icons/TapcelTest/64x64/apps/" + app + ".png", kIconSize,
                 0xFF000000 | h.colour);
      f.WriteFile("bin/" + app, "#!/bin/sh\n", true);  // GIO passes over an Exec not in PATH
      f.WriteFile("data/applications/" + app + ".desktop",
                  "[Desktop Entry]\nType=Application\nName=" + app + "\nIcon=" + app +
                      "\nExec=" + app + " %u\nMimeType=x-scheme-handler/" + h.scheme + ";\n");
      mimeapps += std::string("x-scheme-handler/") + h.scheme + "=" + app + ".desktop\n";
    }
    f.WriteFile("config/mimeapps.list", mimeapps);
  }
  void TearDown() override { tapcel::shell::testing::ShellFixture::Get().Remove(); }
};
testing::Environment* const kUrlDesktop = testing::AddGlobalTestEnvironment(new UrlDesktop);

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

  // A file whose shell icon is a solid square of that colour: a .desktop file naming a PNG by
  // its path.
  std::string IconFile(const std::string& name, std::uint32_t colour) {
    const std::string png = (folder_ / (name + ".png")).string();
    tapcel::gdi::WritePng(tapcel::Surface(kIconSize, kIconSize, colour), png);
    const std::string desktop = (folder_ / (name + ".desktop")).string();
    std::ofstream(desktop) << "[Desktop Entry]\nType=Application\nName=" << name
                           << "\nExec=true\nIcon=" << png << "\n";
    return desktop;
  }
  std::string RedIconFile() { return IconFile("red", kIconRed); }

  // A program that writes its arguments into the file mark.
  std::string RecordingProgram(const std::string& mark) {
    const std::string target = (folder_ / "target.sh").string();
    std::ofstream(target) << "#!/bin/sh\necho \"$@\" > " << mark << "\n";
    fs::permissions(target, fs::perms::owner_all);
    return target;
  }

  // The first line the recording program wrote, once it is there.
  static std::string Recorded(const std::string& mark) {
    for (int i = 0; i < 200 && !fs::exists(mark); ++i) {
      usleep(10000);
    }
    std::string args;
    std::getline(std::ifstream(mark), args);
    return args;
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

// A URL's cell shows the icon of its scheme's default application, 64 x 64 at the icon's inset;
// a scheme no application takes shows fill and edge only, and the entry after it still gets its
// own icon.
TEST_F(LauncherWindow, AUrlEntryShowsTheIconOfItsSchemesApplication) {
  const struct {
    const char* url;
    std::uint32_t icon;  // the button face where the cell shows none
  } cases[] = {
      {"https://example.org/", kBrowserOrange},
      {"tapcel-nothing:somewhere", kButtonFace},
      {"mailto:someone@example.org", kMailTeal},
  };
  std::vector<Entry> entries;
  for (const auto& c : cases) {
    entries.push_back({c.url, c.url, ""});
  }
  WriteList(entries);
  struct Seen {
    std::uint32_t first, last, before, after;
  };
  std::vector<Seen> seen;
  Run({[&] {
    for (int k = 0; k < static_cast<int>(std::size(cases)); ++k) {
      const int first = kIconInset, last = kIconInset + kIconSize - 1;
      seen.push_back({Client(CellLeft(k) + first, CellTop(k) + first),
                      Client(CellLeft(k) + last, CellTop(k) + last),
                      Client(CellLeft(k) + first - 1, CellTop(k) + kHalfCell),
                      Client(CellLeft(k) + last + 1, CellTop(k) + kHalfCell)});
    }
    tapcel::headless::InjectFocusToOtherProgram();
  }});
  ASSERT_EQ(seen.size(), std::size(cases));
  for (std::size_t k = 0; k < seen.size(); ++k) {
    SCOPED_TRACE(cases[k].url);
    EXPECT_EQ(seen[k].first, cases[k].icon) << "the icon's top left pixel";
    EXPECT_EQ(seen[k].last, cases[k].icon) << "the icon's bottom right pixel";
    EXPECT_EQ(seen[k].before, kButtonFace) << "the fill left of the icon";
    EXPECT_EQ(seen[k].after, kButtonFace) << "the fill right of the icon";
  }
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
  const std::string mark = (folder_ / "started").string();
  std::vector<Entry> entries = Entries(5);
  entries[4] = {"Target", RecordingProgram(mark), "one two"};
  WriteList(entries);
  const BOOL result = Run({[&] { tapcel::headless::InjectKey(VK_RETURN, true); }});
  EXPECT_FALSE(result) << "hiding the window deactivated it, which ended the launcher";
  EXPECT_EQ(Recorded(mark), "one two");
}

// Each page's icons are looked up when the page is first shown, not at start: the icons made
// grow by the entries of each page as it is first shown, and by nothing when it comes again.
TEST_F(LauncherWindow, APageShowsItsIconsWhenItIsFirstShown) {
  constexpr std::uint32_t kGreen = 0x10C010, kBlue = 0x1010E0;
  const std::string red = RedIconFile(), green = IconFile("green", kGreen),
                    blue = IconFile("blue", kBlue);
  std::vector<Entry> entries;
  for (int i = 0; i < 20; ++i) {  // pages 0 and 1 full, two entries on page 2
    entries.push_back({"Entry " + std::to_string(i + 1), i < 9 ? red : i < 18 ? green : blue, ""});
  }
  WriteList(entries);
  struct Seen {
    std::uint32_t cell0, cell1, cell2, cell8;
    int iconsMade;
  };
  std::vector<Seen> seen;
  const auto look = [&] {
    seen.push_back({CellCentre(0), CellCentre(1), CellCentre(2), CellCentre(8),
                    tapcel::gdi::CountCreatedObjects().icons});
  };
  Run({[&] { look(), Key(VK_F1); },  // previous page from the first: the last, page 2
       [&] { look(), Key(VK_F2); },  // next page from the last: the first again
       [&] { look(), Key(VK_F2); },  // page 1
       [&] { look(), Key(VK_F1); },  // page 0 once more
       [&] {
         look();
         tapcel::headless::InjectFocusToOtherProgram();
       }});
  struct Expected {
    const char* page;
    std::uint32_t cell0, cell1, cell2, cell8;
    int newIcons;
  };
  const std::vector<Expected> expected = {
      {"0 at start", kIconRed, kIconRed, kIconRed, kIconRed, 0},
      {"2", kBlue, kBlue, kButtonFace, kButtonFace, 2},
      {"0 again", kIconRed, kIconRed, kIconRed, kIconRed, 0},
      {"1", kGreen, kGreen, kGreen, kGreen, 9},
      {"0 once more", kIconRed, kIconRed, kIconRed, kIconRed, 0},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "page " << expected[i].page);
    EXPECT_EQ(seen[i].cell0, expected[i].cell0);
    EXPECT_EQ(seen[i].cell1, expected[i].cell1);
    EXPECT_EQ(seen[i].cell2, expected[i].cell2);
    EXPECT_EQ(seen[i].cell8, expected[i].cell8);
    if (i > 0) {
      EXPECT_EQ(seen[i].iconsMade - seen[i - 1].iconsMade, expected[i].newIcons);
    }
  }
}

// The first page turn makes the entries past the first page from the file as it was at the
// start: a list saved anew in between reaches the launcher at its next start, not at a page turn.
TEST_F(LauncherWindow, AListSavedWhileItIsOpenShowsAtTheNextStart) {
  constexpr std::uint32_t kGreen = 0x10C010;
  const std::string red = RedIconFile(), green = IconFile("green", kGreen);
  std::vector<Entry> before, after;
  for (int i = 0; i < 20; ++i) {
    before.push_back({"Entry " + std::to_string(i + 1), i < 9 ? red : green, ""});
    after.push_back({"Entry " + std::to_string(i + 1), red, ""});
  }
  WriteList(before);
  std::uint32_t page1 = 0;
  Run({[&] {
         WriteList(after);
         Key(VK_F2);
       },
       [&] {
         page1 = CellCentre(0);
         tapcel::headless::InjectFocusToOtherProgram();
       }});
  EXPECT_EQ(page1, kGreen) << "page 1 as the list was at the start";
}

// A list of 10,000 entries: the previous page from the first is the last, which holds the one
// entry 10,000 with its icon; another page back, the kana key and O start the entry of cell 9.
TEST_F(LauncherWindow, ALongListPagesFromTheFirstToTheLastAndStartsThere) {
  constexpr int kCount = 10000;
  constexpr std::uint32_t kBlue = 0x1010E0;
  const std::string mark = (folder_ / "started").string();
  const std::string red = RedIconFile(), blue = IconFile("blue", kBlue);
  const std::string target = RecordingProgram(mark);
  std::vector<Entry> entries;
  for (int i = 0; i < kCount; ++i) {
    entries.push_back({"Entry " + std::to_string(i + 1), i == kCount - 1 ? blue : red, ""});
  }
  constexpr int kCell9OfPageBeforeLast = (kCount - 1) / 9 * 9 - 1;  // entry 9,999
  entries[kCell9OfPageBeforeLast] = {"Target", target, "entry 9999"};
  WriteList(entries);
  std::uint32_t lastCell0 = 0, lastCell1 = 0, lastSelected = 0;
  bool nameOnLast = true;
  const BOOL result = Run({[&] { Key(VK_F1); },
                           [&] {
                             lastCell0 = CellCentre(0);
                             lastCell1 = CellCentre(1);
                             lastSelected = CellCentre(tapcel_es::kCentreCell);
                             nameOnLast = NameBarHasText();
                             Key(VK_F1);
                           },
                           [&] {
                             Key(VK_KANA);
                             Key('O');
                           }});
  EXPECT_EQ(lastCell0, kBlue) << "the last page shows entry 10,000's own icon";
  EXPECT_EQ(lastCell1, kButtonFace);
  EXPECT_EQ(lastSelected, kYellow);
  EXPECT_FALSE(nameOnLast) << "the centre cell of the last page is empty";
  EXPECT_FALSE(result);
  EXPECT_EQ(Recorded(mark), "entry 9999");
}

// The same dialog on a screen that shows each device pixel as 2 x 2 pixels: the window and its
// cells twice as large each way, text and icons drawn at the screen's resolution, and clicks
// divided back to the device pixels the dialog works in. Positions here are the screen's pixels.
class ScaledLauncherWindow : public LauncherWindow {
 protected:
  static constexpr int kScale = 2;

  void SetUp() override {
    LauncherWindow::SetUp();
    tapcel::headless::Install(kScreenWidth * kScale, kScreenHeight * kScale, kScale);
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

  // count entries, each with the striped icon.
  std::vector<Entry> Striped(int count) {
    return std::vector<Entry>(static_cast<std::size_t>(count),
                              Entry{"Stripes", StripedIconEntry(), ""});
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
};

TEST_F(ScaledLauncherWindow, TheWindowAndItsCellsAreTwiceAsLargeAndTheTextAsSharpAsTheScreen) {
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
  EXPECT_EQ(window.x, (kScreenWidth - kWindowWidth) / 2 * kScale) << "centred in device pixels";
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

TEST_F(ScaledLauncherWindow, AnIconIsDrawnAtTheScreensResolution) {
  WriteList(Striped(1));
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

TEST_F(ScaledLauncherWindow, AClickOnASoftKeyLandsOnTheDeviceKeyUnderIt) {
  // Ten entries: the right soft key shows page 2, where cell 1 holds entry 10's icon.
  WriteList(Striped(10));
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
