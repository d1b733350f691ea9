// The message box of a failed open, through the window manager's MessageBoxW.
#include "platform/shell/failure_notice.h"
#include "platform/user/dialog.h"

namespace tapcel::shell {

void ShowFailureNotice(HWND owner, const FailureNotice& notice) {
  MessageBoxW(owner, notice.text.c_str(), notice.caption.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace tapcel::shell
