// CWinApp: the application object. A program defines exactly one, as a global; its constructor
// makes it the one the framework's start-up finds.
#pragma once

#include <string>

#include "platform/mfc/win_thread.h"

class CWinApp : public CWinThread {
 public:
  // With no name the application is named after its executable, without the folder.
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  LPCTSTR m_pszAppName = nullptr;
  HINSTANCE m_hInstance = nullptr;

  // LoadIconW on the module's resource handle.
  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadIcon(LPCTSTR lpszResourceName) const;

 private:
  std::u16string appName_;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
// The module the resources come from; the program's own module, since there are no others.
HINSTANCE AfxGetResourceHandle();
