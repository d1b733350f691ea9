// The soft-key menu bar: a window of its own class in the footer strip of its owner (the
// window manager places it there, paints it into the owner's surface and sends it the clicks
// and the F1 and F2 keys), with at most two keys, left and right.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/aygshell/aygshell.h"
#include "platform/base/layer_state.h"

namespace tapcel::aygshell {

struct SoftKey {
  UINT command = 0;
  std::u16string label;
  bool enabled = true;
};

struct MenuBar {
  HWND owner = nullptr;
  std::vector<SoftKey> keys;  // left, then right; no more than two
  int pressed = -1;           // the key held down by the pointer, or -1
  bool customBackground = false;
  COLORREF background = 0;
};

struct AygshellState : ServiceState {
  std::unordered_map<HWND, MenuBar> bars;  // by the bar's window
};

AygshellState& State();

inline constexpr int kSoftKeyCount = 2;

// The key's rectangle in a bar of the given size: the left and the right half.
RECT SoftKeyRect(int barWidth, int barHeight, int key);
// The key under x, or -1 outside the bar's keys.
int SoftKeyAt(int barWidth, int x, int keyCount);

// The keys of a bar from a menu resource's first two top-level items.
std::optional<std::vector<SoftKey>> SoftKeysFromMenu(HINSTANCE instance, UINT menuId);
// The keys of a bar from a menu-bar data resource (RT_RCDATA, or the type "SHMENUBAR").
std::optional<std::vector<SoftKey>> SoftKeysFromBarData(HINSTANCE instance, UINT barId);

// Creates the bar window for owner with the keys; null when it cannot.
HWND CreateMenuBarWindow(HWND owner, std::vector<SoftKey> keys, const SHMENUBARINFO& info);

}  // namespace tapcel::aygshell
