// The framework's start-up: the one-instance rule of a Pocket PC application, then the
// application object's InitInstance and, when it asks for one, the message loop.
#include <chrono>
#include <string>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/crt/utf.h"
#include "platform/mfc/instance_window.h"
#include "platform/mfc/mfc_state.h"
#include "platform/mfc/win_app.h"

namespace tapcel::mfc {
namespace {

// Looks for the running instance's main window, or another window it shows, and brings it to
// the front; false when none appeared within the tries, or when the running instance ended
// meanwhile (its claim is free again: a start right after another one ended must not wait out
// every try).
bool ActivateRunningInstance(const std::u16string& path, const StartupOptions& options) {
  std::u16string className = InstanceWindowClassName(path);
  const std::string key = crt::Utf8FromUtf16(path);
  for (int attempt = 0; attempt < options.searchTries; ++attempt) {
    HWND running = ::FindWindowW(className.c_str(), nullptr);
    if (running != nullptr) {
      // The device's framework sets the lowest bit; the layer's SetForegroundWindow ignores it.
      ::SetForegroundWindow(
          reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(running) | 0x1));
      return true;
    }
    // Beyond the device's framework, which looks for the main window only: an instance whose
    // main window has gone may still show another one, the message box of a start that failed,
    // which waits for the user; it comes to the front at once.
    if (backend::CurrentBackend().RaiseInstanceWindow(key)) {
      return true;
    }
    if (options.sleep) {
      options.sleep(options.searchPauseMs);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(options.searchPauseMs));
    }
    if (backend::CurrentBackend().ClaimInstance(key)) {
      return false;
    }
  }
  return false;
}

}  // namespace

int RunApplication(CWinApp* app, const StartupOptions& options) {
  if (app == nullptr) {
    return -1;  // a program without an application object has nothing to run
  }
  auto& state = State();
  state.executablePath = options.executablePath;
  std::u16string path = CurrentExecutablePath();
  app->m_hInstance = ::GetModuleHandleW(nullptr);
  // The claim makes two simultaneous starts agree on which one is first; the loser looks for
  // the winner's window, which may not exist yet, hence the tries.
  if (!path.empty() && !backend::CurrentBackend().ClaimInstance(crt::Utf8FromUtf16(path))) {
    if (ActivateRunningInstance(path, options)) {
      return 0;
    }
  }
  if (!app->InitInstance()) {
    return app->ExitInstance();
  }
  return app->Run();
}

}  // namespace tapcel::mfc

int AfxWinMain() {
  return tapcel::mfc::RunApplication(AfxGetApp(), {});
}
