// The application framework the launcher is written against: CObject ... CWinApp, CWnd,
// CDialog, CDC, CPaintDC, message maps and the start-up. Programs include this one header.
#pragma once

#include "platform/aygshell/aygshell.h"
#include "platform/mfc/cmd_target.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/instance_window.h"
#include "platform/mfc/msgmap.h"
#include "platform/mfc/msgmap_thunks.h"
#include "platform/mfc/object.h"
#include "platform/mfc/relayout.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/win_thread.h"
#include "platform/mfc/wnd.h"
#include "platform/user/user.h"
