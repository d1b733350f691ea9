// The one message queue: posted messages and backend input in arrival order, then the quit
// request, then WM_PAINT for a window with an update region once nothing else is waiting.
#include "platform/base/idle_work.h"
#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

bool FilterMatches(const MSG& m, HWND hwnd, UINT minFilter, UINT maxFilter) {
  if (hwnd != nullptr && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd)) {
    return false;
  }
  if (minFilter == 0 && maxFilter == 0) {
    return true;
  }
  return m.message >= minFilter && m.message <= maxFilter;
}

// Backend focus changes and close requests at the head of the queue act before anything
// behind them is taken.
void RunInternalEventsAtFront() {
  UserState& state = State();
  while (!state.queue.empty() && IsInternalEvent(state.queue.front())) {
    QueueEntry entry = state.queue.front();
    state.queue.pop_front();
    HandleBackendEvent(entry.input);
  }
}

bool TakeQueued(MSG* out, HWND hwnd, UINT minFilter, UINT maxFilter, bool remove) {
  UserState& state = State();
  RunInternalEventsAtFront();
  for (std::size_t i = 0; i < state.queue.size();) {
    QueueEntry& entry = state.queue[i];
    if (IsInternalEvent(entry)) {
      break;
    }
    if (entry.fromInput && !ResolveInput(entry)) {
      state.queue.erase(state.queue.begin() + static_cast<std::ptrdiff_t>(i));
      continue;  // input that no window can take is dropped
    }
    if (!FilterMatches(entry.msg, hwnd, minFilter, maxFilter)) {
      ++i;
      continue;
    }
    *out = entry.msg;
    if (remove) {
      QueueEntry taken = entry;
      state.queue.erase(state.queue.begin() + static_cast<std::ptrdiff_t>(i));
      ApplyTaken(taken);
    }
    return true;
  }
  return false;
}

bool TakeMessage(MSG* out, HWND hwnd, UINT minFilter, UINT maxFilter, bool remove) {
  UserState& state = State();
  if (TakeQueued(out, hwnd, minFilter, maxFilter, remove)) {
    return true;
  }
  if (state.quitPending) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0, ++state.tick, {0, 0}};
    if (remove) {
      state.quitPending = false;
    }
    return true;
  }
  HWND paint = NextWindowToPaint();
  MSG m{paint, WM_PAINT, 0, 0, state.tick, {0, 0}};
  if (paint != nullptr && FilterMatches(m, hwnd, minFilter, maxFilter)) {
    *out = m;  // stays due until the window is validated
    return true;
  }
  return false;
}

}  // namespace

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT minFilter, UINT maxFilter) {
  if (msg == nullptr) {
    return -1;
  }
  for (;;) {
    PullInput(0);
    if (TakeMessage(msg, hwnd, minFilter, maxFilter, true)) {
      State().lastMessageTime = msg->time;
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    FlushPresents();
    tapcel::base::RunIdleWork();
    PullInput(-1);
  }
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT minFilter, UINT maxFilter, UINT removeFlags) {
  if (msg == nullptr) {
    return FALSE;
  }
  PullInput(0);
  if (TakeMessage(msg, hwnd, minFilter, maxFilter, (removeFlags & PM_REMOVE) != 0)) {
    return TRUE;
  }
  FlushPresents();
  return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr || msg->message != WM_KEYDOWN) {
    return FALSE;
  }
  UserState& state = State();
  auto it = state.pendingText.find(msg->time);
  if (it == state.pendingText.end()) {
    return FALSE;
  }
  QueueEntry entry;
  entry.msg = MSG{msg->hwnd, WM_CHAR, it->second, msg->lParam, msg->time, msg->pt};
  state.pendingText.erase(it);
  // The character comes before anything already queued, the key's release included.
  state.queue.push_front(entry);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (msg == nullptr) {
    return 0;
  }
  Window* w = Lookup(msg->hwnd);
  if (w == nullptr) {
    return 0;
  }
  if (msg->message != WM_PAINT) {
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  }
  std::uint64_t before = State().invalidations;
  LRESULT result = w->proc(msg->hwnd, WM_PAINT, 0, 0);
  // A WM_PAINT handler that does not validate would be asked again for ever; it gives up the
  // region instead, unless it invalidated something meanwhile.
  if (Window* after = Lookup(msg->hwnd); after != nullptr && State().invalidations == before) {
    after->hasUpdate = false;
  }
  return result;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Lookup(hwnd);
  if (w == nullptr || w->proc == nullptr) {
    return 0;
  }
  return w->proc(hwnd, message, wParam, lParam);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd != nullptr && Lookup(hwnd) == nullptr) {
    return FALSE;
  }
  UserState& state = State();
  QueueEntry entry;
  entry.msg = MSG{hwnd, message, wParam, lParam, ++state.tick, {0, 0}};
  state.queue.push_back(entry);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  State().quitPending = true;
  State().quitCode = exitCode;
}

DWORD GetMessageTime() {
  return State().lastMessageTime;
}

short GetKeyState(int virtualKey) {
  const auto& keys = State().keysDown;
  auto down = [&](int vk) { return keys[static_cast<std::size_t>(vk) & 0xff]; };
  bool pressed = down(virtualKey);
  if (virtualKey == VK_SHIFT) {
    pressed = pressed || down(VK_LSHIFT) || down(VK_RSHIFT);
  } else if (virtualKey == VK_CONTROL) {
    pressed = pressed || down(VK_LCONTROL) || down(VK_RCONTROL);
  }
  return pressed ? static_cast<short>(0x8000) : 0;
}

short GetAsyncKeyState(int virtualKey) {
  return GetKeyState(virtualKey);
}

namespace tapcel::user {

void PumpPendingMessages() {
  MSG msg;
  // Bounded, so that a window that keeps invalidating itself cannot hang a test.
  for (int i = 0; i < 100000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  FlushPresents();
}

}  // namespace tapcel::user
