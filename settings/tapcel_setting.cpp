// The settings editor's entry function and main window: the entry list, six buttons and the
// soft keys "OK" and "CANCEL".
#include "settings/tapcel_setting.h"

#include <cerrno>

#include "platform/crt/crt.h"
#include "platform/crt/utf.h"
#include "programlist/program_list.h"
#include "settings/entry_store.h"
#include "settings/list_box_rows.h"
#include "settings/list_operations.h"
#include "settings/list_save.h"
#include "settings/resource.h"

HWND g_hwndEntryList = nullptr;

namespace {

constexpr int kTitleSize = 100;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_MULTILINE | BS_PUSHBUTTON;

// What the main window keeps for its life: the menu bar, the activation record and the part
// of a long list file that was not read, to be written back after the entries shown.
struct MainWindowData {
  HWND menuBar = nullptr;
  SHACTIVATEINFO activateInfo{};
  const ReadStop* unreadRest = nullptr;
};

MainWindowData* DataOf(HWND hwnd) {
  return reinterpret_cast<MainWindowData*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

struct ButtonPlace {
  const char16_t* caption;
  int x, y, width, height;
  int id;
};

// On a desktop the buttons and the list take the focus by Tab as well.
constexpr DWORD kDesktopTabStop = WS_TABSTOP;

constexpr ButtonPlace kButtons[] = {
    {u"上へ移動", 130, 5, 90, 30, IDC_MOVE_UP},
    {u"下へ移動", 130, 40, 90, 30, IDC_MOVE_DOWN},
    {u"最後尾へ", 130, 75, 90, 30, IDC_MOVE_TO_END},
    {u"追加", 5, 205, 70, 30, IDC_ADD},
    {u"編集", 80, 205, 70, 30, IDC_EDIT},
    {u"削除", 155, 205, 70, 30, IDC_DELETE},
};

HMENU ControlId(int id) {
  return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

void OpenEntryDialog(HWND hwnd, DLGPROC dialogProc) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDD_ENTRY), RT_DIALOG);
  HGLOBAL loaded = LoadResource(instance, found);
  DialogBoxIndirectParamW(instance, static_cast<LPCDLGTEMPLATEW>(LockResource(loaded)), hwnd,
                          dialogProc, 0);
}

// The device closes the window and loses the edits when the file cannot be written, saying
// nothing; here the user learns why, and the window stays open with its edits.
void TellSaveFailure(HWND hwnd, const std::u16string& path, int error) {
  const std::u16string text = SaveFailureText(path, error);
  MessageBoxW(hwnd, text.c_str(), u"保存できません", MB_OK | MB_ICONERROR);
}

void OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  ListBoxRows rows(g_hwndEntryList);
  switch (LOWORD(wParam)) {
    case IDC_ADD:
      OpenEntryDialog(hwnd, AddEntryDlgProc);
      break;
    case IDC_EDIT:
      if (HasSelection(hwnd)) {
        OpenEntryDialog(hwnd, EditEntryDlgProc);
      }
      break;
    case IDC_DELETE:
      DeleteSelected(rows);
      break;
    case IDC_MOVE_TO_END:
      MoveToEnd(rows);
      break;
    case IDC_MOVE_UP:
      MoveUp(rows);
      break;
    case IDC_MOVE_DOWN:
      MoveDown(rows);
      break;
    case IDM_OK:
      if (SaveList(hwnd)) {
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
      }
      break;
    case IDM_CANCEL:
      SendMessageW(hwnd, WM_CLOSE, 0, 0);
      break;
    default:
      DefWindowProcW(hwnd, WM_COMMAND, wParam, lParam);
      break;
  }
}

LRESULT OnCreate(HWND hwnd, const CREATESTRUCTW* create) {
  auto* data = new MainWindowData;
  data->unreadRest = static_cast<const ReadStop*>(create->lpCreateParams);
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
  CreateMainControls(hwnd);
  data->menuBar = CreateMainMenuBar(hwnd);
  data->activateInfo = SHACTIVATEINFO{};
  data->activateInfo.cbSize = sizeof(SHACTIVATEINFO);
  return 0;
}

void ShrinkByMenuBar(HWND hwnd) {
  MainWindowData* data = DataOf(hwnd);
  if (data == nullptr || data->menuBar == nullptr) {
    return;
  }
  RECT window;
  RECT bar;
  GetWindowRect(hwnd, &window);
  GetWindowRect(data->menuBar, &bar);
  window.bottom -= bar.bottom - bar.top;
  MoveWindow(hwnd, window.left, window.top, window.right - window.left, window.bottom - window.top,
             FALSE);
}

int RunMessageLoop(HWND hwnd) {
  HACCEL accelerators =
      LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    if (TranslateAcceleratorW(msg.hwnd, accelerators, &msg)) {
      continue;
    }
    // The device's window takes no Tab; on a desktop Tab moves between the controls.
    if (IsWindow(hwnd) && IsDialogMessageW(hwnd, &msg)) {
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

void CreateMainControls(HWND hwnd) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  g_hwndEntryList =
      CreateWindowExW(0, u"LISTBOX", nullptr,
                      WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | kDesktopTabStop,
                      5, 5, 125, 200, hwnd, ControlId(IDC_ENTRY_LIST), instance, nullptr);
  for (int i = 0; i < EntryStore::Count(); ++i) {
    SendMessageW(g_hwndEntryList, LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(EntryStore::At(i)->name));
  }
  for (const ButtonPlace& b : kButtons) {
    CreateWindowExW(0, u"BUTTON", b.caption, kButtonStyle | kDesktopTabStop, b.x, b.y, b.width,
                    b.height, hwnd, ControlId(b.id), instance, nullptr);
  }
}

HWND CreateMainMenuBar(HWND hwnd) {
  SHMENUBARINFO mbi{};
  mbi.cbSize = sizeof(SHMENUBARINFO);
  mbi.hwndParent = hwnd;
  mbi.nToolBarId = IDR_MAIN_MENU;
  mbi.hInstRes = GetModuleHandleW(nullptr);
  if (!SHCreateMenuBar(&mbi)) {
    return nullptr;
  }
  return mbi.hwndMB;
}

bool HasSelection(HWND) {
  return SendMessageW(g_hwndEntryList, LB_GETCURSEL, 0, 0) != LB_ERR;
}

bool SaveList(HWND hwnd) {
  // The list read may be a default beside the programs; a save goes where the user's own list
  // lives, made the first time.
  const ProgramListPlace place = ProgramListPlaceNow();
  const std::u16string& path = place.save;
  MainWindowData* data = DataOf(hwnd);
  const ReadStop noRest;
  int error = 0;
  const std::string bytes = SavedListBytes(
      EntriesInDisplayOrder(ListBoxRows(g_hwndEntryList)),
      data != nullptr && data->unreadRest != nullptr ? *data->unreadRest : noRest, &error);
  if (error == 0 && path.empty()) {
    error = ENAMETOOLONG;
  }
  if (error == 0 && place.save != place.read) {
    error = MakeFoldersFor(crt::Utf8FromUtf16(path));
  }
  if (error == 0) {
    error = ReplaceListFile(crt::Utf8FromUtf16(path), bytes).error;
  }
  if (error != 0) {
    TellSaveFailure(hwnd, path, error);
    return false;
  }
  return true;
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_COMMAND:
      OnCommand(hwnd, wParam, lParam);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      if (MainWindowData* data = DataOf(hwnd); data != nullptr && data->menuBar != nullptr) {
        DestroyWindow(data->menuBar);
      }
      g_hwndEntryList = nullptr;
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      delete DataOf(hwnd);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_ACTIVATE:
      if (MainWindowData* data = DataOf(hwnd)) {
        SHHandleWMActivate(hwnd, wParam, lParam, &data->activateInfo, 0);
      }
      return 0;
    case WM_SETTINGCHANGE:
      if (MainWindowData* data = DataOf(hwnd)) {
        SHHandleWMSettingChange(hwnd, wParam, lParam, &data->activateInfo);
      }
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int nCmdShow) {
  char16_t windowClass[kTitleSize] = {};
  char16_t title[kTitleSize] = {};
  LoadStringW(hInstance, IDS_WINDOW_CLASS, windowClass, kTitleSize);
  LoadStringW(hInstance, IDS_APP_TITLE, title, kTitleSize);

  if (HWND running = FindWindowW(windowClass, title)) {
    // The lowest bit brings the window's owned windows (an open entry dialog) along.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<UINT_PTR>(running) | 0x1));
    return 0;
  }

  ReadStop unreadRest;
  for (ProgramEntry& entry : ReadProgramList(kSettingsEntryLimit, &unreadRest)) {
    EntryStore::Push(new ProgramEntry(entry));
  }

  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = hInstance;
  wc.hIcon = LoadIconW(hInstance, MAKEINTRESOURCEW(IDI_TAPCELSETTING));
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = windowClass;
  RegisterClassW(&wc);

  // The unread rest rides on the creation parameter, which the device's window leaves empty.
  HWND hwnd =
      CreateWindowExW(0, windowClass, title, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, hInstance, &unreadRest);
  if (hwnd == nullptr) {
    EntryStore::Clear();
    return 0;
  }
  ShrinkByMenuBar(hwnd);
  ShowWindow(hwnd, nCmdShow);
  UpdateWindow(hwnd);
  // The device leaves the focus on the window; on a desktop the arrows should move in the list
  // at once.
  SetFocus(g_hwndEntryList);

  const int exitCode = RunMessageLoop(hwnd);
  EntryStore::Clear();
  return exitCode;
}
