// System metrics and rectangle arithmetic.
#include <algorithm>
#include <cstdlib>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace tapcel::user {

// Answers size queries from the backend, fixed values and a cached icon size, and does the
// rectangle arithmetic that painting relies on. The icon size lives in the shared user state: a
// value set here before the first LargeIconSize call keeps the environment from being consulted,
// and zero or less selects 64. Rectangles include their left and top edges but not right and
// bottom, and the functions that write one return FALSE for a null pointer and leave the
// destination alone.
void SetLargeIconSize(int pixels) {
  State().largeIconSize = pixels > 0 ? pixels : 64;
}

// The environment is read once per layer state, so a test can choose the size for a run.
int LargeIconSize() {
  UserState& state = State();
  if (!state.largeIconSize) {
    const char* text = std::getenv("TAPCEL_ICON_SIZE");
    // Text that is not a number converts to 0, so it ends at 64 just as an unset variable, 7 or
    // 513 does; 8 and 512 are accepted.
    int value = text == nullptr ? 0 : std::atoi(text);
    state.largeIconSize = (value >= 8 && value <= 512) ? value : 64;
  }
  return *state.largeIconSize;
}

}  // namespace tapcel::user

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return Backend().ScreenWidth();
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
      return Backend().ScreenHeight();
    case SM_CXICON:
    case SM_CYICON:
      return LargeIconSize();
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 13;
    case SM_CYCAPTION:
    case SM_CYMENU:
      return 0;  // the desktop's window manager draws any caption
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
      return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 2;
    // An unknown index gives 0, which a caller cannot tell from a metric that really is 0.
    default:
      return 0;
  }
}

// The layer's choice: a beep makes no sound here, and reports success.
BOOL MessageBeep(UINT) {
  return TRUE;
}

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) {
    return FALSE;
  }
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(RECT* rect) {
  return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(RECT* dest, const RECT* source) {
  if (dest == nullptr || source == nullptr) {
    return FALSE;
  }
  *dest = *source;
  return TRUE;
}

// Negative amounts shrink the rectangle and may invert it: {0, 0, 4, 4} by -3 becomes {3, 3, 1,
// 1}, which IsRectEmpty treats as empty.
BOOL InflateRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) {
    return FALSE;
  }
  *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) {
    return FALSE;
  }
  *rect = RECT{rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy};
  return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
  return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL PtInRect(const RECT* rect, POINT point) {
  return rect != nullptr && point.x >= rect->left && point.x < rect->right &&
         point.y >= rect->top && point.y < rect->bottom;
}

BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b) {
  if (dest == nullptr || a == nullptr || b == nullptr) {
    return FALSE;
  }
  // Computed in a local first, so dest may be the same object as a or b. Rectangles that only
  // touch, such as {0, 0, 10, 10} and {10, 0, 20, 10}, give zero width and count as no overlap.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *dest = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *dest = r;
  return TRUE;
}

BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b) {
  if (dest == nullptr || a == nullptr || b == nullptr) {
    return FALSE;
  }
  // An empty operand is skipped, so {0, 0, 0, 0} does not stretch the result to the origin.
  if (IsRectEmpty(a)) {
    *dest = *b;
  } else if (IsRectEmpty(b)) {
    *dest = *a;
  } else {
    *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
  }
  return IsRectEmpty(dest) ? FALSE : TRUE;
}

// Compares edges, not areas, so two empty rectangles at different positions differ; null equals
// nothing, not even null.
BOOL EqualRect(const RECT* a, const RECT* b) {
  return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top &&
         a->right == b->right && a->bottom == b->bottom;
}
