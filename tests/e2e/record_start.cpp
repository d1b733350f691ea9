// A program for the launcher to start: it records how it was started (the moment it began, its
// arguments, working directory, session, open descriptors and startup id) in "<its own path>.log",
// then exits. The end-to-end tests and the launch benchmark read that file.
#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long long g_startNs = 0;

__attribute__((constructor(101))) void TakeStartTime() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  g_startNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::string OpenDescriptors() {
  std::string list;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) {
    return list;
  }
  const int own = dirfd(dir);
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own) {
      continue;
    }
    if (!list.empty()) {
      list += ',';
    }
    list += entry->d_name;
  }
  closedir(dir);
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    return 1;
  }
  self[length] = '\0';
  // Written to a temporary name and renamed, so a reader never sees half a record.
  const std::string log = std::string(argv[0][0] == '/' ? argv[0] : self) + ".log";
  const std::string partial = log + ".part";
  // Listed before the record file is open, so that only what the program was given shows.
  const std::string descriptors = OpenDescriptors();
  FILE* out = std::fopen(partial.c_str(), "w");
  if (out == nullptr) {
    return 1;
  }
  char cwd[4096] = "";
  if (getcwd(cwd, sizeof cwd) == nullptr) {
    cwd[0] = '\0';
  }
  std::fprintf(out, "start_ns=%lld\n", g_startNs);
  std::fprintf(out, "cwd=%s\n", cwd);
  std::fprintf(out, "own_session=%d\n", getsid(0) == getpid() ? 1 : 0);
  std::fprintf(out, "fds=%s\n", descriptors.c_str());
  const char* startupId = std::getenv("DESKTOP_STARTUP_ID");
  const char* activationToken = std::getenv("XDG_ACTIVATION_TOKEN");
  std::fprintf(out, "startup_id=%s\n", startupId != nullptr ? startupId : "");
  std::fprintf(out, "activation_token=%s\n", activationToken != nullptr ? activationToken : "");
  std::fprintf(out, "argc=%d\n", argc - 1);
  for (int i = 1; i < argc; ++i) {
    std::fprintf(out, "arg=%s\n", argv[i]);
  }
  std::fclose(out);
  std::rename(partial.c_str(), log.c_str());
  return 0;
}
