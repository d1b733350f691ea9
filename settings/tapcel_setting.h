// The settings editor's window code: the entry function, the main window and its list
// operations, the entry dialog and the picker.
#pragma once

#include "platform/aygshell/aygshell.h"
#include "platform/commdlg/commdlg.h"
#include "platform/user/user.h"

// The entry list box (control 1000 of the main window), read by the list operations and the
// entry dialog. Set when the controls are made.
extern HWND g_hwndEntryList;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void CreateMainControls(HWND hwnd);
HWND CreateMainMenuBar(HWND hwnd);
bool HasSelection(HWND hwnd);
// Writes the list in display order; on failure tells the user why, and gives false.
bool SaveList(HWND hwnd);

INT_PTR CALLBACK AddEntryDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EditEntryDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
bool CommitAdd(HWND hDlg);
bool CommitEdit(HWND hDlg);
int PickProgramFile(OPENFILENAME* ofn);
void ApplyPickedPath(HWND hDlg, const char16_t* path);
