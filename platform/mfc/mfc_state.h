// The framework's process-wide state, kept in the layer's one place: the application object,
// the window objects attached to window handles, and the message being handled now.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/base/layer_state.h"
#include "platform/user/user.h"

class CWinApp;
class CWnd;

namespace tapcel::mfc {

struct MfcState : ServiceState {
  ~MfcState() override;

  CWinApp* app = nullptr;                     // set by the application object's constructor
  std::unordered_map<HWND, CWnd*> permanent;  // objects that own or subclass their window
  // Stand-ins made by CWnd::FromHandle for windows without an object; dropped between messages
  // of a message loop, so a handler may use one but never keep it.
  std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
  CWnd* creating = nullptr;       // the object whose window is being created, attached at its first
                                  // message
  MSG current{};                  // the message that CWnd::Default hands on
  std::u16string executablePath;  // set by the start-up; empty: the running executable's
  std::u16string instanceClass;   // the main window's class, kept alive for the class table
};

MfcState& State();

void DropTemporaryWindowsOf(MfcState& state);
// Drops the stand-ins of FromHandle; run by the message loops after each message.
void DropTemporaryWindows();

}  // namespace tapcel::mfc
