// The launcher's one window: nine entries of the program list in a 3 x 3 grid, a selection
// moved by the keys and the soft keys, and the entry's program started through the shell.
#pragma once

#include <vector>

#include "launcher/mfc.h"
#include "launcher/page_icons.h"
#include "launcher/resource.h"
#include "launcher/selection_rules.h"
#include "programlist/program_list.h"

class CTapcel_esDlg : public CDialog {
 public:
  explicit CTapcel_esDlg(CWnd* pParent = nullptr);
  ~CTapcel_esDlg() override;

  enum { IDD = IDD_TAPCEL_ES_DIALOG };

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;

  BOOL LoadProgramList();
  void LoadPageIcons(int nPage);
  void MakeWholeList();
  void LaunchSelected();
  void ReleaseImageList();

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnPrevPage();
  afx_msg void OnNextPage();
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

  HICON m_hIcon;
  std::vector<ProgramEntry> m_entries;
  HIMAGELIST m_hImageList = nullptr;
  int m_nPage;
  int m_nSel;
  bool m_bHiRes = true;
  bool m_bPrefix;
  tapcel_es::PageIconLoads m_pageIcons;  // the pages whose icons are in m_hImageList
  ReadStop m_listText;  // the whole list's text while m_entries holds its first page only

 private:
  void PaintCell(CDC& dc, int nCell);
  void PaintNumberLabel(CDC& dc, int nCell);
  void PaintNameBar(CDC& dc);
  void CarryOut(const tapcel_es::Step& step);
};
