#include "platform/library/library_search.h"

namespace tapcel::library {
namespace {

bool EndsWithDll(std::string_view name) {
  // ".dll" alone is a name without a stem, a whole file name of its own.
  if (name.size() <= 4 || name[name.size() - 5] == '/') {
    return false;
  }
  std::string_view suffix = name.substr(name.size() - 4);
  return suffix[0] == '.' && (suffix[1] | 0x20) == 'd' && (suffix[2] | 0x20) == 'l' &&
         (suffix[3] | 0x20) == 'l';
}

void AddWithTwin(std::vector<Candidate>& plan, const std::string& file, bool systemSearch) {
  plan.push_back(Candidate{file, systemSearch});
  std::string twin = SharedObjectTwin(file);
  if (!twin.empty()) {
    plan.push_back(Candidate{std::move(twin), systemSearch});
  }
}

std::string InFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.back() != '/') {
    path += '/';
  }
  path += name;
  return path;
}

}  // namespace

// The layer's choice: the programs name their libraries as the device does (gsgetfile.dll), and
// the Linux build of such a library is named with .so.
std::string SharedObjectTwin(std::string_view name) {
  if (!EndsWithDll(name)) {
    return {};
  }
  return std::string(name.substr(0, name.size() - 4)) + ".so";
}

std::vector<Candidate> SearchPlan(std::string_view name, std::string_view executableFolder) {
  std::vector<Candidate> plan;
  if (name.empty()) {
    return plan;
  }
  if (name.front() == '/') {
    AddWithTwin(plan, std::string(name), false);
    return plan;
  }
  if (!executableFolder.empty()) {
    AddWithTwin(plan, InFolder(executableFolder, name), false);
  }
  // dlopen would take a relative name with a slash against the working folder; such a name is
  // the executable folder's only.
  if (name.find('/') == std::string_view::npos) {
    AddWithTwin(plan, std::string(name), true);
  }
  return plan;
}

}  // namespace tapcel::library
