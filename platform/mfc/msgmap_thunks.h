// The thunks behind the message-map macros: each takes the message's raw parameters apart into
// the framework's handler arguments. A handler whose signature differs from the framework's
// fails here at compile time with a message naming the expected one.
#pragma once

#include <type_traits>

#include "platform/mfc/cmd_target.h"
#include "platform/mfc/msgmap.h"
#include "platform/mfc/wnd.h"

namespace tapcel::mfc {

// There is no general definition, so the only handlers accepted are plain pointers to member
// functions. A data member, a free function or a const member function finds no traits and stops
// the build.
template <class T>
struct HandlerTraits;
template <class C, class R, class... Args>
struct HandlerTraits<R (C::*)(Args...)> {
  using Class = C;
  using Signature = R(Args...);
};

// The types must match exactly and nothing converts: a key handler taking int instead of UINT is
// refused. The class is left out of the comparison, so one expected signature serves the handlers
// of any class.
template <auto Handler, class Signature>
inline constexpr bool kHasSignature =
    std::is_same_v<typename HandlerTraits<decltype(Handler)>::Signature, Signature>;

// The object the entry was found for, as the class that declares the handler.
template <auto Handler>
auto* Receiver(CCmdTarget* target) {
  // The cast is not checked at run time; the target must really be of the class that declares the
  // handler. For an inherited handler the member pointer's type names the base, so the cast goes
  // to that base.
  return static_cast<typename HandlerTraits<decltype(Handler)>::Class*>(target);
}

template <auto Handler>
LRESULT VoidThunk(CCmdTarget* target, WPARAM, LPARAM) {
  static_assert(kHasSignature<Handler, void()>, "the handler must be afx_msg void Handler()");
  (Receiver<Handler>(target)->*Handler)();
  return 0;
}

template <auto Handler>
LRESULT SizeThunk(CCmdTarget* target, WPARAM wParam, LPARAM lParam) {
  static_assert(kHasSignature<Handler, void(UINT, int, int)>,
                "the handler must be afx_msg void OnSize(UINT nType, int cx, int cy)");
  (Receiver<Handler>(target)->*Handler)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
  return 0;
}

template <auto Handler>
LRESULT ActivateThunk(CCmdTarget* target, WPARAM wParam, LPARAM lParam) {
  static_assert(
      kHasSignature<Handler, void(UINT, CWnd*, BOOL)>,
      "the handler must be afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)");
  CWnd* other = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
  (Receiver<Handler>(target)->*Handler)(LOWORD(wParam), other, HIWORD(wParam) != 0);
  return 0;
}

// The low word of lParam is the repeat count and the high word holds the flags: MAKELPARAM(3,
// 0x1C) gives nRepCnt 3 and nFlags 28.
template <auto Handler>
LRESULT KeyThunk(CCmdTarget* target, WPARAM wParam, LPARAM lParam) {
  static_assert(kHasSignature<Handler, void(UINT, UINT, UINT)>,
                "the handler must be afx_msg void Handler(UINT nChar, UINT nRepCnt, UINT nFlags)");
  (Receiver<Handler>(target)->*Handler)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
  return 0;
}

template <auto Handler>
LRESULT TimerThunk(CCmdTarget* target, WPARAM wParam, LPARAM) {
  static_assert(kHasSignature<Handler, void(UINT_PTR)>,
                "the handler must be afx_msg void OnTimer(UINT_PTR nIDEvent)");
  (Receiver<Handler>(target)->*Handler)(static_cast<UINT_PTR>(wParam));
  return 0;
}

template <auto Handler>
LRESULT CommandThunk(CCmdTarget* target, WPARAM, LPARAM) {
  static_assert(kHasSignature<Handler, void()>, "a command handler must be afx_msg void Handler()");
  (Receiver<Handler>(target)->*Handler)();
  return 0;
}

template <auto Handler>
LRESULT CommandRangeThunk(CCmdTarget* target, WPARAM wParam, LPARAM) {
  static_assert(kHasSignature<Handler, void(UINT)>,
                "a command range handler must be afx_msg void Handler(UINT nID)");
  (Receiver<Handler>(target)->*Handler)(LOWORD(wParam));
  return 0;
}

template <auto Handler>
LRESULT MessageThunk(CCmdTarget* target, WPARAM wParam, LPARAM lParam) {
  static_assert(kHasSignature<Handler, LRESULT(WPARAM, LPARAM)>,
                "the handler must be afx_msg LRESULT Handler(WPARAM wParam, LPARAM lParam)");
  // Here the handler's own return value becomes the message result, where the other thunks answer
  // 0.
  return (Receiver<Handler>(target)->*Handler)(wParam, lParam);
}

}  // namespace tapcel::mfc
