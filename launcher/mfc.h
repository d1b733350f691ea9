// Everything the launcher's window code uses from the framework and the platform.
#pragma once

#include "platform/aygshell/aygshell.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/afxwin.h"
#include "platform/shell/shell.h"
#include "platform/user/user.h"
