// CWinThread: the user-interface thread of the application, with its main window and its
// message loop. The layer is single-threaded, so there is exactly one, the application itself.
#pragma once

#include "platform/mfc/cmd_target.h"
#include "platform/user/user.h"

class CWnd;

class CWinThread : public CCmdTarget {
 public:
  // When this window is destroyed the framework posts the quit message, which ends the message
  // loop that runs it (a modal dialog's or Run's).
  CWnd* m_pMainWnd = nullptr;

  virtual BOOL InitInstance();
  // The message loop, after an InitInstance that gave TRUE; gives ExitInstance's result.
  virtual int Run();
  virtual int ExitInstance();
  // Offers a message to the framework windows from its target up to its top-level window.
  virtual BOOL PreTranslateMessage(MSG* pMsg);

 protected:
  int m_nQuitCode = 0;  // wParam of the quit message that ended Run
};
