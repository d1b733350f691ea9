/*
 * Checks DRA::RelayoutDialog against two in-memory templates that share style, size and font, one
 * with an OK button and one without controls. Each test creates its dialog from the first
 * template, displaces the button and then asks for a relayout, so the button's rectangle shows
 * whether the call touched it. The fixture installs the headless layer before registering the
 * templates, and the tests find them through the module handle it stored.
 */
#include <gtest/gtest.h>

#include "platform/mfc/tests/probe_window.h"

namespace {

constexpr int kWithControl = 310;
constexpr int kWithoutControls = 311;

// The static keeps the table at one address for the whole run; SetUp passes that address on for
// each test.
const tapcel::user::ResourceTable& RelayoutResources() {
  static const tapcel::user::ResourceTable table = [] {
    tapcel::user::ResourceTable t;
    tapcel::user::DialogResource with;
    with.name = kWithControl;
    with.dialog.style = WS_POPUP | DS_SETFONT;
    with.dialog.cx = 120;
    with.dialog.cy = 80;
    with.dialog.fontFace = u"MS UI Gothic";
    with.dialog.pointSize = 9;
    // Position and size are in dialog units: left 10, top 20, width 40, height 14.
    with.dialog.controls.push_back({u"BUTTON", u"OK", IDOK, WS_VISIBLE, 0, 10, 20, 40, 14});
    t.dialogs.push_back(with);
    tapcel::user::DialogResource without = with;
    without.name = kWithoutControls;
    without.dialog.controls.clear();
    t.dialogs.push_back(without);
    return t;
  }();
  return table;
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) {
  return FALSE;
}

class RelayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tapcel::headless::Install();
    module = ::GetModuleHandleW(nullptr);
    tapcel::user::RegisterResources(module, &RelayoutResources());
  }
  HINSTANCE module = nullptr;
};

TEST_F(RelayoutTest, AMovedControlGoesBackToItsTemplateRectangle) {
  HWND dialog =
      ::CreateDialogParamW(module, MAKEINTRESOURCEW(kWithControl), nullptr, &PlainDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND button = ::GetDlgItem(dialog, IDOK);
  ASSERT_NE(button, nullptr);
  // The template's corner 10,20 plus its size 40x14 gives the edges 50 and 34. MapDialogRect
  // converts them with the dialog's own font, so the test needs no fixed pixel values.
  RECT expected{10, 20, 50, 34};
  ::MapDialogRect(dialog, &expected);
  ::MoveWindow(button, 0, 0, 5, 5, TRUE);
  EXPECT_TRUE(DRA::RelayoutDialog(module, dialog, MAKEINTRESOURCEW(kWithControl)));
  RECT placed{};
  ::GetWindowRect(button, &placed);
  // GetWindowRect gives screen coordinates, while a template places controls relative to the
  // dialog's client area.
  POINT topLeft{placed.left, placed.top};
  ::ScreenToClient(dialog, &topLeft);
  EXPECT_EQ(topLeft.x, expected.left);
  EXPECT_EQ(topLeft.y, expected.top);
  EXPECT_EQ(placed.right - placed.left, expected.right - expected.left);
  EXPECT_EQ(placed.bottom - placed.top, expected.bottom - expected.top);
}

TEST_F(RelayoutTest, ATemplateWithoutControlsMovesNothingAndAMissingOneFails) {
  HWND dialog =
      ::CreateDialogParamW(module, MAKEINTRESOURCEW(kWithControl), nullptr, &PlainDialogProc, 0);
  HWND button = ::GetDlgItem(dialog, IDOK);
  ::MoveWindow(button, 1, 2, 5, 5, TRUE);
  EXPECT_TRUE(DRA::RelayoutDialog(module, dialog, MAKEINTRESOURCEW(kWithoutControls)));
  RECT placed{};
  ::GetWindowRect(button, &placed);
  EXPECT_EQ(placed.right - placed.left, 5);
  // No template in the table has the name 999.
  EXPECT_FALSE(DRA::RelayoutDialog(module, dialog, MAKEINTRESOURCEW(999)));
  EXPECT_FALSE(DRA::RelayoutDialog(module, nullptr, MAKEINTRESOURCEW(kWithControl)));
}

}  // namespace
