// One running instance per executable path: the key a start claims, and the window class by
// which a second start of the same executable finds the first one's main window.
#pragma once

#include <functional>
#include <string>

#include "platform/user/user.h"

class CWinApp;

namespace tapcel::mfc {

// A window class name derived from the executable's full path: the same path gives the same
// name, a copy in another folder another one.
std::u16string InstanceWindowClassName(const std::u16string& executablePath);

// Registers the instance class of the running executable (a dialog class: DefDlgProcW with the
// dialog's window bytes) and names it in the template, so the dialog is created with it.
void UseInstanceWindowClass(DLGTEMPLATE& dialogTemplate, HINSTANCE instance);

// The running executable's full path, or the one a test set in StartupOptions.
std::u16string CurrentExecutablePath();

struct StartupOptions {
  std::u16string executablePath;      // empty: the running executable
  std::function<void(int ms)> sleep;  // empty: really sleep
  int searchTries = 40;               // looks for the first instance's window this often
  int searchPauseMs = 250;            // and pauses this long after each look
};

// The framework's start-up with the given application object: the one-instance rule, then
// InitInstance, then Run when it gave TRUE. The program's exit code.
int RunApplication(CWinApp* app, const StartupOptions& options);

}  // namespace tapcel::mfc

// The framework's start-up for the application object the program defined.
int AfxWinMain();
