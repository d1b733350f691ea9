#include "launcher/tapcel_es_dlg.h"

#include "launcher/layout.h"
#include "launcher/tapcel_es_app.h"

namespace layout = tapcel_es::layout;

BEGIN_MESSAGE_MAP(CTapcel_esDlg, CDialog)
ON_WM_SIZE()
ON_WM_PAINT()
ON_COMMAND(IDM_PREV_PAGE, &CTapcel_esDlg::OnPrevPage)
ON_COMMAND(IDM_NEXT_PAGE, &CTapcel_esDlg::OnNextPage)
ON_WM_ACTIVATE()
ON_WM_KEYUP()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CTapcel_esDlg::CTapcel_esDlg(CWnd* pParent)
    : CDialog(CTapcel_esDlg::IDD, pParent),
      m_nPage(0),
      m_nSel(tapcel_es::kCentreCell),
      m_bPrefix(false) {
  m_hIcon = theApp.LoadIcon(IDR_MAINFRAME);
}

CTapcel_esDlg::~CTapcel_esDlg() = default;

BOOL CTapcel_esDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);

  SHMENUBARINFO mbi = {};
  mbi.cbSize = sizeof(mbi);
  mbi.hwndParent = m_hWnd;
  mbi.dwFlags = SHCMBF_HMENU;
  mbi.nToolBarId = IDR_MENU_PAGES;
  mbi.hInstRes = AfxGetResourceHandle();
  SHCreateMenuBar(&mbi);

  LoadProgramList();

  MoveWindow(layout::CentredLeft(GetSystemMetrics(SM_CXSCREEN)),
             layout::CentredTop(GetSystemMetrics(SM_CYSCREEN)), layout::kWindowWidth,
             layout::kWindowHeight, TRUE);

  SipShowIM(SIPF_OFF);

  m_bHiRes = GetSystemMetrics(SM_CXICON) != layout::kLowResolutionIconWidth;
  return TRUE;
}

BOOL CTapcel_esDlg::LoadProgramList() {
  // The device reads every entry here. We read only the first page's, all that the first frame
  // shows and all that keys on the first page look at, and keep the file open; the rest is
  // read from it, the file as it was opened, at the first page turn, the first rule to count
  // the entries. A list of 10,000 entries then starts as a short one does.
  m_entries = ReadProgramListFirst(tapcel_es::kCellsPerPage, &m_listText);

  m_hImageList = ImageList_Create(layout::kIconSize, layout::kIconSize, ILC_MASK, 0, 0);
  // The device looks up every entry's icon here; we look up the shown page's, and each other
  // page's when it is first shown. The image indexes follow the order in which the pages are
  // first shown.
  LoadPageIcons(m_nPage);
  return TRUE;
}

void CTapcel_esDlg::MakeWholeList() {
  if (!m_listText.stopped) {
    return;
  }
  std::vector<ProgramEntry> rest =
      ReadProgramListRest(m_listText, static_cast<int>(m_entries.size()));
  m_listText = ReadStop{};
  m_entries.insert(m_entries.end(), rest.begin(), rest.end());
}

void CTapcel_esDlg::LoadPageIcons(int nPage) {
  const tapcel_es::EntryRange range = m_pageIcons.Take(nPage, static_cast<int>(m_entries.size()));
  for (int nIndex = range.first; nIndex < range.end; ++nIndex) {
    ProgramEntry& entry = m_entries[nIndex];
    if (entry.path[0] == u'\0') {
      continue;
    }
    SHFILEINFO sfi = {};
    SHGetFileInfo(entry.path, 0, &sfi, sizeof(sfi), SHGFI_ICON);
    if (sfi.hIcon != nullptr) {
      entry.iconIndex = ImageList_ReplaceIcon(m_hImageList, -1, sfi.hIcon);
      DestroyIcon(sfi.hIcon);
    }
  }
}

void CTapcel_esDlg::ReleaseImageList() {
  if (m_hImageList != nullptr) {
    ImageList_Remove(m_hImageList, -1);
    ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
  }
}

void CTapcel_esDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CDialog::OnActivate(nState, pWndOther, bMinimized);
  if (nState != WA_INACTIVE) {
    return;
  }
  ReleaseImageList();
  DestroyWindow();
}

// The key 0 and the framework's OK and Cancel end the window without a deactivation first;
// the image list goes with the window on those ways too.
void CTapcel_esDlg::OnDestroy() {
  ReleaseImageList();
  CDialog::OnDestroy();
}

// Template 102 has no controls, so the resolution-aware relayout moves nothing; it runs all the
// same, so that a control added to the template keeps its pixel place.
void CTapcel_esDlg::OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/) {
  DRA::RelayoutDialog(AfxGetInstanceHandle(), m_hWnd, MAKEINTRESOURCE(IDD_TAPCEL_ES_DIALOG));
}

BOOL CTapcel_esDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    LaunchSelected();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void CTapcel_esDlg::CarryOut(const tapcel_es::Step& step) {
  m_nPage = step.selection.page;
  m_nSel = step.selection.cell;
  m_bPrefix = step.selection.prefix;
  LoadPageIcons(m_nPage);  // nothing to do unless the page is shown for the first time
  switch (step.output) {
    case tapcel_es::Output::Redraw:
      InvalidateRect(nullptr, TRUE);
      break;
    case tapcel_es::Output::Launch:
      LaunchSelected();
      break;
    case tapcel_es::Output::Close:
      DestroyWindow();
      break;
    case tapcel_es::Output::None:
      break;
  }
}

void CTapcel_esDlg::OnKeyUp(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
  const int nCount = static_cast<int>(m_entries.size());
  CarryOut(tapcel_es::ApplyKeyRelease({m_nPage, m_nSel, m_bPrefix}, nChar, nCount));
  Default();
}

void CTapcel_esDlg::OnPrevPage() {
  MakeWholeList();
  const int nCount = static_cast<int>(m_entries.size());
  CarryOut(tapcel_es::ApplyPreviousPage({m_nPage, m_nSel, m_bPrefix}, nCount));
}

void CTapcel_esDlg::OnNextPage() {
  MakeWholeList();
  const int nCount = static_cast<int>(m_entries.size());
  CarryOut(tapcel_es::ApplyNextPage({m_nPage, m_nSel, m_bPrefix}, nCount));
}

void CTapcel_esDlg::LaunchSelected() {
  const int nIndex = m_nPage * tapcel_es::kCellsPerPage + m_nSel;
  if (nIndex >= static_cast<int>(m_entries.size())) {
    return;
  }
  // Hiding the window deactivates it, which destroys it (OnActivate); the entry itself lives
  // in the dialog object, which stays until DoModal returns.
  const ProgramEntry& entry = m_entries[nIndex];
  ShowWindow(SW_HIDE);

  // An entry whose path or parameters did not fit their field is not started but refused with
  // the shell's message, as a failed start is: the cut path may name another program, and cut
  // parameters other arguments. The window stays hidden and ends once the box is gone.
  if (entry.pathCut || entry.paramCut) {
    tapcel::shell::ShowOpenFailure(nullptr, entry.path,
                                   entry.pathCut ? ERROR_FILENAME_EXCED_RANGE : ERROR_BAD_LENGTH);
    return;
  }

  SHELLEXECUTEINFO sei = {};
  sei.cbSize = sizeof(sei);
  sei.fMask = SEE_MASK_NOCLOSEPROCESS;
  sei.hwnd = nullptr;
  sei.lpVerb = u"open";
  sei.lpFile = entry.path;
  sei.lpParameters = entry.param;
  sei.lpDirectory = nullptr;
  sei.nShow = SW_SHOW;
  ShellExecuteEx(&sei);
  if (sei.hProcess != nullptr) {
    CloseHandle(sei.hProcess);
  }
}
