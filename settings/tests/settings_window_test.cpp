// The real settings editor, run from its entry function on the headless backend.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/backend/headless/headless.h"
#include "platform/base/layer_state.h"
#include "platform/crt/utf.h"
#include "programlist/program_list.h"
#include "settings/entry_store.h"
#include "settings/resource.h"
#include "settings/tapcel_setting.h"

namespace {

namespace fs = std::filesystem;
using tapcel::headless::ScreenPixel;

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 640;

class SettingsWindow : public testing::Test {
 protected:
  void SetUp() override {
    listPath_ = tapcel::crt::Utf8FromUtf16(ProgramListPath());
    fs::remove(listPath_);
    tapcel::headless::Install(kScreenWidth, kScreenHeight);
  }
  void TearDown() override {
    fs::remove(listPath_);
    tapcel::headless::SetIdleCallback(nullptr);
    tapcel::Layer().Reset();
  }

  void WriteList(const std::string& text) { std::ofstream(listPath_, std::ios::binary) << text; }
  std::string ReadList() const {
    std::ifstream in(listPath_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs the editor from its entry function; each step runs when it waits for input, and the
  // last one must end it. Gives the exit code.
  int Run(std::vector<std::function<void()>> steps) {
    std::size_t next = 0;
    tapcel::headless::SetIdleCallback([&]() {
      if (next == steps.size()) {
        return false;
      }
      steps[next++]();
      return true;
    });
    const int code = WinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_EQ(next, steps.size()) << "the editor ended before all steps ran";
    return code;
  }

  static HWND MainWindow() { return FindWindowW(u"TAPCELSETTING", u"TapcelSetting"); }

  std::string listPath_;
};

TEST_F(SettingsWindow, Screenshot) {
  WriteList(
      "[prog]\nname=メモ帳\npath=/usr/bin/mousepad\nparam=\n[prog]\nname=Terminal\npath=/usr/bin/"
      "xterm\nparam=\n");
  Run({[] {
         tapcel::headless::SaveScreenPng("/tmp/settings-main.png");
         SendMessageW(MainWindow(), WM_COMMAND, IDC_ADD, 0);
       },
       [] {
         tapcel::headless::SaveScreenPng("/tmp/settings-dialog.png");
         tapcel::headless::InjectKey(VK_ESCAPE, true);
         tapcel::headless::InjectKey(VK_ESCAPE, false);
       },
       [] { SendMessageW(MainWindow(), WM_COMMAND, IDM_CANCEL, 0); }});
}

}  // namespace
