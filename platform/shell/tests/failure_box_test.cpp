// A failed open tells the user in a message box captioned with the file's name, unless the
// caller asked for silence; checked on the headless backend.
#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"
#include "platform/shell/shell.h"
#include "platform/user/user.h"

namespace {

namespace headless = tapcel::headless;

// Dismisses the first message box that waits for input and remembers its caption.
class BoxWatcher {
 public:
  BoxWatcher() {
    headless::SetIdleCallback([this] {
      for (const auto surface : headless::SurfacesBottomToTop()) {
        if (headless::SurfaceVisible(surface)) {
          captions_.push_back(headless::SurfaceTitle(surface));
          headless::InjectFocusIn(surface);
          headless::InjectKey(VK_RETURN, true);
          headless::InjectKey(VK_RETURN, false);
          return true;
        }
      }
      return false;
    });
  }
  const std::vector<std::u16string>& captions() const { return captions_; }

 private:
  std::vector<std::u16string> captions_;
};

BOOL OpenMissing(ULONG mask) {
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = mask;
  info.lpVerb = u"open";
  info.lpFile = u"/nonexistent/tapcel/ツール.exe";
  info.lpParameters = u"";
  info.nShow = SW_SHOW;
  return ShellExecuteEx(&info);
}

TEST(FailureBox, AFailedOpenShowsTheFileNameAndReturnsFalseAfterTheBoxCloses) {
  headless::Install(480, 640);
  BoxWatcher watcher;
  EXPECT_FALSE(OpenMissing(SEE_MASK_NOCLOSEPROCESS));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  ASSERT_EQ(watcher.captions().size(), 1u) << "one message box";
  EXPECT_EQ(watcher.captions()[0], u"ツール.exe");
  for (const auto surface : headless::SurfacesBottomToTop()) {
    EXPECT_FALSE(headless::SurfaceVisible(surface)) << "the box is gone afterwards";
  }
}

// A program that ends its window before it starts another (the launcher) has a quit pending; the
// box still waits for the user, and the quit comes after it.
TEST(FailureBox, APendingQuitWaitsUntilTheBoxIsDismissed) {
  headless::Install(480, 640);
  BoxWatcher watcher;
  PostQuitMessage(3);
  EXPECT_FALSE(OpenMissing(SEE_MASK_NOCLOSEPROCESS));
  ASSERT_EQ(watcher.captions().size(), 1u) << "the box was shown and waited for a key";
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u) << "the quit is still there for the caller's loop";
}

TEST(FailureBox, NoUiKeepsTheShellSilent) {
  headless::Install(480, 640);
  BoxWatcher watcher;
  EXPECT_FALSE(OpenMissing(SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI));
  EXPECT_TRUE(watcher.captions().empty());
  EXPECT_TRUE(headless::SurfacesBottomToTop().empty());
}

}  // namespace
