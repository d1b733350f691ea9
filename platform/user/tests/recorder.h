// A test window class whose procedure records what it receives, for expected-sequence tables.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/user/user.h"

namespace usertest {

struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The messages worth comparing in sequences (no paint or text traffic unless asked).
struct Recorder {
  std::vector<Received> log;
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> hook;  // true: handled
  std::vector<UINT> ignored{WM_GETTEXT,     WM_GETTEXTLENGTH, WM_PAINT,   WM_ERASEBKGND,
                            WM_SETFONT,     WM_GETDLGCODE,    WM_GETFONT, WM_CTLCOLORSTATIC,
                            WM_CTLCOLORBTN, WM_ENABLE};

  std::vector<UINT> Messages(HWND hwnd = nullptr) const;
  void Clear() { log.clear(); }
};

Recorder& TheRecorder();
// Registers u"Rec" (once per layer state) and creates a window of it.
HWND CreateRecorded(LPCWSTR title, DWORD style, int x, int y, int w, int h, HWND parent = nullptr,
                    int id = 0);
// Fresh layer with a headless screen, a fresh recorder.
void Fresh(int width = 480, int height = 640);
// Pumps until nothing but a blocking wait is left.
void Pump();
std::string Name(UINT message);

}  // namespace usertest
