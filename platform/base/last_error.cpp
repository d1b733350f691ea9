/*
 * Both calls reach one slot in the layer's state, zeroed by its Reset.
 */
#include "platform/base/last_error.h"

#include "platform/base/layer_state.h"

DWORD GetLastError() {
  return tapcel::Layer().LastError();
}

void SetLastError(DWORD error) {
  tapcel::Layer().LastError() = error;
}
