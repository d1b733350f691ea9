#include "platform/mfc/wnd.h"

#include "platform/mfc/mfc_state.h"
#include "platform/mfc/win_app.h"

using tapcel::mfc::State;

CWnd::~CWnd() {
  // An object going away with its window still open takes the window along, so the handle
  // map never points at a dead object.
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
    HWND hwnd = m_hWnd;
    // Virtual calls made from here stop at CWnd, so a derived class's handlers and PostNcDestroy
    // do not see this destruction.
    if (::IsWindow(hwnd)) {
      ::DestroyWindow(hwnd);
    }
    // Still set if the window was attached without being subclassed, or no longer existed.
    if (m_hWnd != nullptr) {
      Detach();
    }
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (hwnd == nullptr) {
    return nullptr;
  }
  auto& permanent = State().permanent;
  auto found = permanent.find(hwnd);
  return found != permanent.end() ? found->second : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (hwnd == nullptr) {
    return nullptr;
  }
  if (CWnd* attached = FromHandlePermanent(hwnd)) {
    return attached;
  }
  auto& slot = State().temporary[hwnd];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = hwnd;
  }
  return slot.get();
}

BOOL CWnd::Attach(HWND hwnd) {
  // Keeps the pairing one to one: an object holds one window at most, and a window has one
  // attached object at most.
  if (hwnd == nullptr || m_hWnd != nullptr || FromHandlePermanent(hwnd) != nullptr) {
    return FALSE;
  }
  m_hWnd = hwnd;
  State().permanent[hwnd] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (hwnd != nullptr) {
    auto& permanent = State().permanent;
    auto found = permanent.find(hwnd);
    if (found != permanent.end() && found->second == this) {
      permanent.erase(found);
    }
  }
  m_hWnd = nullptr;
  m_pfnSuper = nullptr;
  return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!::IsWindow(hwnd) || !Attach(hwnd)) {
    return FALSE;
  }
  // Attach has to come before this switch, because AfxWndProc finds the object through the
  // permanent map.
  auto previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc)));
  // Subclassing twice would make the window call itself for every unhandled message.
  m_pfnSuper = previous != &CWnd::AfxWndProc ? previous : nullptr;
  return TRUE;
}

LRESULT CWnd::AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FromHandlePermanent(hwnd);
  if (wnd == nullptr) {
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
  MSG& current = State().current;
  // Handlers can send further messages, which overwrite current. The copy restores the outer
  // message, so a later Default in the outer handler still passes on its own.
  MSG outer = current;
  current = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  // A handler may have reset the layer; only touch the state if it is still there.
  if (tapcel::Layer().Has(tapcel::Service::Mfc)) {
    State().current = outer;
    // Looked up again because the handler may have detached or deleted the object; wnd is only
    // compared until the map confirms it.
    if (message == WM_NCDESTROY && FromHandlePermanent(hwnd) == wnd) {
      wnd->FinishNcDestroy();
    }
  }
  return result;
}

void CWnd::FinishNcDestroy() {
  // The framework ends the thread's message loop when its main window goes.
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  // PostNcDestroy comes last because an override may delete the object, and by then neither the
  // map nor m_pMainWnd refers to it.
  Detach();
  PostNcDestroy();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) {
    result = DefWindowProc(message, wParam, lParam);
  }
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) {
      return FALSE;
    }
    *pResult = 0;
    return TRUE;
  }
  return DispatchThroughMap(message, 0, 0, wParam, lParam, pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Menus and accelerators (no control window) both count as the plain command, as do clicks.
  int code = lParam == 0 ? 0 : HIWORD(wParam);
  return OnCmdMsg(LOWORD(wParam), code, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) {
    return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  }
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Uses the recorded message, not the handler's arguments, so values changed by a derived handler
  // do not reach the previous procedure.
  const MSG& current = State().current;
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::DestroyWindow() {
  return m_hWnd != nullptr && ::DestroyWindow(m_hWnd);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
  return FALSE;
}

namespace tapcel::mfc {

BOOL PreTranslateThroughParents(MSG* msg) {
  // Bounded, so that a broken parent chain cannot loop.
  HWND hwnd = msg->hwnd;
  for (int depth = 0; hwnd != nullptr && depth < 64; ++depth) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd != nullptr && wnd->PreTranslateMessage(msg)) {
      return TRUE;
    }
    // The walk stops at the first window without WS_CHILD; for a popup GetParent would return the
    // owner and lead into another top-level window.
    if ((::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) == 0) {
      break;
    }
    hwnd = ::GetParent(hwnd);
  }
  return FALSE;
}

}  // namespace tapcel::mfc

void CWnd::OnSize(UINT, int, int) {
  Default();
}
void CWnd::OnPaint() {
  Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
  Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnTimer(UINT_PTR) {
  Default();
}
void CWnd::OnDestroy() {
  Default();
}
void CWnd::OnClose() {
  Default();
}
