// Fixtures shared by the framework's tests: a fresh headless layer and a plain top-level
// window to attach framework objects to.
#pragma once

#include "platform/backend/headless/headless.h"
#include "platform/mfc/afxwin.h"

namespace tapcel::mfc::testing {

inline constexpr const char16_t* kPlainClass = u"MfcTestPlain";

inline void RegisterPlainClass() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &::DefWindowProcW;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = kPlainClass;
  ::RegisterClassW(&windowClass);
}

inline HWND CreatePlainWindow(LPCWSTR className = kPlainClass, DWORD style = WS_POPUP) {
  return ::CreateWindowExW(0, className, u"probe", style, 0, 0, 100, 80, nullptr, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
}

}  // namespace tapcel::mfc::testing
