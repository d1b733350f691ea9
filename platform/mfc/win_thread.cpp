/*
 * Run takes messages until the quit message, offers each one to PreTranslateMessage before the
 * usual translation and dispatch, and returns what ExitInstance makes of the quit code.
 */
#include "platform/mfc/win_thread.h"

#include "platform/mfc/mfc_state.h"
#include "platform/mfc/wnd.h"

BOOL CWinThread::InitInstance() {
  return TRUE;
}

int CWinThread::Run() {
  MSG msg{};
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; comparing with 0 ends the loop on both.
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    tapcel::mfc::DropTemporaryWindows();
  }
  m_nQuitCode = static_cast<int>(msg.wParam);
  return ExitInstance();
}

int CWinThread::ExitInstance() {
  return m_nQuitCode;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  return pMsg != nullptr && tapcel::mfc::PreTranslateThroughParents(pMsg);
}
