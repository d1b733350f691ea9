// Resource and control ids of the settings editor.
#pragma once

// Strings
#define IDS_APP_TITLE 1
#define IDS_WINDOW_CLASS 3
#define IDS_OK 104
#define IDS_CANCEL 40006

#define IDI_TAPCELSETTING 101
#define IDR_ACCELERATORS 3
#define IDR_MAIN_MENU 102  // the menu and the menu-bar resource
#define IDD_ENTRY 103

// The main window's controls and commands
#define IDC_ENTRY_LIST 1000
#define IDC_ADD 1001
#define IDC_EDIT 1002
#define IDC_DELETE 1003
#define IDC_MOVE_TO_END 1004
#define IDC_MOVE_UP 1005
#define IDC_MOVE_DOWN 1006
#define IDM_OK 40001
#define IDM_CTRL_A 40003
#define IDM_CANCEL 40007
#define IDM_CTRL_Q 1

// The entry dialog's controls, its own ids
#define IDC_NAME_FIELD 1001
#define IDC_PATH_FIELD 1002
#define IDC_BROWSE 1003
#define IDC_PARAM_FIELD 1004
#define IDC_ENTRY_OK 1005
#define IDC_ENTRY_CANCEL 1006
