/*
 * Gives the window tests a window whose procedure logs what it receives, so that a test can
 * compare the order with an expected list. CreateRecorded makes the window, RecordingProc fills
 * the log of the one shared Recorder, and Messages and Name turn that log into comparable values.
 * Fresh comes first in a test, because log, hook and layer outlive a single test body.
 */
#include "platform/user/tests/recorder.h"

#include <algorithm>

namespace usertest {

Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

std::vector<UINT> Recorder::Messages(HWND hwnd) const {
  std::vector<UINT> out;
  for (const Received& r : log) {
    // The ignore list is applied on reading only: log itself keeps the skipped messages too.
    if ((hwnd == nullptr || r.hwnd == hwnd) &&
        std::find(ignored.begin(), ignored.end(), r.message) == ignored.end()) {
      out.push_back(r.message);
    }
  }
  return out;
}

namespace {

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Recorder& recorder = TheRecorder();
  // Logged before anything handles it, so messages sent while handling this one come after it in
  // the log.
  recorder.log.push_back({hwnd, message, wParam, lParam});
  LRESULT result = 0;
  // When the hook returns false, whatever it stored in result is dropped and the default procedure
  // answers.
  if (recorder.hook && recorder.hook(hwnd, message, wParam, lParam, &result)) {
    return result;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

HWND CreateRecorded(LPCWSTR title, DWORD style, int x, int y, int w, int h, HWND parent, int id) {
  WNDCLASSW c{};
  c.lpfnWndProc = RecordingProc;
  c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  c.lpszClassName = u"Rec";
  RegisterClassW(&c);  // fails harmlessly when already there
  return CreateWindowExW(0, u"Rec", title, style, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

void Fresh(int width, int height) {
  tapcel::headless::Install(width, height);
  // Also drops the hook and restores the default ignore list; references to the recorder stay
  // valid.
  TheRecorder() = Recorder{};
}

void Pump() {
  tapcel::user::PumpPendingMessages();
}

std::string Name(UINT message) {
  switch (message) {
    case WM_NCCREATE:
      return "WM_NCCREATE";
    case WM_CREATE:
      return "WM_CREATE";
    case WM_SIZE:
      return "WM_SIZE";
    case WM_MOVE:
      return "WM_MOVE";
    case WM_SHOWWINDOW:
      return "WM_SHOWWINDOW";
    case WM_ACTIVATE:
      return "WM_ACTIVATE";
    case WM_SETFOCUS:
      return "WM_SETFOCUS";
    case WM_KILLFOCUS:
      return "WM_KILLFOCUS";
    case WM_DESTROY:
      return "WM_DESTROY";
    case WM_NCDESTROY:
      return "WM_NCDESTROY";
    case WM_KEYDOWN:
      return "WM_KEYDOWN";
    case WM_KEYUP:
      return "WM_KEYUP";
    case WM_CHAR:
      return "WM_CHAR";
    case WM_COMMAND:
      return "WM_COMMAND";
    case WM_LBUTTONDOWN:
      return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP:
      return "WM_LBUTTONUP";
    case WM_PAINT:
      return "WM_PAINT";
    case WM_CLOSE:
      return "WM_CLOSE";
    default:
      return std::to_string(message);
  }
}

}  // namespace usertest
