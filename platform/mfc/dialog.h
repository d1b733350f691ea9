// CDialog: a dialog window made from a dialog template, run modally by DoModal.
#pragma once

#include "platform/mfc/wnd.h"

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Creates the window from the template, runs its modal loop until EndDialog or until the
  // window is gone, destroys the window if it is still there, and gives the EndDialog result;
  // -1 when the window could not be created or went without EndDialog.
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  virtual void OnOK();
  virtual void OnCancel();

  UINT m_nIDHelp = 0;
  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;

  DECLARE_MESSAGE_MAP()

 private:
  friend INT_PTR AfxDialogProc(HWND, UINT, WPARAM, LPARAM);
  HWND CreateFromTemplate(HWND owner);
  void RunModalLoop();

  bool m_bContinueModal = false;
  INT_PTR m_nModalResult = -1;
};

// The dialog procedure of every framework dialog: it attaches the object at the window's first
// message and runs OnInitDialog; everything else reaches the object through its window
// procedure.
INT_PTR AfxDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
