// Resource ids of the launcher.
#pragma once

#define IDD_TAPCEL_ES_DIALOG 102
#define IDR_MAINFRAME 128
#define IDR_MENU_PAGES 129
#define IDM_PREV_PAGE 32771
#define IDM_NEXT_PAGE 32772
