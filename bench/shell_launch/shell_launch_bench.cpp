// ShellExecuteEx of an executable returns once the program's exec has succeeded, so its time
// is the delay between the launcher's key press and the program's first instruction (plus the
// program's own dynamic loading). The baseline is posix_spawn of the same program, timed to the
// same point (glibc's posix_spawn also returns after exec).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/shell/shell.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double ShellStartMs() {
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = u"open";
  info.lpFile = u"/bin/true";
  info.lpParameters = u"a \"b c\"";
  info.nShow = SW_SHOW;
  const auto start = Clock::now();
  const BOOL ok = ShellExecuteEx(&info);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (ok && info.hProcess != nullptr) {
    CloseHandle(info.hProcess);
  }
  return ok ? ms : -1;
}

double SpawnMs() {
  char program[] = "/bin/true";
  char* argv[] = {program, nullptr};
  pid_t pid = 0;
  const auto start = Clock::now();
  posix_spawn(&pid, program, nullptr, nullptr, argv, environ);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  waitpid(pid, nullptr, 0);
  return ms;
}

}  // namespace

int main() {
  std::vector<double> shell, spawn;
  for (int i = 0; i < 200; ++i) {
    shell.push_back(ShellStartMs());
    spawn.push_back(SpawnMs());
  }
  std::printf("start /bin/true (medians of 200)\n");
  std::printf("  ShellExecuteEx, detached:  %7.3f ms  (%.2fx the baseline)\n", Median(shell),
              Median(shell) / Median(spawn));
  std::printf("  baseline, posix_spawn:     %7.3f ms\n", Median(spawn));
  return 0;
}
