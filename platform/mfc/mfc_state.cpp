#include "platform/mfc/mfc_state.h"

#include "platform/mfc/wnd.h"

namespace tapcel::mfc {

MfcState::~MfcState() {
  // Window objects outlive a layer reset only in tests; they must not reach back into it.
  for (auto& [hwnd, wnd] : permanent) {
    wnd->m_hWnd = nullptr;
  }
  DropTemporaryWindowsOf(*this);
}

MfcState& State() {
  return Layer().Of<MfcState>(Service::Mfc);
}

void DropTemporaryWindowsOf(MfcState& state) {
  for (auto& [hwnd, wnd] : state.temporary) {
    wnd->m_hWnd = nullptr;  // a stand-in never destroys the window it names
  }
  state.temporary.clear();
}

void DropTemporaryWindows() {
  DropTemporaryWindowsOf(State());
}

}  // namespace tapcel::mfc
