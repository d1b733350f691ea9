// CDC: a device context held by a framework object, with the drawing calls on it; CPaintDC:
// the device context of one WM_PAINT, begun on construction and ended on destruction.
#pragma once

#include "platform/mfc/object.h"
#include "platform/user/user.h"

class CWnd;

class CDC : public CObject {
 public:
  CDC() = default;
  ~CDC() override;  // deletes a device context still attached

  HDC m_hDC = nullptr;

  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }

  BOOL Attach(HDC hDC);
  HDC Detach();
  BOOL DeleteDC();

  HGDIOBJ SelectObject(HGDIOBJ object);
  int SetBkMode(int nBkMode);
  COLORREF SetBkColor(COLORREF color);
  COLORREF SetTextColor(COLORREF color);

  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FillSolidRect(LPCRECT lpRect, COLORREF color);
  void FillRect(LPCRECT lpRect, HBRUSH brush);
  BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags);
  int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight, DWORD dwRop);
};

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd = nullptr;
};
