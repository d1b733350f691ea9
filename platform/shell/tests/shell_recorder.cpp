// The program the shell tests start: it writes what it was given and how it runs (arguments,
// process ids, session, open descriptors, stdin, signal mask, working directory) to the file
// named by TAPCEL_RECORD_FILE, whole, by rename, so a reader never sees half of it.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string OpenDescriptors() {
  std::string list;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) {
    return "?";
  }
  const int own = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != own) {
      list += std::string(list.empty() ? "" : ",") + entry->d_name;
    }
  }
  closedir(dir);
  return list;
}

std::string LinkTarget(const char* path) {
  char target[4096];
  const ssize_t length = readlink(path, target, sizeof target - 1);
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "?";
}

std::string BlockedSignals() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigBlk:", 0) == 0) {
      return line.substr(line.find_first_not_of(" \t", 7));
    }
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  const char* file = std::getenv("TAPCEL_RECORD_FILE");
  if (file == nullptr) {
    return 2;
  }
  const std::string temporary = std::string(file) + ".part";
  const std::string descriptors = OpenDescriptors();  // before the record file adds one
  {
    std::ofstream out(temporary);
    out << "pid=" << getpid() << "\nppid=" << getppid() << "\nsid=" << getsid(0)
        << "\npgid=" << getpgid(0) << "\nfds=" << descriptors
        << "\nstdin=" << LinkTarget("/proc/self/fd/0") << "\nsigblk=" << BlockedSignals()
        << "\ncwd=" << LinkTarget("/proc/self/cwd") << "\n";
    for (int i = 0; i < argc; ++i) {
      out << "arg=" << argv[i] << "\n";
    }
  }
  std::rename(temporary.c_str(), file);
  return 0;
}
