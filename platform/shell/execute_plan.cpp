#include "platform/shell/execute_plan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "platform/shell/content_type.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/shell.h"
#include "platform/shell/uri.h"
#include "platform/shell/utf.h"
#include "platform/shell/xdg_dirs.h"

namespace tapcel::shell {
namespace {

ExecutePlan Failed(DWORD error) {
  ExecutePlan plan;
  plan.error = error;
  return plan;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool SplitParametersUtf8(const std::string& parameters, std::vector<std::string>* words) {
  std::vector<std::u16string> wide;
  if (!SplitParameters(ToUtf16(parameters), &wide)) {
    return false;
  }
  words->clear();
  for (const std::u16string& word : wide) {
    words->push_back(ToUtf8(word));
  }
  return true;
}

// Documents go to their application as absolute paths, so that no name reads as an option.
std::string Absolute(const std::string& path) {
  std::error_code ignored;
  return path[0] == '/' ? path : std::filesystem::absolute(path, ignored).string();
}

// A missing file in a missing folder is reported as the folder, as the device's shell does.
DWORD ErrorOfStat(const std::string& path, int error) {
  if (error == ENOTDIR) {
    return ERROR_PATH_NOT_FOUND;
  }
  if (error == EACCES) {
    return ERROR_ACCESS_DENIED;
  }
  const std::size_t slash = path.rfind('/');
  struct stat folder {};
  if (slash != std::string::npos && slash > 0 &&
      stat(path.substr(0, slash).c_str(), &folder) != 0) {
    return ERROR_PATH_NOT_FOUND;
  }
  return ERROR_FILE_NOT_FOUND;
}

ExecutePlan PlanCommand(std::vector<std::string> argv, const std::string& directory) {
  const std::string program = FindOnPath(argv.front());
  if (program.empty()) {
    return Failed(ERROR_FILE_NOT_FOUND);
  }
  ExecutePlan plan;
  plan.spawn.program = program;
  plan.spawn.argv = std::move(argv);
  plan.spawn.directory = directory;
  return plan;
}

// viaLink: the request came through a link entry, which is followed once, so that a link that
// names itself or another link is refused rather than followed without end.
ExecutePlan PlanUri(const std::string& uri, const std::string& scheme, bool viaLink);

ExecutePlan PlanEntry(const DesktopEntry& entry, const std::string& desktopFile,
                      const std::vector<std::string>& files, const std::string& directory,
                      bool filesAreLocal = false, bool viaLink = false) {
  if (entry.type == "Link" && viaLink) {
    return Failed(ERROR_BAD_FORMAT);
  }
  if (entry.type == "Link") {
    const std::string scheme = UriScheme(entry.url);
    return scheme.empty() ? Failed(ERROR_NO_ASSOCIATION) : PlanUri(entry.url, scheme, true);
  }
  if (!entry.tryExec.empty() && FindOnPath(entry.tryExec).empty()) {
    return Failed(ERROR_FILE_NOT_FOUND);
  }
  const ExecContext context{files, entry.icon, entry.name, desktopFile, filesAreLocal};
  std::optional<std::vector<std::string>> argv = ExpandExecLine(entry.exec, context);
  if (!argv) {
    return Failed(ERROR_BAD_FORMAT);
  }
  if (FindOnPath(argv->front()).empty()) {
    return Failed(ERROR_FILE_NOT_FOUND);
  }
  if (entry.terminal) {
    argv = InTerminal(std::move(*argv));
  }
  return PlanCommand(std::move(*argv), entry.path.empty() ? directory : entry.path);
}

ExecutePlan PlanApp(const std::optional<DefaultApp>& app, const std::vector<std::string>& files,
                    bool filesAreLocal = false, bool viaLink = false) {
  if (!app) {
    return Failed(ERROR_NO_ASSOCIATION);
  }
  if (!app->desktopFile.empty()) {
    if (std::optional<DesktopEntry> entry = ReadDesktopEntry(app->desktopFile)) {
      return PlanEntry(*entry, app->desktopFile, files, {}, filesAreLocal, viaLink);
    }
  }
  std::optional<std::vector<std::string>> argv =
      ExpandExecLine(app->commandLine, ExecContext{files, {}, app->name, {}, filesAreLocal});
  return argv ? PlanCommand(std::move(*argv), {}) : Failed(ERROR_NO_ASSOCIATION);
}

ExecutePlan PlanPath(const std::string& path, const std::string& parameters,
                     const std::string& directory, bool mayRun = true, bool viaLink = false);

ExecutePlan PlanUri(const std::string& uri, const std::string& scheme, bool viaLink) {
  if (IsFileScheme(scheme)) {
    const std::optional<std::string> local = LocalPathOfFileUri(uri);
    return local ? PlanPath(*local, {}, {}, true, viaLink) : Failed(ERROR_FILE_NOT_FOUND);
  }
  return PlanApp(DefaultAppForUriScheme(scheme), {uri}, false, viaLink);
}

ExecutePlan PlanPath(const std::string& path, const std::string& parameters,
                     const std::string& directory, bool mayRun, bool viaLink) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    return Failed(ErrorOfStat(path, errno));
  }
  if (S_ISDIR(info.st_mode)) {
    return PlanApp(DefaultAppForType("inode/directory"), {Absolute(path)}, true, viaLink);
  }
  // A FIFO or a device is not read as an entry nor handed to an application (an open of it
  // could wait for ever): it fails as a file that does not open.
  if (!S_ISREG(info.st_mode)) {
    return Failed(ERROR_OPEN_FAILED);
  }
  if (EndsWith(path, ".desktop")) {
    std::optional<DesktopEntry> entry = ReadDesktopEntry(path);
    std::vector<std::string> files;
    if (!SplitParametersUtf8(parameters, &files)) {
      return Failed(ERROR_INVALID_PARAMETER);
    }
    return entry ? PlanEntry(*entry, path, files, directory, false, viaLink)
                 : Failed(ERROR_BAD_FORMAT);
  }
  if (S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0) {
    if (!mayRun) {
      return Failed(ERROR_FILE_NOT_FOUND);  // a program named bare is looked for on PATH only
    }
    ExecutePlan plan;
    plan.spawn.program = path;
    plan.spawn.argv = {path};
    std::vector<std::string> words;
    if (!SplitParametersUtf8(parameters, &words)) {
      return Failed(ERROR_INVALID_PARAMETER);
    }
    plan.spawn.argv.insert(plan.spawn.argv.end(), words.begin(), words.end());
    plan.spawn.directory = directory;
    return plan;
  }
  // A document: the parameters belong to no program the caller chose, so they are not passed,
  // as the device's shell ignores them for documents.
  return PlanApp(DefaultAppForType(ContentTypeOf(path, false)), {Absolute(path)}, true, viaLink);
}

}  // namespace

std::vector<std::string> InTerminal(std::vector<std::string> argv) {
  for (const char* terminal : {"x-terminal-emulator", "xterm"}) {
    std::string program = FindOnPath(terminal);
    if (!program.empty()) {
      argv.insert(argv.begin(), {program, "-e"});
      return argv;
    }
  }
  return argv;  // no terminal: the program runs plain
}

ExecutePlan PlanOpen(const std::string& file, const std::string& parameters,
                     const std::string& directory) {
  if (file.empty()) {
    return Failed(ERROR_FILE_NOT_FOUND);
  }
  const std::string scheme = UriScheme(file);
  struct stat info {};
  if (!scheme.empty() && stat(file.c_str(), &info) != 0) {
    return PlanUri(file, scheme, false);
  }
  // A bare name is a program on PATH; a document, folder or entry of that name in the working
  // folder still opens, but a program there never runs by it.
  const bool bare = file.find('/') == std::string::npos;
  if (bare) {
    const std::string onPath = FindOnPath(file);
    if (!onPath.empty()) {
      return PlanPath(onPath, parameters, directory);
    }
  }
  std::string path = file;
  if (path[0] != '/' && !directory.empty()) {
    path = directory + "/" + path;
  }
  return PlanPath(path, parameters, directory, !bare);
}

}  // namespace tapcel::shell
