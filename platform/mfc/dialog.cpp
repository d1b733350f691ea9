#include "platform/mfc/dialog.h"

#include "platform/aygshell/aygshell.h"
#include "platform/mfc/instance_window.h"
#include "platform/mfc/mfc_state.h"
#include "platform/mfc/msgmap_thunks.h"
#include "platform/mfc/win_app.h"

using tapcel::mfc::State;

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

INT_PTR AfxDialogProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  auto& state = State();
  CWnd* attached = CWnd::FromHandlePermanent(hwnd);
  if (attached == nullptr && state.creating != nullptr) {
    attached = state.creating;
    state.creating = nullptr;
    attached->SubclassWindow(hwnd);
  }
  if (message != WM_INITDIALOG) {
    return FALSE;
  }
  auto* dialog = dynamic_cast<CDialog*>(attached);
  if (dialog == nullptr) {
    return TRUE;  // not one of the framework's dialogs: the dialog manager's default focus
  }
  return dialog->OnInitDialog();
}

HWND CDialog::CreateFromTemplate(HWND owner) {
  HINSTANCE instance = AfxGetResourceHandle();
  HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(m_nIDTemplate), RT_DIALOG);
  const auto* source =
      found != nullptr
          ? static_cast<const DLGTEMPLATE*>(::LockResource(::LoadResource(instance, found)))
          : nullptr;
  if (source == nullptr) {
    return nullptr;
  }
  DLGTEMPLATE copy = *source;
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    // The main window carries the class by which a second start of the same executable finds
    // it.
    tapcel::mfc::UseInstanceWindowClass(copy, instance);
  }
  State().creating = this;
  HWND hwnd = ::CreateDialogIndirectParamW(instance, &copy, owner, &AfxDialogProc,
                                           reinterpret_cast<LPARAM>(this));
  State().creating = nullptr;
  if (hwnd != nullptr && m_hWnd == nullptr) {
    SubclassWindow(hwnd);  // a dialog manager that sent nothing before returning
  }
  return hwnd;
}

INT_PTR CDialog::DoModal() {
  HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr;
  bool ownerWasEnabled = owner != nullptr && ::IsWindowEnabled(owner);
  m_nModalResult = -1;
  m_bContinueModal = true;
  HWND hwnd = CreateFromTemplate(owner);
  if (hwnd == nullptr) {
    m_bContinueModal = false;
    return -1;
  }
  if (ownerWasEnabled) {
    ::EnableWindow(owner, FALSE);
  }
  RunModalLoop();
  if (ownerWasEnabled) {
    ::EnableWindow(owner, TRUE);
  }
  if (::IsWindow(hwnd)) {
    ::ShowWindow(hwnd, SW_HIDE);
    DestroyWindow();
  }
  return m_nModalResult;
}

void CDialog::RunModalLoop() {
  while (m_bContinueModal && m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
    MSG msg{};
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      // Leave the quit message for the loop outside, as the platform's modal loops do.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    bool forThisDialog = m_hWnd != nullptr && (msg.hwnd == m_hWnd || ::IsChild(m_hWnd, msg.hwnd));
    if (!forThisDialog || !tapcel::mfc::PreTranslateThroughParents(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    tapcel::mfc::DropTemporaryWindows();
  }
  m_bContinueModal = false;
}

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  if (m_bContinueModal) {
    m_bContinueModal = false;
    // Wakes the loop if it is waiting, so it sees that it is done.
    ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
  }
  ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() {
  // What the framework does for every dialog on a Pocket PC: to the front, then the shell's
  // full-screen dialog set-up with the Done button, the input panel down and an empty bar.
  ::SetForegroundWindow(m_hWnd);
  SHINITDLGINFO info{};
  info.dwMask = SHIDIM_FLAGS;
  info.hDlg = m_hWnd;
  info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU;
  ::SHInitDialog(&info);
  return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (pMsg == nullptr || m_hWnd == nullptr) {
    return FALSE;
  }
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) {
    return FALSE;
  }
  return ::IsDialogMessageW(m_hWnd, pMsg);
}

void CDialog::OnOK() {
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}
