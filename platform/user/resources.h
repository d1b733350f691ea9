// Resources (strings, icons, menus, dialog templates, accelerators, raw data), menus and
// accelerators, and the program's module handle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/user/dialog.h"

// Resource types
#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_ACCELERATOR MAKEINTRESOURCEW(9)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

// Menu item flags
#define MF_STRING 0x00000000
#define MF_ENABLED 0x00000000
#define MF_GRAYED 0x00000001
#define MF_DISABLED 0x00000002
#define MF_UNCHECKED 0x00000000
#define MF_CHECKED 0x00000008
#define MF_POPUP 0x00000010
#define MF_SEPARATOR 0x00000800
#define MF_BYCOMMAND 0x00000000
#define MF_BYPOSITION 0x00000400
#define MFT_STRING MF_STRING
#define MFT_SEPARATOR MF_SEPARATOR
#define MFS_ENABLED MF_ENABLED
#define MFS_GRAYED 0x00000003
#define MFS_CHECKED MF_CHECKED
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_TYPE 0x00000010

struct MENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;      // MIIM_TYPE: MFT_STRING or MFT_SEPARATOR
  UINT fState;     // MIIM_STATE: MFS_GRAYED, MFS_CHECKED
  UINT wID;        // MIIM_ID
  HMENU hSubMenu;  // MIIM_SUBMENU
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  DWORD dwItemData;
  LPWSTR dwTypeData;  // MIIM_TYPE with MFT_STRING: buffer for the text, cch its size
  UINT cch;           // in: buffer size; out: text length
};

// Accelerators
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

// The program's module handle (GetModuleHandleW(nullptr)); other names give null.
HMODULE GetModuleHandleW(LPCWSTR moduleName);

// Resources of a module. FindResourceW, LoadResource and LockResource give: for RT_DIALOG a
// pointer to the module's tapcel::user::DialogTemplate (so a relayout can read the controls'
// rectangles); for raw data (RT_RCDATA and custom types) its bytes; for other kinds null.
// SizeofResource gives the byte count (sizeof(DialogTemplate) for a dialog).
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

// With bufferSize 0, writes a pointer to the read-only string into buffer and returns its
// length. Otherwise copies at most bufferSize - 1 characters and a terminator.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferSize);
// The image closest to the large-icon size (SM_CXICON), preferring the next larger one; the
// same icon handle for every call with the same name (a shared resource icon: DestroyIcon on
// it is harmless).
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
// Any of the icon's images, the one closest to width x height (0 x 0: the large-icon size).
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define LR_DEFAULTCOLOR 0x0000
#define LR_SHARED 0x8000
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
HCURSOR SetCursor(HCURSOR cursor);

// Menus
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);              // -1 for an unknown menu
UINT GetMenuItemID(HMENU menu, int position);  // -1 (as UINT) for a pop-up or a bad position
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int bufferSize, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info);
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
BOOL DestroyMenu(HMENU menu);  // with its sub-menus

// Accelerators: TranslateAcceleratorW turns a matching WM_KEYDOWN (WM_SYSKEYDOWN) into
// WM_COMMAND with HIWORD(wParam) 1, sent to hwnd, and returns nonzero.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int TranslateAcceleratorW(HWND hwnd, HACCEL table, MSG* msg);

// A program's resources, given once at its start.
namespace tapcel::user {

// A resource name or type: a small integer, or a string (u"CEUX", u"HI_RES_AWARE").
struct ResourceName {
  int id = 0;
  std::u16string text;  // empty: the integer id names it

  ResourceName() = default;
  ResourceName(int number) : id(number) {}
  ResourceName(const char16_t* name);  // an integer resource pointer or a string
  bool operator==(const ResourceName& other) const = default;
};

struct MenuItemResource {
  UINT id = 0;             // command id; unused for a pop-up
  std::u16string text;     // empty with MF_SEPARATOR
  UINT flags = MF_STRING;  // MF_GRAYED, MF_CHECKED, MF_SEPARATOR; MF_POPUP when items is filled
  std::vector<MenuItemResource> items;  // a pop-up's items

  MenuItemResource() = default;
  MenuItemResource(UINT command, std::u16string label, UINT itemFlags = MF_STRING,
                   std::vector<MenuItemResource> popupItems = {})
      : id(command), text(std::move(label)), flags(itemFlags), items(std::move(popupItems)) {}
};

struct IconResource {
  ResourceName name;
  std::vector<std::vector<std::uint8_t>> pngImages;  // PNG file bytes, one per size
};
struct MenuResource {
  ResourceName name;
  std::vector<MenuItemResource> items;
};
struct DialogResource {
  ResourceName name;
  DialogTemplate dialog;
};
struct AcceleratorResource {
  ResourceName name;
  std::vector<ACCEL> entries;
};
struct DataResource {
  ResourceName type;  // RT_RCDATA (10) or a custom type such as u"SHMENUBAR" or u"CEUX"
  ResourceName name;
  std::vector<std::uint8_t> bytes;
};
struct StringResource {
  UINT id = 0;
  std::u16string text;
};

struct ResourceTable {
  std::vector<StringResource> strings;
  std::vector<IconResource> icons;
  std::vector<MenuResource> menus;
  std::vector<DialogResource> dialogs;
  std::vector<AcceleratorResource> accelerators;
  std::vector<DataResource> data;
};

// The program's resources: a program defines this function once (a strong definition
// replaces the layer's weak default, which gives an empty table). It is read at the first
// resource look-up of the module GetModuleHandleW(nullptr), and again after Layer().Reset().
const ResourceTable& ProgramResources();

// Registers a table for a module explicitly (tests, or a second module); it takes precedence
// over ProgramResources() for that module and lives until Layer().Reset(). The table must
// outlive its use, the icons loaded from it included (they read its PNG bytes when first drawn).
void RegisterResources(HINSTANCE module, const ResourceTable* table);

}  // namespace tapcel::user
