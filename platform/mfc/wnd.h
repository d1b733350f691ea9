// CWnd: a framework object attached to a window. Messages reach it through the framework's
// window procedure, which hands them to WindowProc; the message map picks the handler, and
// what no handler takes goes on to the procedure the window had before (DefWindowProc).
#pragma once

#include "platform/mfc/cmd_target.h"
#include "platform/user/user.h"

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // The object attached to hwnd, or a stand-in that lives until the message loop's next
  // message; null for a null handle.
  static CWnd* FromHandle(HWND hwnd);
  // The attached object only; null when the window has none.
  static CWnd* FromHandlePermanent(HWND hwnd);

  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Attaches and routes the window's messages through the framework's window procedure.
  BOOL SubclassWindow(HWND hwnd);

  virtual BOOL DestroyWindow();
  virtual BOOL PreTranslateMessage(MSG* pMsg);

  BOOL ShowWindow(int nCmdShow);
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  HICON SetIcon(HICON hIcon, BOOL bBigIcon);
  HICON GetIcon(BOOL bBigIcon) const;
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void UpdateWindow();
  void GetClientRect(LPRECT lpRect) const;
  void GetWindowRect(LPRECT lpRect) const;
  void SetWindowText(LPCTSTR lpszString);
  int GetWindowText(LPTSTR lpszString, int nMaxCount) const;
  CWnd* GetDlgItem(int nID) const;
  CWnd* GetParent() const;
  CWnd* SetFocus();
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL SetForegroundWindow();
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // The framework's window procedure, installed by SubclassWindow.
  static LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  // Hands the message being handled now to the window's previous procedure.
  LRESULT Default();

  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The window is gone and the object detached; the object itself is not deleted here.
  virtual void PostNcDestroy() {}

  // The framework's handlers, for derived classes to call on to; each hands the message on.
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnClose();

  WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before SubclassWindow

 private:
  void FinishNcDestroy();
};

namespace tapcel::mfc {
// Offers the message to PreTranslateMessage of each framework window from its target up to the
// target's top-level window; TRUE when one took it.
BOOL PreTranslateThroughParents(MSG* msg);
}  // namespace tapcel::mfc
