// Turning a ShellExecuteEx request into the program to start: the pure and file-system part,
// kept apart from the spawning so that tests can ask what would be run.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/shell/process_spawn.h"

namespace tapcel::shell {

struct ExecutePlan {
  DWORD error = 0;  // an ERROR_ reason when nothing can be started
  SpawnRequest spawn;
};

// file and parameters in UTF-8; directory may be empty.
ExecutePlan PlanOpen(const std::string& file, const std::string& parameters,
                     const std::string& directory);

// The argument vector that runs argv in a terminal; argv itself when no terminal is found.
std::vector<std::string> InTerminal(std::vector<std::string> argv);

}  // namespace tapcel::shell
