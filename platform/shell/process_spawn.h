// Starting a program detached from the caller, quickly, and knowing whether exec succeeded.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tapcel::shell {

struct SpawnRequest {
  std::string program;            // the file to execute (a path; no PATH search here)
  std::vector<std::string> argv;  // argv[0] included
  std::string directory;          // empty: the caller's working directory
  // "NAME=value" entries that replace or add to the caller's environment for the program.
  std::vector<std::string> environment;
};

struct SpawnResult {
  pid_t pid = 0;  // the started program; 0 on failure
  int error = 0;  // errno of the failed step (exec, chdir, fork)
};

// Starts the program in a session of its own (setsid), with default signal handling and an
// empty signal mask, stdin from /dev/null, stdout and stderr inherited and no other descriptor,
// the caller's environment with the request's entries. The program is the grandchild of the caller:
// the intermediate process exits at once and is reaped here, so the program is never the caller's
// zombie. Returns after the program's exec succeeded or failed.
SpawnResult SpawnDetached(const SpawnRequest& request);

}  // namespace tapcel::shell
