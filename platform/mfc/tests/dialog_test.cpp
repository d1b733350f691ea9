/*
 * Runs a modal dialog on the headless backend and checks its painting, keys, results and clean-up.
 * DoModal does not return until the dialog is gone, so the test steps run from the idle callback,
 * when the message loop waits for input. A step inspects windows and pixels or injects input,
 * which the loop then handles. The dialog logs its handler calls as text, and the tests compare
 * that log, the result of DoModal and the counts of live objects. The resources must be registered
 * before DoModal, because the template and the menu are found there by id.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/mfc/mfc_state.h"
#include "platform/mfc/tests/probe_window.h"

namespace {

constexpr int kDemoDialog = 300;
constexpr int kDemoMenu = 301;
constexpr UINT kCmdPrevious = 40001;
constexpr UINT kCmdClose = 40002;
constexpr COLORREF kDemoFill = RGB(0, 128, 255);

// The table is built on first use and then stays in place, so the fixture can register the same
// address for each test.
const tapcel::user::ResourceTable& DemoResources() {
  static const tapcel::user::ResourceTable table = [] {
    tapcel::user::ResourceTable t;
    tapcel::user::DialogResource dialog;
    dialog.name = kDemoDialog;
    dialog.dialog.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT;
    dialog.dialog.cx = 100;
    dialog.dialog.cy = 60;
    dialog.dialog.caption = u"デモ";
    dialog.dialog.fontFace = u"MS UI Gothic";
    dialog.dialog.pointSize = 9;
    t.dialogs.push_back(dialog);
    tapcel::user::MenuResource menu;
    menu.name = kDemoMenu;
    menu.items = {{kCmdPrevious, u"前へ", MF_STRING, {}}, {kCmdClose, u"閉じる", MF_STRING, {}}};
    t.menus.push_back(menu);
    return t;
  }();
  return table;
}

// A small dialog in the launcher's shape: its own menu bar, a painted face, Enter taken before
// the dialog manager sees it, and the end on deactivation.
class CDemoDlg : public CDialog {
 public:
  CDemoDlg() : CDialog(kDemoDialog) {}
  std::vector<std::string> calls;

  // TRUE means the message is dealt with and goes no further. Only the key-down of Enter is taken;
  // its key-up and other keys take the usual way through CDialog.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
      calls.push_back("enter");
      return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SHMENUBARINFO mbi{};
    mbi.cbSize = sizeof(mbi);
    mbi.hwndParent = m_hWnd;
    // With this flag nToolBarId names a menu resource, not a toolbar.
    mbi.dwFlags = SHCMBF_HMENU;
    mbi.nToolBarId = kDemoMenu;
    mbi.hInstRes = AfxGetResourceHandle();
    SHCreateMenuBar(&mbi);
    // Replaces the size from the template, which is in dialog units and depends on the font, with
    // fixed pixels. The screen positions in the tests are counted from this corner at (20, 30).
    MoveWindow(20, 30, 200, 150, TRUE);
    return TRUE;
  }
  afx_msg void OnPaint() {
    // Needed even if nothing were drawn: it marks the window as painted, and without that WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    dc.FillSolidRect(0, 0, 200, 150, kDemoFill);
    CDC memDC;
    memDC.Attach(CreateCompatibleDC(dc.m_hDC));
    HBITMAP bitmap = CreateCompatibleBitmap(dc.m_hDC, 20, 20);
    memDC.SelectObject(bitmap);
    memDC.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 0));
    dc.StretchBlt(100, 100, 40, 40, &memDC, 0, 0, 20, 20, SRCCOPY);
    // The context is deleted before the bitmap, which is still selected into it and could not be
    // deleted otherwise.
    memDC.DeleteDC();
    DeleteObject(bitmap);
    calls.push_back("paint");
  }
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    calls.push_back("keyup " + std::to_string(nChar));
    CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
  }
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CDialog::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE) {
      calls.push_back("inactive");
      // The window is destroyed without EndDialog, so no result is set and DoModal gives -1.
      DestroyWindow();
    }
  }
  afx_msg void OnPrevious() { calls.push_back("previous"); }
  afx_msg void OnCloseCommand() { EndDialog(7); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDemoDlg, CDialog)
ON_WM_PAINT()
ON_WM_KEYUP()
ON_WM_ACTIVATE()
ON_COMMAND(kCmdPrevious, &CDemoDlg::OnPrevious)
ON_COMMAND(kCmdClose, &CDemoDlg::OnCloseCommand)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tapcel::headless::Install();
    tapcel::user::RegisterResources(::GetModuleHandleW(nullptr), &DemoResources());
    // The counts are taken before the dialog exists, so a test can ask for the same number
    // afterwards, whatever was alive already.
    windowsBefore = tapcel::user::CountLiveWindows();
    dcsBefore = tapcel::gdi::CountLiveObjects().deviceContexts;
  }
  // The callback refers to local variables of RunWithSteps, so it must not stay installed for the
  // next test.
  void TearDown() override { tapcel::headless::SetIdleCallback(nullptr); }

  // Runs the dialog; each time it waits for input the next step runs (and injects some).
  INT_PTR RunWithSteps(CDemoDlg& dialog, std::vector<std::function<void()>> steps) {
    std::size_t next = 0;
    tapcel::headless::SetIdleCallback([&] {
      if (next == steps.size()) {
        return false;
      }
      // The index moves on before the step runs, so a step that pumps messages itself cannot start
      // the same step again.
      steps[next++]();
      return true;
    });
    (void)dialog;
    INT_PTR result = dialog.DoModal();
    // A dialog that ended too early would skip the remaining steps and the checks inside them
    // without a sign; this makes it a failure.
    EXPECT_EQ(next, steps.size());
    return result;
  }

  int windowsBefore = 0;
  int dcsBefore = 0;
};

TEST_F(DialogTest, OpensPaintsTakesKeysAndEndsOnDeactivation) {
  CDemoDlg dialog;
  RECT windowRect{};
  std::string png = (std::filesystem::temp_directory_path() / "mfc_demo_dialog.png").string();
  // A picture left by an earlier run would satisfy the check for the file at the end.
  std::remove(png.c_str());
  INT_PTR result = RunWithSteps(dialog, {[&] {
                                           ::GetWindowRect(dialog.m_hWnd, &windowRect);
                                           EXPECT_TRUE(tapcel::headless::SaveScreenPng(png));
                                           // The dialog has no key-down handler, so of this pair
                                           // only the key-up is logged, as "keyup 53", the code of
                                           // '5'.
                                           tapcel::headless::InjectKey('5', true);
                                           tapcel::headless::InjectKey('5', false);
                                           tapcel::headless::InjectKey(VK_RETURN, true);
                                         },
                                         [&] { tapcel::headless::InjectFocusToOtherProgram(); }});
  EXPECT_EQ(result, -1);  // gone without EndDialog
  EXPECT_EQ(windowRect.left, 20);
  EXPECT_EQ(windowRect.top, 30);
  EXPECT_EQ(windowRect.right - windowRect.left, 200);
  // One paint and the three last entries make four. A shorter log must stop the test here, before
  // end() - 3 points outside it.
  ASSERT_GE(dialog.calls.size(), 4u);
  EXPECT_EQ(dialog.calls.front(), "paint");
  // Only the tail is compared, because the number of paints before it is not fixed.
  EXPECT_EQ(std::vector<std::string>(dialog.calls.end() - 3, dialog.calls.end()),
            (std::vector<std::string>{"keyup 53", "enter", "inactive"}));
  EXPECT_TRUE(std::filesystem::exists(png));
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(tapcel::user::CountLiveWindows(), windowsBefore);  // the menu bar went with it
  EXPECT_EQ(tapcel::gdi::CountLiveObjects().deviceContexts, dcsBefore);
}

TEST_F(DialogTest, ThePaintedFaceReachesTheScreen) {
  CDemoDlg dialog;
  RunWithSteps(dialog, {[&] {
                 // Lets the waiting WM_PAINT run first, so the pixels below show the painted face.
                 tapcel::user::PumpPendingMessages();
                 EXPECT_EQ(tapcel::headless::ScreenPixel(20 + 5, 30 + 5),
                           tapcel::PixelFromColorref(kDemoFill));
                 // The 20 x 20 yellow square, stretched to 40 x 40 at (100,100).
                 EXPECT_EQ(tapcel::headless::ScreenPixel(20 + 139, 30 + 139), 0xFFFF00u);
                 // The stretched square covers 100 to 139 in both directions, so 139 is still
                 // yellow and 141 has the fill colour again.
                 EXPECT_EQ(tapcel::headless::ScreenPixel(20 + 141, 30 + 141),
                           tapcel::PixelFromColorref(kDemoFill));
                 tapcel::headless::InjectFocusToOtherProgram();
               }});
}

TEST_F(DialogTest, EndDialogFromASoftKeyGivesItsResult) {
  CDemoDlg dialog;
  INT_PTR result = RunWithSteps(dialog, {[] {
                                  // F1 and F2 act as the two soft keys and choose the first and
                                  // second menu items. The key-down of F2 is enough: its command
                                  // calls EndDialog(7).
                                  tapcel::headless::InjectKey(VK_F1, true);
                                  tapcel::headless::InjectKey(VK_F1, false);
                                  tapcel::headless::InjectKey(VK_F2, true);
                                }});
  EXPECT_EQ(result, 7);
  EXPECT_NE(std::find(dialog.calls.begin(), dialog.calls.end(), "previous"), dialog.calls.end());
  EXPECT_EQ(tapcel::user::CountLiveWindows(), windowsBefore);
}

TEST_F(DialogTest, EscapeEndsThroughTheFrameworksCancel) {
  CDemoDlg dialog;
  INT_PTR result = RunWithSteps(dialog, {[] { tapcel::headless::InjectKey(VK_ESCAPE, true); }});
  // Escape goes through EndDialog, so the result is IDCANCEL and not the -1 of a window that was
  // merely destroyed.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(tapcel::user::CountLiveWindows(), windowsBefore);
}

TEST_F(DialogTest, DestroyingTheMainWindowPostsTheQuitMessage) {
  CWinApp app;
  CDemoDlg dialog;
  app.m_pMainWnd = &dialog;
  RunWithSteps(dialog, {[] { tapcel::headless::InjectFocusToOtherProgram(); }});
  // The pointer is cleared when the window goes, so the application does not keep the address of a
  // dialog that is about to go out of scope.
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  MSG msg{};
  EXPECT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(DialogTest, TheMainWindowCarriesTheClassASecondStartLooksFor) {
  const std::u16string path = u"/opt/demo/app";
  CWinApp app;
  // Stands in for RunApplication, which normally sets the path. It must be set before DoModal,
  // because the main window's class name is derived from it.
  tapcel::mfc::State().executablePath = path;
  CDemoDlg dialog;
  app.m_pMainWnd = &dialog;
  HWND found = nullptr;
  RunWithSteps(dialog, {[&] {
                 // The search has to run inside a step, as the window exists only while DoModal
                 // runs.
                 found = ::FindWindowW(tapcel::mfc::InstanceWindowClassName(path).c_str(), nullptr);
                 tapcel::headless::InjectFocusToOtherProgram();
               }});
  EXPECT_NE(found, nullptr);
}

TEST_F(DialogTest, AMissingTemplateGivesMinusOne) {
  // No template has the id 999, so no window is created and no idle step is needed to end the
  // dialog.
  CDialog dialog(999);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

}  // namespace
