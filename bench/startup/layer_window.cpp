// The layer's counterpart of bare_window.cpp: a window of the launcher's size in the middle of
// the screen, made and painted through the layer's window and drawing calls, as the launcher
// does.
#include "launcher/layout.h"
#include "platform/user/user.h"

namespace {

using tapcel_es::layout::kWindowHeight;
using tapcel_es::layout::kWindowWidth;

LRESULT CALLBACK PaintOneColour(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT all{0, 0, kWindowWidth, kWindowHeight};
    HBRUSH brush = CreateSolidBrush(RGB(0x33, 0x66, 0xCC));  // the colour the watcher waits for
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &paint);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int main() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = PaintOneColour;
  windowClass.lpszClassName = u"StartupBench";
  RegisterClassW(&windowClass);
  int x = tapcel_es::layout::CentredLeft(GetSystemMetrics(SM_CXSCREEN));
  int y = tapcel_es::layout::CentredTop(GetSystemMetrics(SM_CYSCREEN));
  HWND hwnd = CreateWindowExW(0, u"StartupBench", u"layer", WS_POPUP | WS_VISIBLE, x, y,
                              kWindowWidth, kWindowHeight, nullptr, nullptr, nullptr, nullptr);
  if (hwnd == nullptr) {
    return 1;
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    DispatchMessageW(&msg);
  }
  return 0;
}
