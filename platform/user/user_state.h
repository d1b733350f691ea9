// The window manager's own state: the window and class tables, the queue, focus and
// activation, menus, accelerators and resource handles. Internal to platform/user.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/base/layer_state.h"
#include "platform/base/surface.h"
#include "platform/user/double_click.h"
#include "platform/user/user.h"

namespace tapcel::user {

// The class of dialogs made from templates that name none.
inline constexpr std::u16string_view kDialogClassName = u"#32770";

struct WindowClass {
  std::u16string name;
  WNDCLASSW info{};  // lpszClassName and lpszMenuName are not kept
  ATOM atom = 0;
};

// The state of a control that keeps more than flags (list box rows, edit caret), or of a dialog
// (the dialog manager's DialogInfo): each derives its own, made on its first use.
struct ControlData {
  virtual ~ControlData() = default;
};

struct Window {
  HWND handle = nullptr;
  std::u16string className;
  WNDPROC proc = nullptr;
  HBRUSH background = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;       // children only
  HWND owner = nullptr;        // top-level windows only
  std::vector<HWND> children;  // creation order, which is also the tab order
  int x = 0;                   // children: in the parent's client area; top-level: on the screen
  int y = 0;
  int width = 0;  // the client area (no window has a frame of its own)
  int height = 0;
  int id = 0;
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::u16string text;
  std::vector<std::uint8_t> extra;
  std::unique_ptr<ControlData> control;  // a control's or a dialog's own, going with the window
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;
  HFONT font = nullptr;
  bool destroying = false;

  // Paint state, in client coordinates.
  bool hasUpdate = false;
  RECT update{};
  bool erase = false;

  // Top-level windows. The pixels are made when first drawn into or presented (ownsSurface
  // says the window has them to make), so sizes a window passes through before then cost nothing.
  std::shared_ptr<Surface> surface;
  bool ownsSurface = false;
  backend::SurfaceId surfaceId = 0;
  HWND footer = nullptr;
  int footerHeight = 0;
  HWND lastFocus = nullptr;  // restored on reactivation
  bool defaultSize = false;  // CW_USEDEFAULT and not sized since: the screen, strip included
  bool hasDirty = false;
  RECT dirty{};  // in surface pixels, waiting to be presented

  // A soft-key footer window: painted into its host's surface below the host's client area.
  HWND footerHost = nullptr;

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
};

// A message in the queue: ready, or backend input whose target is resolved when it is taken
// (keys go to the focus window of that moment, as on the device).
struct QueueEntry {
  MSG msg{};
  bool fromInput = false;
  backend::InputEvent input;
  char16_t text = 0;  // the Char the backend delivered with a KeyDown
};

struct Menu {
  struct Item {
    UINT flags = 0;
    UINT id = 0;
    std::u16string text;
    HMENU subMenu = nullptr;
  };
  std::vector<Item> items;
  bool popup = false;
};

struct ResourceRecord {
  const void* data = nullptr;
  DWORD size = 0;
};

struct UserState : ServiceState {
  UserState();
  ~UserState() override;

  // Classes and windows (window_class.cpp, window_lifetime.cpp, find_window.cpp).
  std::vector<WindowClass> classes;
  std::map<std::uintptr_t, std::unique_ptr<Window>> windows;
  std::vector<HWND> zOrder;  // top-level windows, bottom to top
  std::uintptr_t nextWindow = 0x10000;
  std::map<std::uintptr_t, backend::ForeignId> foreign;  // handles that name foreign windows
  std::map<backend::SurfaceId, HWND> bySurface;

  // The queue (queue.cpp, input.cpp).
  std::deque<QueueEntry> queue;
  std::map<DWORD, char16_t> pendingText;  // message time of a WM_KEYDOWN -> its text
  bool quitPending = false;
  int quitCode = 0;
  DWORD tick = 0;
  DWORD lastMessageTime = 0;
  std::uint64_t invalidations = 0;  // paint requests so far: did a WM_PAINT handler ask again?

  // Where input goes (activation.cpp, input.cpp).
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  // The surface whose FocusIn answers our latest FocusSurface; FocusIn of another surface
  // before it is an echo of an older request.
  backend::SurfaceId focusRequested = 0;
  std::array<bool, 256> keysDown{};
  ClickRecord lastClick;  // the last press taken, for double clicks

  std::optional<int> largeIconSize;  // SM_CXICON, once set or read from the environment

  // Handle tables and what resources and icons were found (menu.cpp, accelerators.cpp,
  // resources.cpp, icons.cpp, paint.cpp).
  std::map<std::uintptr_t, Menu> menus;
  std::uintptr_t nextMenu = 0x20000;
  std::map<std::uintptr_t, std::vector<ACCEL>> accelerators;
  std::uintptr_t nextAccel = 0x30000;
  std::map<std::uintptr_t, ResourceRecord> resources;
  std::uintptr_t nextResource = 0x40000;
  std::map<HMODULE, const ResourceTable*> registered;
  std::map<std::pair<HMODULE, std::u16string>, HICON> iconCache;
  std::map<HDC, HWND> windowDCs;  // GetDC handles, presented on ReleaseDC
};

UserState& State();
Window* Lookup(HWND hwnd);
backend::Backend& Backend();
HWND NewWindowHandle();

// Window tree helpers (window_tree.cpp).
Window* TopLevelOf(Window* w);     // a footer is its own top-level
Window* SurfaceRootOf(Window* w);  // the top-level window whose surface w is drawn into
POINT OriginInRoot(Window* w);     // client origin in the root's surface pixels
RECT ClipInRoot(Window* w);        // the visible part of w's client area, in root surface pixels
bool ShownOnScreen(Window* w);     // w and all its ancestors visible
bool IsInside(HWND ancestor, HWND hwnd);  // hwnd is ancestor or one of its descendants
std::vector<HWND> PreOrder(HWND root);

// Paint (paint.cpp).
void MarkDirty(Window* root, const RECT& surfaceRect);
void FlushPresents();
HWND NextWindowToPaint();
void InvalidateWhole(HWND hwnd, bool erase);
void ResizeSurface(Window* top);
Surface* EnsureSurface(Window* top);  // the window's pixels, made at its size now if not yet

// Activation and focus (activation.cpp).
void Activate(HWND hwnd, int how);
void ActivateNextAfter(HWND leaving);
void ForgetFocusInside(HWND hwnd);

// Input (input.cpp): pulls what the backend has into the queue without waiting.
void PullInput(int timeoutMs);
bool ResolveInput(QueueEntry& entry);
void ApplyTaken(const QueueEntry& entry);
void HandleBackendEvent(const backend::InputEvent& event);
bool IsInternalEvent(const QueueEntry& entry);

// System classes (controls): registered with every fresh state.
void RegisterSystemClasses(UserState& state);
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The control's data of type T, made on first use; null for an unknown window or one whose
// data is of another kind.
template <class T>
T* ControlDataOf(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (w != nullptr && !w->control) {
    w->control = std::make_unique<T>();
  }
  return w == nullptr ? nullptr : dynamic_cast<T*>(w->control.get());
}

// What the controls share (control_drawing.cpp).
// The control's WM_SETFONT font selected into hdc: the font before, or null when the control
// has none (and selecting null back changes nothing).
HGDIOBJ SelectControlFont(HDC hdc, HWND control);
DWORD StyleOf(HWND control);
void NotifyParent(HWND control, int code);  // WM_COMMAND with code and the control's id
int TextWidth(HWND control, const std::u16string& text, std::size_t count);
int FontHeight(HWND control);
void FrameRect1(HDC hdc, const RECT& r, int colorIndex);

// Text helpers.
std::u16string ToString(LPCWSTR text);
int CopyText(const std::u16string& text, LPWSTR buffer, int bufferSize);

// Classes (window_class.cpp) and resource tables (resources.cpp).
const WindowClass* FindClass(LPCWSTR name);
bool EqualsIgnoringCase(const std::u16string& a, LPCWSTR b);
ATOM AddClass(UserState& state, const WNDCLASSW& info);
const ResourceTable* TableOf(HMODULE module);

}  // namespace tapcel::user
