#include "platform/mfc/relayout.h"

namespace tapcel::mfc {

std::vector<RECT> TemplateControlRects(const DLGTEMPLATE& dialogTemplate) {
  std::vector<RECT> rects;
  rects.reserve(dialogTemplate.controls.size());
  for (const auto& control : dialogTemplate.controls) {
    rects.push_back(RECT{control.x, control.y, control.x + control.cx, control.y + control.cy});
  }
  return rects;
}

}  // namespace tapcel::mfc

namespace DRA {

BOOL RelayoutDialog(HINSTANCE hInst, HWND hDlg, LPCWSTR iddTemplate) {
  if (!::IsWindow(hDlg)) {
    return FALSE;
  }
  HRSRC found = ::FindResourceW(hInst, iddTemplate, RT_DIALOG);
  const auto* dialogTemplate =
      found != nullptr
          ? static_cast<const DLGTEMPLATE*>(::LockResource(::LoadResource(hInst, found)))
          : nullptr;
  if (dialogTemplate == nullptr) {
    return FALSE;
  }
  // Controls and template items are paired by order, not by id, so that several IDC_STATIC
  // labels each get their own rectangle, as on the device.
  HWND child = ::GetWindow(hDlg, GW_CHILD);
  for (RECT rect : tapcel::mfc::TemplateControlRects(*dialogTemplate)) {
    if (child == nullptr) {
      break;
    }
    ::MapDialogRect(hDlg, &rect);
    ::SetWindowPos(child, nullptr, rect.left, rect.top, rect.right - rect.left,
                   rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    child = ::GetWindow(child, GW_HWNDNEXT);
  }
  // The device also puts back static images and list and combo box selections, which its
  // controls lose when moved; ours keep them, so there is nothing to restore.
  return TRUE;
}

}  // namespace DRA
