// What the shell tells the user when it cannot open a file, as the device's shell does.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

namespace tapcel::shell {

struct FailureNotice {
  std::u16string caption;  // the file's name
  std::u16string text;     // the file and the reason
};

// The message for a failed open of file (as the caller wrote it) with an ERROR_ reason.
FailureNotice DescribeFailure(const std::u16string& file, DWORD error);

// Shows the notice in a message box owned by owner (may be null).
void ShowFailureNotice(HWND owner, const FailureNotice& notice);

}  // namespace tapcel::shell
