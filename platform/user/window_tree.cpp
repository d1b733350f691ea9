// Where windows are: the tree, the surface each one is drawn into, and coordinates.
#include <algorithm>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace tapcel::user {

// Climbs the parent links to the first window that is not a child; null when w is null or a parent
// handle no longer resolves.
Window* TopLevelOf(Window* w) {
  while (w != nullptr && w->IsChild()) {
    w = Lookup(w->parent);
  }
  return w;
}

// A top-level window with a footerHost is drawn into that host's surface, so the host is the root.
// Only this one hop is followed, and the result can be null.
Window* SurfaceRootOf(Window* w) {
  Window* top = TopLevelOf(w);
  if (top != nullptr && top->footerHost != nullptr) {
    return Lookup(top->footerHost);
  }
  return top;
}

// Sums the offsets of the child levels only: a child at (10,20) inside a child at (5,5) gives
// (15,25). The top-level window's own x and y are left out, as they are not an offset within the
// surface.
POINT OriginInRoot(Window* w) {
  POINT origin{0, 0};
  for (; w != nullptr && w->IsChild(); w = Lookup(w->parent)) {
    origin.x += w->x;
    origin.y += w->y;
  }
  // A hosted window starts right below its host's height, so with a host 200 high the example
  // becomes (15,225).
  if (w != nullptr && w->footerHost != nullptr) {
    if (Window* host = Lookup(w->footerHost)) {
      origin.y += host->height;
    }
  }
  return origin;
}

// Every ancestor's rectangle is taken in the same root coordinates before intersecting: a child at
// x 90, 50 wide, in a top-level window 100 wide keeps 90 to 100. The footer host takes no part,
// since the hosted window lies below it and the intersection would be empty.
RECT ClipInRoot(Window* w) {
  POINT origin = OriginInRoot(w);
  RECT clip{origin.x, origin.y, origin.x + w->width, origin.y + w->height};
  for (Window* p = w->IsChild() ? Lookup(w->parent) : nullptr; p != nullptr;
       p = p->IsChild() ? Lookup(p->parent) : nullptr) {
    POINT po = OriginInRoot(p);
    RECT pr{po.x, po.y, po.x + p->width, po.y + p->height};
    IntersectRect(&clip, &clip, &pr);
  }
  return clip;
}

bool ShownOnScreen(Window* w) {
  for (; w != nullptr; w = w->IsChild() ? Lookup(w->parent) : nullptr) {
    if (!w->Visible()) {
      return false;
    }
    // For a hosted window the host has the last word; a host that no longer resolves counts as
    // hidden.
    if (!w->IsChild() && w->footerHost != nullptr) {
      Window* host = Lookup(w->footerHost);
      return host != nullptr && host->Visible();
    }
  }
  return true;
}

// A window counts as inside itself, and owner links are not followed.
bool IsInside(HWND ancestor, HWND hwnd) {
  for (Window* w = Lookup(hwnd); w != nullptr; w = w->IsChild() ? Lookup(w->parent) : nullptr) {
    if (w->handle == ancestor) {
      return true;
    }
  }
  return false;
}

std::vector<HWND> PreOrder(HWND root) {
  std::vector<HWND> order;
  std::vector<HWND> stack{root};
  while (!stack.empty()) {
    HWND h = stack.back();
    stack.pop_back();
    Window* w = Lookup(h);
    if (w == nullptr) {
      continue;
    }
    order.push_back(h);
    // Pushed last to first, so the first child is popped next: A with children B and C, and D
    // under B, gives A, B, D, C.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
      stack.push_back(*it);
    }
  }
  return order;
}

}  // namespace tapcel::user

namespace {

POINT ScreenOrigin(Window* w) {
  Window* root = SurfaceRootOf(w);
  POINT origin = OriginInRoot(w);
  origin.x += root->x;
  origin.y += root->y;
  return origin;
}

// Moves a point by the window's screen origin, times sign: 1 to the screen, -1 from it.
BOOL ShiftByOrigin(HWND hwnd, POINT* point, int sign) {
  Window* w = Lookup(hwnd);
  if (w == nullptr || point == nullptr) {
    return FALSE;
  }
  POINT origin = ScreenOrigin(w);
  point->x += sign * origin.x;
  point->y += sign * origin.y;
  return TRUE;
}

}  // namespace

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = Lookup(hwnd);
  if (w == nullptr || rect == nullptr) {
    return FALSE;
  }
  POINT origin = ScreenOrigin(w);
  // The window rectangle of a top-level window takes in its soft-key strip.
  int extra = w->IsChild() ? 0 : w->footerHeight;
  *rect = RECT{origin.x, origin.y, origin.x + w->width, origin.y + w->height + extra};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = Lookup(hwnd);
  if (w == nullptr || rect == nullptr) {
    return FALSE;
  }
  *rect = RECT{0, 0, w->width, w->height};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  return ShiftByOrigin(hwnd, point, 1);
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  return ShiftByOrigin(hwnd, point, -1);
}

// Sending (0,0) through both conversions leaves the difference of the two origins: from (10,20) to
// (4,5) gives (6,15). A null handle stands for the screen and adds nothing.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT delta{0, 0};
  if (from != nullptr) {
    ClientToScreen(from, &delta);
  }
  if (to != nullptr) {
    ScreenToClient(to, &delta);
  }
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += delta.x;
    points[i].y += delta.y;
  }
  return MAKELONG(delta.x, delta.y);
}

HWND GetParent(HWND hwnd) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return nullptr;
  }
  return w->IsChild() ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
  Window* w = Lookup(child);
  Window* p = Lookup(newParent);
  // The IsInside test refuses the window itself and its descendants as the new parent; such a
  // cycle would keep the parent climbs from ending.
  if (w == nullptr || p == nullptr || !w->IsChild() || IsInside(child, newParent)) {
    return nullptr;  // only children move between parents here
  }
  HWND old = w->parent;
  if (Window* oldParent = Lookup(old)) {
    // Unlinked before it is appended, so giving a child its present parent moves it to the end
    // instead of listing it twice.
    std::erase(oldParent->children, child);
  }
  w->parent = newParent;
  p->children.push_back(child);
  InvalidateWhole(child, true);
  return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Lookup(hwnd);
  if (w == nullptr) {
    return nullptr;
  }
  if (relation == GW_OWNER) {
    return w->IsChild() ? nullptr : w->owner;
  }
  if (relation == GW_CHILD) {
    return w->children.empty() ? nullptr : w->children.front();
  }
  const std::vector<HWND>* siblings = nullptr;
  std::vector<HWND> topDown;
  if (Window* parent = Lookup(w->parent); w->IsChild() && parent != nullptr) {
    siblings = &parent->children;
  } else {
    // zOrder is reversed here, so with {A, B, C} the window after B is A.
    topDown.assign(State().zOrder.rbegin(), State().zOrder.rend());
    siblings = &topDown;
  }
  auto it = std::find(siblings->begin(), siblings->end(), hwnd);
  if (it == siblings->end()) {
    return nullptr;
  }
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings->front();
    case GW_HWNDLAST:
      return siblings->back();
    case GW_HWNDNEXT:
      return it + 1 == siblings->end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == siblings->begin() ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

// There is no desktop window of ours; this handle names none and every call on it misses.
HWND GetDesktopWindow() {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x8));
}

// Handles in the foreign set count as windows although Lookup may not find them.
BOOL IsWindow(HWND hwnd) {
  return Lookup(hwnd) != nullptr ||
         State().foreign.count(reinterpret_cast<std::uintptr_t>(hwnd)) != 0;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Lookup(hwnd);
  return w != nullptr && ShownOnScreen(w);
}

BOOL IsChild(HWND parent, HWND hwnd) {
  return parent != hwnd && IsInside(parent, hwnd);
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Lookup(hwnd);
  return w == nullptr || !w->IsChild() ? 0 : w->id;
}
