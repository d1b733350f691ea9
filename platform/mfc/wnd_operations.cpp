// CWnd's thin wrappers over the window functions, on the attached window.
#include "platform/mfc/wnd.h"

// The result tells whether the window was visible before, not whether the call succeeded.
BOOL CWnd::ShowWindow(int nCmdShow) {
  return ::ShowWindow(m_hWnd, nCmdShow);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

// Turns edges into a size: {10, 20, 50, 34} moves to 10,20 with width 40 and height 14. A null
// rectangle moves nothing.
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  if (lpRect != nullptr) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
  }
}

// Gives back the icon previously set for that size, or null if there was none.
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  return reinterpret_cast<HICON>(::SendMessageW(
      m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
  return reinterpret_cast<HICON>(
      ::SendMessageW(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

// The null rectangle stands for the whole client area.
void CWnd::Invalidate(BOOL bErase) {
  ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
  ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::UpdateWindow() {
  ::UpdateWindow(m_hWnd);
}

// A failed call leaves an empty rectangle, so the caller does not go on with uninitialized values.
void CWnd::GetClientRect(LPRECT lpRect) const {
  if (lpRect != nullptr && !::GetClientRect(m_hWnd, lpRect)) {
    *lpRect = RECT{0, 0, 0, 0};
  }
}

// The result is in screen coordinates, unlike GetClientRect's, which starts at 0,0.
void CWnd::GetWindowRect(LPRECT lpRect) const {
  if (lpRect != nullptr && !::GetWindowRect(m_hWnd, lpRect)) {
    *lpRect = RECT{0, 0, 0, 0};
  }
}

void CWnd::SetWindowText(LPCTSTR lpszString) {
  ::SetWindowTextW(m_hWnd, lpszString);
}

// nMaxCount includes the terminating null: 5 leaves room for 4 characters.
int CWnd::GetWindowText(LPTSTR lpszString, int nMaxCount) const {
  return ::GetWindowTextW(m_hWnd, lpszString, nMaxCount);
}

CWnd* CWnd::GetDlgItem(int nID) const {
  return FromHandle(::GetDlgItem(m_hWnd, nID));
}

CWnd* CWnd::GetParent() const {
  return FromHandle(::GetParent(m_hWnd));
}

// Returns the window that had the focus before, not this one.
CWnd* CWnd::SetFocus() {
  return FromHandle(::SetFocus(m_hWnd));
}

BOOL CWnd::IsWindowVisible() const {
  return ::IsWindowVisible(m_hWnd);
}

// Nonzero means that the window was disabled before the call.
BOOL CWnd::EnableWindow(BOOL bEnable) {
  return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::SetForegroundWindow() {
  return ::SetForegroundWindow(m_hWnd);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

// Only queues the message, so the result says nothing about its handling; SendMessage waits for
// the answer.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}
