// Where a bar's soft keys come from: a menu resource or a menu-bar data resource.
#include <string>

#include "platform/aygshell/menu_bar.h"
#include "platform/aygshell/menu_bar_resource.h"

namespace tapcel::aygshell {
namespace {

// The buffer takes 127 characters and the terminator, so a longer label is cut. An item without
// text, or a failed call, gives an empty string.
std::u16string MenuItemText(HMENU menu, int position) {
  char16_t text[128] = {};
  int length =
      ::GetMenuStringW(menu, static_cast<UINT>(position), text, ARRAYSIZE(text), MF_BYPOSITION);
  return length > 0 ? std::u16string(text, static_cast<std::size_t>(length)) : u"";
}

// Searches only the top level of the menu. A pop-up there reports the id -1, which no 16-bit
// command from the bar data can equal. Without the menu or a match the label is empty, and the key
// still exists.
std::u16string MenuTextOfCommand(HINSTANCE instance, UINT menuId, UINT command) {
  HMENU menu = ::LoadMenuW(instance, MAKEINTRESOURCEW(menuId));
  std::u16string text;
  for (int position = 0; menu != nullptr && position < ::GetMenuItemCount(menu); ++position) {
    if (::GetMenuItemID(menu, position) == command) {
      text = MenuItemText(menu, position);
      break;
    }
  }
  if (menu != nullptr) {
    ::DestroyMenu(menu);
  }
  return text;
}

// Tries RT_RCDATA first and the named type second. The size is written only on success, so the
// caller has to set it beforehand; the bytes belong to the module and are not freed.
const std::uint8_t* FindBarData(HINSTANCE instance, UINT barId, std::size_t* size) {
  const LPCWSTR types[] = {RT_RCDATA, u"SHMENUBAR"};
  for (LPCWSTR type : types) {
    HRSRC found = ::FindResourceW(instance, MAKEINTRESOURCEW(barId), type);
    if (found == nullptr) {
      continue;
    }
    const void* bytes = ::LockResource(::LoadResource(instance, found));
    if (bytes != nullptr) {
      *size = ::SizeofResource(instance, found);
      return static_cast<const std::uint8_t*>(bytes);
    }
  }
  return nullptr;
}

}  // namespace

// No value means that the menu could not be loaded, and SHCreateMenuBar then fails; an empty
// vector is a valid bar without keys.
std::optional<std::vector<SoftKey>> SoftKeysFromMenu(HINSTANCE instance, UINT menuId) {
  HMENU menu = ::LoadMenuW(instance, MAKEINTRESOURCEW(menuId));
  if (menu == nullptr) {
    return std::nullopt;
  }
  std::vector<SoftKey> keys;
  int count = ::GetMenuItemCount(menu);
  // Stops on the number of keys, not positions, so a separator costs no key: separator, A, B gives
  // A on the left and B on the right.
  for (int position = 0; position < count && keys.size() < kSoftKeyCount; ++position) {
    UINT state = ::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
    if ((state & MF_SEPARATOR) != 0) {
      continue;
    }
    SoftKey key;
    // A pop-up item shows its label but, with no menu to open here, sends nothing.
    UINT id = ::GetMenuItemID(menu, position);
    key.command = id != static_cast<UINT>(-1) ? id : 0;
    key.label = MenuItemText(menu, position);
    // Command 0 marks a pop-up, which is shown greyed.
    key.enabled = key.command != 0 && (state & (MF_GRAYED | MF_DISABLED)) == 0;
    keys.push_back(key);
  }
  ::DestroyMenu(menu);
  return keys;
}

std::optional<std::vector<SoftKey>> SoftKeysFromBarData(HINSTANCE instance, UINT barId) {
  std::size_t size = 0;
  const std::uint8_t* bytes = FindBarData(instance, barId, &size);
  // A missing resource needs no check of its own: it arrives as null with size 0, which the parser
  // refuses.
  std::optional<MenuBarData> data = ParseMenuBarData(bytes, size);
  if (!data) {
    return std::nullopt;
  }
  std::vector<SoftKey> keys;
  for (const MenuBarButtonData& button : data->buttons) {
    if (keys.size() == kSoftKeyCount) {
      break;
    }
    SoftKey key;
    key.command = button.command;
    key.enabled = (button.state & TBSTATE_ENABLED) != 0;
    char16_t text[128] = {};
    // The label string comes first; with id 0, or a string that cannot be loaded, the text of the
    // menu item with the same command stands in.
    if (button.labelString != 0 &&
        ::LoadStringW(instance, button.labelString, text, ARRAYSIZE(text)) > 0) {
      key.label = text;
    } else {
      key.label = MenuTextOfCommand(instance, data->menuId, button.command);
    }
    keys.push_back(key);
  }
  return keys;
}

}  // namespace tapcel::aygshell
