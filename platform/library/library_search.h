// Where a library name is looked for: a pure rule over the name and the executable's folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tapcel::library {

struct Candidate {
  std::string file;           // a path, or for the system's search a bare name
  bool systemSearch = false;  // the dynamic loader looks the bare name up on its own path
};

// The places to try, in order. A bare name: beside the executable, then the system's library
// path. An absolute path: itself. A relative path with a slash: against the executable's
// folder. Each place tries the name and then its .so twin. Empty for an empty name, and for a
// relative one when the executable's folder is unknown: the working folder is never used.
std::vector<Candidate> SearchPlan(std::string_view name, std::string_view executableFolder);

// The same name ending in .so for a name ending in .dll (in any letter case), else empty.
std::string SharedObjectTwin(std::string_view name);

}  // namespace tapcel::library
