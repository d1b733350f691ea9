/*
 * Hands out the shell's one state, held by the layer, and makes sure that icon answers found since
 * the last write reach disk before it is destroyed.
 */
#include "platform/shell/shell_state.h"

#include "platform/shell/app_icons.h"
#include "platform/shell/icon_theme.h"
#include "platform/shell/resolved_icon_cache.h"

namespace tapcel::shell {

ShellState::ShellState() = default;
ShellState::~ShellState() {
  StoreKnownIcons();
}

void ShellState::StoreKnownIcons() {
  if (knownIconsChanged && knownIcons) {
    StoreResolvedIcons(*knownIcons);
  }
  knownIconsChanged = false;
}

ShellState& State() {
  return Layer().Of<ShellState>(Service::Shell);
}

}  // namespace tapcel::shell
