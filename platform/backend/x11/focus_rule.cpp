/*
 * Both tests must pass, so NotifyGrab and NotifyUngrab drop out, and only NotifyAncestor,
 * NotifyVirtual, NotifyNonlinear and NotifyNonlinearVirtual get through as details.
 */
#include "platform/backend/x11/focus_rule.h"

#include <X11/X.h>

namespace tapcel::backend::x11 {

bool IsRealFocusChange(int mode, int detail) {
  const bool ungrabbed = mode == NotifyNormal || mode == NotifyWhileGrabbed;
  const bool ownWindow = detail != NotifyInferior && detail != NotifyPointer &&
                         detail != NotifyPointerRoot && detail != NotifyDetailNone;
  return ungrabbed && ownWindow;
}

}  // namespace tapcel::backend::x11
