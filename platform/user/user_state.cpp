#include "platform/user/user_state.h"

namespace tapcel::user {

UserState::UserState() {
  RegisterSystemClasses(*this);
}

// Windows die with the state without their messages: a reset is the end of the program.
UserState::~UserState() = default;

UserState& State() {
  return Layer().Of<UserState>(Service::User);
}

Window* Lookup(HWND hwnd) {
  auto& windows = State().windows;
  auto it = windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
  return it == windows.end() ? nullptr : it->second.get();
}

backend::Backend& Backend() {
  return backend::CurrentBackend();
}

// Handles are even, so that the device framework's hwnd | 1 can be told apart, and never
// reused, so that a stale handle is a miss.
HWND NewWindowHandle() {
  UserState& state = State();
  state.nextWindow += 4;
  return reinterpret_cast<HWND>(state.nextWindow);
}

std::u16string ToString(LPCWSTR text) {
  return text == nullptr ? std::u16string() : text;
}

int CopyText(const std::u16string& text, LPWSTR buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) {
    return 0;
  }
  int count = static_cast<int>(text.size());
  if (count > bufferSize - 1) {
    count = bufferSize - 1;
  }
  text.copy(buffer, static_cast<std::size_t>(count));
  buffer[count] = 0;
  return count;
}

int CountLiveWindows() {
  return static_cast<int>(State().windows.size());
}

std::uint32_t SurfaceIdOf(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return 0;
  }
  Window* root = SurfaceRootOf(w);
  return root == nullptr ? 0 : root->surfaceId;
}

}  // namespace tapcel::user
