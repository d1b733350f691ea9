// The window manager of the layer: windows, classes, messages and the queue, focus and
// activation, dialogs and the dialog manager, controls, message box, menus, accelerators,
// resources, system metrics and the module handle. Programs include this one header.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/gdi.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/resources.h"
#include "platform/user/window.h"
