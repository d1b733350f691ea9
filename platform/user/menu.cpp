// Menus: what the soft-key bar reads (items, their ids and texts, pop-ups).
#include <algorithm>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// An unknown or already destroyed handle gives null, which the functions below turn into their own
// failure values.
Menu* FindMenu(HMENU menu) {
  auto& menus = State().menus;
  auto it = menus.find(reinterpret_cast<std::uintptr_t>(menu));
  return it == menus.end() ? nullptr : &it->second;
}

// The counter moves on before use and is not wound back when a menu is destroyed, so an old handle
// does not come to name a newer menu.
HMENU NewMenu(bool popup) {
  UserState& state = State();
  state.nextMenu += 4;
  state.menus[state.nextMenu].popup = popup;
  return reinterpret_cast<HMENU>(state.nextMenu);
}

// The item a position or a command id names; by command, pop-ups are searched too.
Menu::Item* FindItem(HMENU menu, UINT item, bool byPosition) {
  // The result points into a menu's item vector, so inserting into or removing from that menu
  // makes it invalid. Use it before any such change.
  Menu* m = FindMenu(menu);
  if (m == nullptr) {
    return nullptr;
  }
  if (byPosition) {
    return item < m->items.size() ? &m->items[item] : nullptr;
  }
  // Depth first in item order, and the first match wins. A pop-up entry itself never matches by
  // command; only its contents are searched, and a pop-up whose menu is gone is passed over.
  for (Menu::Item& i : m->items) {
    if ((i.flags & MF_POPUP) == 0 && i.id == item) {
      return &i;
    }
    if ((i.flags & MF_POPUP) != 0) {
      if (Menu::Item* inner = FindItem(i.subMenu, item, false)) {
        return inner;
      }
    }
  }
  return nullptr;
}

Menu::Item MakeItem(UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text) {
  Menu::Item item;
  // MF_BYPOSITION tells how to find a place, not what the item is. Left in, it would come back out
  // of GetMenuState.
  item.flags = flags & ~static_cast<UINT>(MF_BYPOSITION);
  if ((flags & MF_POPUP) != 0) {
    item.subMenu = reinterpret_cast<HMENU>(idOrSubMenu);
  } else {
    item.id = static_cast<UINT>(idOrSubMenu);
  }
  if ((flags & MF_SEPARATOR) == 0) {
    item.text = ToString(text);
  }
  return item;
}

// An entry with children becomes a pop-up even if its flags do not say so. The submenu is built
// first because its handle is what the parent's entry stores.
HMENU BuildMenu(const std::vector<MenuItemResource>& items, bool popup) {
  HMENU menu = NewMenu(popup);
  for (const MenuItemResource& r : items) {
    if (!r.items.empty() || (r.flags & MF_POPUP) != 0) {
      HMENU sub = BuildMenu(r.items, true);
      AppendMenuW(menu, r.flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), r.text.c_str());
    } else {
      AppendMenuW(menu, r.flags, r.id, r.text.c_str());
    }
  }
  return menu;
}

}  // namespace

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
  const ResourceTable* table = TableOf(instance);
  if (table == nullptr || name == nullptr) {
    return nullptr;
  }
  ResourceName wanted(name);
  for (const MenuResource& m : table->menus) {
    if (m.name == wanted) {
      // Each load builds a fresh set of menus, so changes to one copy do not show in another, and
      // each copy needs its own DestroyMenu.
      return BuildMenu(m.items, false);
    }
  }
  return nullptr;
}

HMENU CreateMenu() {
  return NewMenu(false);
}
HMENU CreatePopupMenu() {
  return NewMenu(true);
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text) {
  Menu* m = FindMenu(menu);
  if (m == nullptr) {
    return FALSE;
  }
  m->items.push_back(MakeItem(flags, idOrSubMenu, text));
  return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text) {
  Menu* m = FindMenu(menu);
  if (m == nullptr) {
    return FALSE;
  }
  // The end is the fallback for both ways of naming a place: in a menu of 3 items, position 9
  // becomes 3, and a command id not found among this menu's own items also appends.
  std::size_t index = m->items.size();
  if ((flags & MF_BYPOSITION) != 0) {
    index = std::min<std::size_t>(position, m->items.size());
  } else {
    for (std::size_t i = 0; i < m->items.size(); ++i) {
      if (m->items[i].id == position) {
        index = i;
        break;
      }
    }
  }
  m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(index),
                  MakeItem(flags, idOrSubMenu, text));
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  // Taking an item out leaves its submenu alive, so the caller can attach it elsewhere; DeleteMenu
  // is the one that destroys it.
  Menu* m = FindMenu(menu);
  Menu::Item* item = FindItem(menu, position, (flags & MF_BYPOSITION) != 0);
  if (m == nullptr || item == nullptr) {
    return FALSE;
  }
  for (auto it = m->items.begin(); it != m->items.end(); ++it) {
    if (&*it == item) {
      m->items.erase(it);
      return TRUE;
    }
  }
  return FALSE;  // the item lives in a pop-up: removed from there only by that menu
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  Menu::Item* item = FindItem(menu, position, (flags & MF_BYPOSITION) != 0);
  // The submenu's handle is read before the removal, which invalidates item. It is destroyed only
  // once the removal has succeeded, so a failed call leaves the menu intact.
  HMENU sub = item == nullptr ? nullptr : item->subMenu;
  if (!RemoveMenu(menu, position, flags)) {
    return FALSE;
  }
  if (sub != nullptr) {
    DestroyMenu(sub);
  }
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = FindMenu(menu);
  // -1 sets a bad handle apart from an empty menu, which gives 0.
  return m == nullptr ? -1 : static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu::Item* item = position < 0 ? nullptr : FindItem(menu, static_cast<UINT>(position), true);
  // A pop-up entry has no command id, so it answers -1 just as a position outside the menu does.
  if (item == nullptr || (item->flags & MF_POPUP) != 0) {
    return static_cast<UINT>(-1);
  }
  return item->id;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int bufferSize, UINT flags) {
  Menu::Item* i = FindItem(menu, item, (flags & MF_BYPOSITION) != 0);
  if (i == nullptr) {
    return 0;
  }
  // Without a usable buffer the answer is the text's length, not counting the terminating null, so
  // a caller can size one.
  if (buffer == nullptr || bufferSize <= 0) {
    return static_cast<int>(i->text.size());
  }
  return CopyText(i->text, buffer, bufferSize);
}

HMENU GetSubMenu(HMENU menu, int position) {
  Menu::Item* item = position < 0 ? nullptr : FindItem(menu, static_cast<UINT>(position), true);
  return item == nullptr ? nullptr : item->subMenu;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info) {
  Menu::Item* i = FindItem(menu, item, byPosition != FALSE);
  if (i == nullptr || info == nullptr) {
    return FALSE;
  }
  if ((info->fMask & MIIM_ID) != 0) {
    info->wID = i->id;
  }
  if ((info->fMask & MIIM_SUBMENU) != 0) {
    info->hSubMenu = i->subMenu;
  }
  if ((info->fMask & MIIM_STATE) != 0) {
    info->fState = i->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  }
  if ((info->fMask & MIIM_TYPE) != 0) {
    info->fType = i->flags & MF_SEPARATOR;
    // cch is the buffer's size going in and the text's length coming out, so it must be set again
    // before each call that reads text. With no buffer, "Save" gives 4.
    if (info->dwTypeData != nullptr && info->cch > 0) {
      info->cch =
          static_cast<UINT>(CopyText(i->text, info->dwTypeData, static_cast<int>(info->cch)));
    } else {
      info->cch = static_cast<UINT>(i->text.size());
    }
  }
  return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu::Item* i = FindItem(menu, item, (flags & MF_BYPOSITION) != 0);
  if (i == nullptr) {
    return static_cast<UINT>(-1);
  }
  UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together and the others, such as the check mark, are kept. MF_ENABLED
  // is 0, so passing it simply clears them. The result is the state before the change.
  i->flags = (i->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) |
             (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu::Item* i = FindItem(menu, item, (flags & MF_BYPOSITION) != 0);
  if (i == nullptr) {
    return static_cast<DWORD>(-1);
  }
  DWORD old = i->flags & MF_CHECKED;
  i->flags = (i->flags & ~static_cast<UINT>(MF_CHECKED)) | (flags & MF_CHECKED);
  return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Menu::Item* i = FindItem(menu, item, (flags & MF_BYPOSITION) != 0);
  // -1 has every bit set, so a caller must compare with it before testing single flags.
  return i == nullptr ? static_cast<UINT>(-1) : i->flags;
}

BOOL DestroyMenu(HMENU menu) {
  Menu* m = FindMenu(menu);
  if (m == nullptr) {
    return FALSE;
  }
  // The submenu handles are copied out because erasing the menu frees its items.
  std::vector<HMENU> subs;
  for (const Menu::Item& i : m->items) {
    if (i.subMenu != nullptr) {
      subs.push_back(i.subMenu);
    }
  }
  // The menu goes before its submenus, so a menu reached again through its own pop-ups is no
  // longer found and the recursion ends.
  State().menus.erase(reinterpret_cast<std::uintptr_t>(menu));
  for (HMENU sub : subs) {
    DestroyMenu(sub);
  }
  return TRUE;
}
