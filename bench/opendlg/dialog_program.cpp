// Opens the system's open-file dialog over the folder given, the way the settings editor's
// browse does, for the frame watcher. First it shows an owner window and learns where a
// full-screen dialog of that owner lies; then it prints one line,
//   CLIENT_X CLIENT_Y CLIENT_WIDTH CLIENT_HEIGHT CALL_TIME_NS
// (the dialog's client area as the layer will ask for it, and the steady clock at the call),
// and calls GetOpenFileNameW. The watcher ends it once it has seen the frame.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/opendlg/dialog_frame.h"
#include "platform/aygshell/aygshell.h"
#include "platform/commdlg/commdlg.h"
#include "platform/crt/utf.h"
#include "platform/user/user.h"

namespace {

LRESULT CALLBACK PaintOwner(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT all;
    GetClientRect(hwnd, &all);
    HBRUSH brush = CreateSolidBrush(RGB(0x33, 0x66, 0xCC));
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void PumpUntilIdle() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    DispatchMessageW(&msg);
  }
}

INT_PTR CALLBACK FullScreenProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.hwndParent = dialog;
    bar.dwFlags = SHCMBF_EMPTYBAR;
    SHCreateMenuBar(&bar);
    SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&init);
    return TRUE;
  }
  return FALSE;
}

// Where the client area of a full-screen dialog of owner lies, in screen pixels.
RECT FullScreenClient(HWND owner) {
  tapcel::user::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION;
  t.cx = 100;
  t.cy = 100;
  HWND plain = CreateDialogIndirectParamW(nullptr, &t, owner, FullScreenProc, 0);
  RECT client{};
  GetClientRect(plain, &client);
  POINT origin{0, 0};
  ClientToScreen(plain, &origin);
  DestroyWindow(plain);
  return RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: opendlg_dialog_program FOLDER\n");
    return 2;
  }
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = PaintOwner;
  windowClass.lpszClassName = u"OpenDialogBenchOwner";
  RegisterClassW(&windowClass);
  constexpr int kWidth = 240;
  constexpr int kHeight = 294;
  HWND owner = CreateWindowExW(0, u"OpenDialogBenchOwner", u"owner", WS_POPUP | WS_VISIBLE,
                               (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2,
                               (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2, kWidth, kHeight,
                               nullptr, nullptr, nullptr, nullptr);
  if (owner == nullptr) {
    return 1;
  }
  PumpUntilIdle();
  RECT client = FullScreenClient(owner);
  PumpUntilIdle();
  // The owner's frame is on the server and the program waits, as an editor does before a click.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  std::u16string folder = tapcel::crt::Utf16FromUtf8(argv[1]);
  char16_t file[100] = {};
  OPENFILENAMEW record{};
  record.lStructSize = OPENFILENAME_SIZE_DEVICE;
  record.hwndOwner = owner;
  record.lpstrFilter = u"すべてのﾌｧｲﾙ (*.*)\0*.*\0";
  record.lpstrFile = file;
  record.nMaxFile = 100;
  record.lpstrInitialDir = folder.c_str();
  record.lpstrTitle = opendlg_bench::kTitle;
  record.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("%ld %ld %ld %ld %lld\n", static_cast<long>(client.left),
              static_cast<long>(client.top), static_cast<long>(client.right - client.left),
              static_cast<long>(client.bottom - client.top),
              static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fflush(stdout);
  return GetOpenFileNameW(&record) ? 0 : 1;
}
