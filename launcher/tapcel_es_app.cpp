#include "launcher/tapcel_es_app.h"

#include "launcher/tapcel_es_dlg.h"

BEGIN_MESSAGE_MAP(CTapcel_esApp, CWinApp)
END_MESSAGE_MAP()

CTapcel_esApp::CTapcel_esApp() : CWinApp(nullptr) {}

CTapcel_esApp theApp;

BOOL CTapcel_esApp::InitInstance() {
  SHInitExtraControls();

  CTapcel_esDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();

  // The dialog has ended; end the program instead of starting a message loop.
  return FALSE;
}
