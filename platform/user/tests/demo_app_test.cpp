// A small dialog application in the launcher's shape: a modal dialog that paints a row of
// cells, moves its selection on key releases, and ends when it loses activation.
#include <gtest/gtest.h>

#include "platform/user/tests/recorder.h"

using namespace usertest;
namespace headless = tapcel::headless;

namespace {

// Runs a whole modal dialog from opening to end and checks its colours, key counts, result and
// leftover objects. DemoProc handles the messages and keeps its state in TheDemo, which each test
// resets before opening the dialog. The dialog call blocks, so an idle callback plays the user,
// taking one step per call. A right key release moves the selection and invalidates the window,
// and the next paint shows it.
constexpr COLORREF kYellow = RGB(255, 255, 0);

struct Demo {
  int selected = 0;
  int paints = 0;
  int keyUps = 0;
};

Demo& TheDemo() {
  static Demo demo;
  return demo;
}

void PaintCells(HWND dialog) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(dialog, &ps);
  for (int i = 0; i < 3; ++i) {
    // Cells are 80 wide and 90 apart: cell 1 spans x 100 to 180.
    RECT cell{10 + i * 90, 10, 90 + i * 90, 90};
    HBRUSH brush = CreateSolidBrush(i == TheDemo().selected ? kYellow : GetSysColor(COLOR_BTNFACE));
    FillRect(hdc, &cell, brush);
    DrawEdge(hdc, &cell, EDGE_SUNKEN, BF_RECT);
    // Each pass frees its own brush; the first test expects no live brushes at the end.
    DeleteObject(brush);
  }
  EndPaint(dialog, &ps);
  TheDemo().paints++;
}

INT_PTR CALLBACK DemoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // On a 480 by 640 screen this gives (100, 132), as 265 / 2 rounds down. CellPixel has that
      // corner built in, so the two must change together.
      MoveWindow(dialog, (GetSystemMetrics(SM_CXSCREEN) - 280) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - 375) / 2, 280, 375, TRUE);
      return TRUE;
    case WM_PAINT:
      PaintCells(dialog);
      return TRUE;
    case WM_KEYUP:
      TheDemo().keyUps++;
      if (wParam == VK_RIGHT) {
        // Wraps from the last cell to the first: 2 becomes 0.
        TheDemo().selected = (TheDemo().selected + 1) % 3;
        InvalidateRect(dialog, nullptr, TRUE);
      }
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        // Destroying the window instead of calling EndDialog makes the dialog call return 0.
        DestroyWindow(dialog);
        return TRUE;
      }
      return FALSE;
    case WM_COMMAND:
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

tapcel::user::DialogTemplate DemoTemplate() {
  tapcel::user::DialogTemplate t{};
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  t.exStyle = WS_EX_APPWINDOW | WS_EX_CAPTIONOKBTN;
  t.cx = 156;
  t.cy = 129;
  t.caption = u"Tapcel[es]";
  t.fontFace = u"MS UI Gothic";
  t.pointSize = 9;
  return t;
}

// Adds the centre of a cell, 50 in from the dialog's corner both ways, to the dialog's place on
// screen. Cell 1 is read at (240, 182).
std::uint32_t CellPixel(int cell) {
  return headless::ScreenPixel(100 + 50 + cell * 90, 132 + 50);
}

TEST(DemoApp, OpensPaintsTakesKeysAndEndsOnDeactivation) {
  Fresh();
  TheDemo() = Demo{};
  std::vector<std::uint32_t> selectedCellBefore;
  std::vector<std::uint32_t> selectedCellAfter;
  int step = 0;
  headless::SetIdleCallback([&] {
    // The first call sees the dialog as first painted, before the key. The second sees the repaint
    // the key caused, then takes the focus away, which ends the dialog.
    switch (step++) {
      case 0:
        selectedCellBefore = {CellPixel(0), CellPixel(1)};
        headless::InjectKey(VK_RIGHT, true);
        headless::InjectKey(VK_RIGHT, false);
        return true;
      case 1:
        selectedCellAfter = {CellPixel(0), CellPixel(1)};
        headless::SaveSurfacePng(headless::FocusedSurface(),
                                 std::string(TAPCEL_TEST_OUTPUT_DIR) + "/demo_dialog.png");
        headless::InjectFocusToOtherProgram();
        return true;
      default:
        return false;
    }
  });
  auto t = DemoTemplate();
  INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &t, nullptr, DemoProc, 0);
  EXPECT_EQ(result, 0);  // destroyed, not ended
  // Screen pixels hold red in the high byte, while a COLORREF holds it in the low one, so kYellow
  // can't be compared directly.
  const std::uint32_t yellow = 0xFFFF00;
  EXPECT_EQ(selectedCellBefore, (std::vector<std::uint32_t>{yellow, 0xC0C0C0}));
  EXPECT_EQ(selectedCellAfter[0], 0xC0C0C0u);
  EXPECT_EQ(selectedCellAfter[1], yellow);
  EXPECT_EQ(TheDemo().keyUps, 1);
  // One paint for the opening and one after the key; more are allowed.
  EXPECT_GE(TheDemo().paints, 2);
  EXPECT_EQ(tapcel::user::CountLiveWindows(), 0);
  auto live = tapcel::gdi::CountLiveObjects();
  EXPECT_EQ(live.deviceContexts, 0);
  EXPECT_EQ(live.brushes, 0);
}

// The close request reaches DemoProc as WM_COMMAND with IDOK, which it passes to EndDialog, so the
// dialog call returns IDOK. The template's WS_EX_CAPTIONOKBTN style is what marks such a window.
TEST(DemoApp, TheCloseButtonOfACaptionOkWindowSendsIdOk) {
  Fresh();
  TheDemo() = Demo{};
  int step = 0;
  headless::SetIdleCallback([&] {
    if (step++ > 0) {
      return false;
    }
    headless::InjectCloseRequest(headless::FocusedSurface());
    return true;
  });
  auto t = DemoTemplate();
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &t, nullptr, DemoProc, 0), IDOK);
}

}  // namespace
