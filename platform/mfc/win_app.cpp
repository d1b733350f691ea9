/*
 * Keeps the application object in the framework's shared state: the constructor enters it, the
 * destructor removes it, and AfxGetApp reads it back. Icons load through the resource handle,
 * which is the instance handle, which in turn falls back to the executable's module while no
 * object or no m_hInstance is set.
 */
#include "platform/mfc/win_app.h"

#include "platform/crt/module.h"
#include "platform/mfc/mfc_state.h"

namespace {

std::u16string ExecutableBaseName() {
  char16_t path[512] = {};
  DWORD length = ::GetModuleFileNameW(nullptr, path, ARRAYSIZE(path));
  // A path that does not fit returns the full buffer length, 512, and then counts as empty rather
  // than being used cut off.
  std::u16string full(path, length < ARRAYSIZE(path) ? length : 0);
  std::u16string name = full.substr(full.find_last_of(u'/') + 1);
  return name.substr(0, name.find_last_of(u'.'));
}

}  // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : appName_(lpszAppName != nullptr ? lpszAppName : ExecutableBaseName().c_str()) {
  // Points into appName_, so it is valid only as long as this object.
  m_pszAppName = appName_.c_str();
  tapcel::mfc::State().app = this;
}

CWinApp::~CWinApp() {
  // The layer may already be gone at program exit; do not bring it back just to say goodbye.
  if (tapcel::Layer().Has(tapcel::Service::Mfc) && tapcel::mfc::State().app == this) {
    tapcel::mfc::State().app = nullptr;
  }
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
  return ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
  return ::LoadIconW(AfxGetResourceHandle(), lpszResourceName);
}

CWinApp* AfxGetApp() {
  return tapcel::mfc::State().app;
}

HINSTANCE AfxGetInstanceHandle() {
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->m_hInstance != nullptr ? app->m_hInstance
                                                       : ::GetModuleHandleW(nullptr);
}

HINSTANCE AfxGetResourceHandle() {
  return AfxGetInstanceHandle();
}
