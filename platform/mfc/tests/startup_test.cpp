/*
 * Exercises RunApplication's single-instance start: depending on the claim on the executable's
 * path and the windows it finds, it either runs InitInstance or raises what is already there and
 * ends. The fixture plays the first instance by claiming a path and, where wanted, creating a
 * window of the class derived from it. Its replacement for the sleep function records each pause
 * and can change the scene between two tries. The initCalls counter then tells the outcomes apart:
 * 1 for a normal start, 0 for one that gave way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/crt/utf.h"
#include "platform/mfc/tests/probe_window.h"

using namespace tapcel::mfc::testing;

namespace {

const std::u16string kPath = u"/opt/tapcel/Tapcel_es";
const std::u16string kCopyPath = u"/home/user/copy/Tapcel_es";

// Returning FALSE ends the start right after InitInstance, so no test enters a message loop.
class CCountingApp : public CWinApp {
 public:
  int initCalls = 0;
  BOOL InitInstance() override {
    ++initCalls;
    return FALSE;
  }
};

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override { tapcel::headless::Install(); }

  // The first instance of path: its claim, and its main window of the instance class.
  HWND StartFirstInstance(const std::u16string& path) {
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
    // function returns a handle.
    EXPECT_TRUE(tapcel::backend::CurrentBackend().ClaimInstance(tapcel::crt::Utf8FromUtf16(path)));
    return CreateInstanceWindow(path);
  }
  HWND CreateInstanceWindow(const std::u16string& path) {
    std::u16string className = tapcel::mfc::InstanceWindowClassName(path);
    classNames.push_back(className);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = classNames.back().c_str();
    ::RegisterClassW(&windowClass);
    HWND hwnd = CreatePlainWindow(classNames.back().c_str(), WS_POPUP | WS_VISIBLE);
    return hwnd;
  }

  // The start-up with a recording clock instead of real pauses.
  int Start(CWinApp& app, const std::u16string& path, std::function<void()> onPause = nullptr) {
    tapcel::mfc::StartupOptions options;
    options.executablePath = path;
    // The pause is recorded before onPause runs, so inside the callback pauses.size() is the
    // number of the current pause, counted from 1.
    options.sleep = [this, onPause](int ms) {
      pauses.push_back(ms);
      if (onPause) {
        onPause();
      }
    };
    return tapcel::mfc::RunApplication(&app, options);
  }

  std::vector<std::u16string> classNames;
  std::vector<int> pauses;
};

TEST(InstanceWindowClass, TheSamePathGivesTheSameClassAndAnotherPathAnother) {
  using tapcel::mfc::InstanceWindowClassName;
  EXPECT_EQ(InstanceWindowClassName(kPath), InstanceWindowClassName(kPath));
  EXPECT_NE(InstanceWindowClassName(kPath), InstanceWindowClassName(kCopyPath));
  EXPECT_NE(InstanceWindowClassName(u"/a/b"), InstanceWindowClassName(u"/a/c"));
  // Even the empty path must give a class name that differs from the root folder's.
  EXPECT_NE(InstanceWindowClassName(u""), InstanceWindowClassName(u"/"));
}

TEST_F(StartupTest, TheFirstStartRunsInitInstanceAndEndsWhenItGivesFalse) {
  CCountingApp app;
  EXPECT_EQ(Start(app, kPath), 0);
  EXPECT_EQ(app.initCalls, 1);
  EXPECT_TRUE(pauses.empty());
}

TEST_F(StartupTest, AStartRightAfterTheFirstInstanceEndedRunsWithoutWaitingOutTheTries) {
  const std::string key = tapcel::crt::Utf8FromUtf16(kPath);
  ASSERT_TRUE(tapcel::backend::CurrentBackend().ClaimInstance(key));  // still held, no window
  CCountingApp app;
  EXPECT_EQ(Start(app, kPath,
                  [&] {
                    // The claim is released during the second pause, so the next try obtains it:
                    // two pauses in all, then InitInstance.
                    if (pauses.size() == 2) {
                      tapcel::headless::ReleaseInstanceClaim(key);  // the first instance has ended
                    }
                  }),
            0);
  EXPECT_EQ(app.initCalls, 1);
  EXPECT_EQ(pauses.size(), 2u);
}

TEST_F(StartupTest, ASecondStartRaisesTheFirstInstanceAndEnds) {
  RegisterPlainClass();
  HWND first = StartFirstInstance(kPath);
  // Another window is brought to the front first, so finding the first instance in front at the
  // end proves that the start raised it.
  HWND other = CreatePlainWindow(kPlainClass, WS_POPUP | WS_VISIBLE);
  ::SetForegroundWindow(other);
  ASSERT_EQ(::GetForegroundWindow(), other);
  CCountingApp app;
  EXPECT_EQ(Start(app, kPath), 0);
  EXPECT_EQ(app.initCalls, 0);
  EXPECT_TRUE(pauses.empty());
  EXPECT_EQ(::GetForegroundWindow(), first);
}

TEST_F(StartupTest, TheSearchWaitsForAWindowThatAppearsLate) {
  ASSERT_TRUE(tapcel::backend::CurrentBackend().ClaimInstance(tapcel::crt::Utf8FromUtf16(kPath)));
  HWND first = nullptr;
  CCountingApp app;
  Start(app, kPath, [&] {
    // The window appears during the third pause and the following search finds it, which leaves
    // exactly three pauses of 250 ms.
    if (pauses.size() == 3) {
      first = CreateInstanceWindow(kPath);
    }
  });
  EXPECT_EQ(pauses, (std::vector<int>{250, 250, 250}));
  EXPECT_EQ(app.initCalls, 0);
  EXPECT_EQ(::GetForegroundWindow(), first);
}

TEST_F(StartupTest, AfterFortyTriesWithoutAWindowTheStartRunsNormally) {
  ASSERT_TRUE(tapcel::backend::CurrentBackend().ClaimInstance(tapcel::crt::Utf8FromUtf16(kPath)));
  CCountingApp app;
  Start(app, kPath);
  // Forty pauses of 250 ms make 10 seconds; after that the start goes ahead although the claim is
  // still held.
  EXPECT_EQ(pauses, std::vector<int>(40, 250));
  EXPECT_EQ(app.initCalls, 1);
}

TEST_F(StartupTest, ARunningInstanceInAnotherProgramIsRaisedThroughTheBackend) {
  ASSERT_TRUE(tapcel::backend::CurrentBackend().ClaimInstance(tapcel::crt::Utf8FromUtf16(kPath)));
  // This window is known to the backend only and has no HWND here, so the test asks WasRaised
  // instead of comparing the foreground window.
  auto foreign = tapcel::headless::AddForeignWindow(tapcel::mfc::InstanceWindowClassName(kPath),
                                                    u"Tapcel[es]");
  CCountingApp app;
  Start(app, kPath);
  EXPECT_EQ(app.initCalls, 0);
  EXPECT_TRUE(tapcel::headless::WasRaised(foreign));
}

TEST_F(StartupTest, AnInstanceWithoutItsMainWindowHasItsMessageBoxRaisedAtOnce) {
  const std::string key = tapcel::crt::Utf8FromUtf16(kPath);
  ASSERT_TRUE(tapcel::backend::CurrentBackend().ClaimInstance(key));
  auto box = tapcel::headless::AddForeignWindow(u"Dialog", u"ツール", key);
  // Both boxes have the same class and title; only the program given as the last argument
  // separates them, so a match on class or title alone would raise the wrong one.
  auto stranger = tapcel::headless::AddForeignWindow(u"Dialog", u"ツール", "/other/program");
  CCountingApp app;
  EXPECT_EQ(Start(app, kPath), 0);
  EXPECT_EQ(app.initCalls, 0);
  EXPECT_TRUE(pauses.empty());
  EXPECT_TRUE(tapcel::headless::WasRaised(box));
  EXPECT_FALSE(tapcel::headless::WasRaised(stranger));
}

TEST_F(StartupTest, ACopyInAnotherFolderIsAnInstanceOfItsOwn) {
  RegisterPlainClass();
  HWND first = StartFirstInstance(kPath);
  CCountingApp app;
  Start(app, kCopyPath);
  // The claim on kPath does not block kCopyPath, since claim and window class both depend on the
  // full path.
  EXPECT_EQ(app.initCalls, 1);
  EXPECT_TRUE(pauses.empty());
  EXPECT_TRUE(::IsWindow(first));
}

TEST_F(StartupTest, WithoutAnApplicationObjectThereIsNothingToRun) {
  // The result -1 differs from the 0 expected both after a normal run and after giving way to
  // another instance.
  EXPECT_EQ(tapcel::mfc::RunApplication(nullptr, {}), -1);
}

}  // namespace
