/*
 * The one LayerState is built on first use and Reset at exit.
 */
#include "platform/base/layer_state.h"

namespace tapcel {

LayerState& Layer() {
  static LayerState state;
  return state;
}

}  // namespace tapcel
