// The message box of a failed open, through the window manager's MessageBoxW.
#include "platform/shell/failure_notice.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"

namespace tapcel::shell {

// A caller often starts a program on its way out (the launcher hides and ends its window
// first), so a quit may already be pending; the box would end at once and the user would never
// learn why nothing started. The quit waits until the box is dismissed.
void ShowFailureNotice(HWND owner, const FailureNotice& notice) {
  MSG quit{};
  const bool quitPending = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
  MessageBoxW(owner, notice.text.c_str(), notice.caption.c_str(), MB_OK | MB_ICONERROR);
  if (quitPending) {
    PostQuitMessage(static_cast<int>(quit.wParam));
  }
}

}  // namespace tapcel::shell
