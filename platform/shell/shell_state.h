// The shell's process-wide state, kept in the layer's one state object: the icon caches and the
// table of process handles. Created on first use; a layer reset drops it, so a test that
// changes the XDG folders or the theme starts from nothing.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/base/layer_state.h"
#include "platform/base/wintypes.h"

namespace tapcel::shell {

class IconFinder;
class AppIconMap;
struct ResolvedIconTable;
}  // namespace tapcel::shell

namespace tapcel::gdi {
struct ArgbImage;
}  // namespace tapcel::gdi

namespace tapcel::shell {

struct ShellState : ServiceState {
  ShellState();
  ~ShellState() override;

  std::unique_ptr<IconFinder> icons;  // made by the first icon request
  std::unique_ptr<AppIconMap> apps;   // made by the first executable's icon
  // Decoded and scaled icon images by file and size, in the icon form that the icons handed out
  // share; null for a file that did not decode.
  std::unordered_map<std::string, std::shared_ptr<const gdi::ArgbImage>> images;
  std::unique_ptr<ResolvedIconTable> knownIcons;  // files' icons resolved by earlier runs
  bool knownIconsChanged = false;                 // answers found since they were written
  void StoreKnownIcons();
  std::map<std::uintptr_t, pid_t> processes;  // handle value -> the started program
  std::uintptr_t nextProcessHandle = 0x100;
};

ShellState& State();

}  // namespace tapcel::shell
