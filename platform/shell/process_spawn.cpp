// A double fork made cheap: the intermediate process and the program's own process are both
// vfork-style clones that share the caller's memory until exec, so no address space (nor its
// page tables) is copied. A close-on-exec pipe carries the program's pid and any failure back.
#include "platform/shell/process_spawn.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <string_view>
#include <vector>

extern char** environ;

namespace tapcel::shell {
namespace {

// What travels through the pipe: the program's pid from the intermediate, or an errno.
struct Report {
  int kind;  // kPid or kError
  int value;
};
constexpr int kPid = 1;
constexpr int kError = 2;

struct ChildPlan {
  const char* program;
  char* const* argv;
  char* const* envp;
  const char* directory;  // null: stay
  int reportFd;
  int maxFd;              // for the descriptor sweep when close_range is missing
  char* programStackTop;  // the program's process runs on it until exec
};

// The two clones run on stacks of their own, which AddressSanitizer does not know: before each
// call that does not return it would take the stack switch for a fault and warn. They make
// only system calls, so they are left out of its checks.
#define TAPCEL_ON_CLONE_STACK __attribute__((no_sanitize("address")))

void SendReport(int fd, int kind, int value) {
  const Report report{kind, value};
  while (write(fd, &report, sizeof report) < 0 && errno == EINTR) {
  }
}

// Runs in the program's own process, before exec, in memory shared with the caller (whose
// thread waits): only plain system calls from here on, and nothing that would change memory.
[[noreturn]] TAPCEL_ON_CLONE_STACK void DetachAndExec(const ChildPlan& plan) {
  setsid();
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig != SIGKILL && sig != SIGSTOP) {
      sigaction(sig, &defaults, nullptr);
    }
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const int devNull = open("/dev/null", O_RDONLY);
  if (devNull >= 0 && devNull != 0) {
    dup2(devNull, 0);
    close(devNull);
  }
  // Every descriptor above stderr closes at exec, the report pipe with them.
  if (syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */) != 0) {
    for (int fd = 3; fd < plan.maxFd; ++fd) {
      if (fd != plan.reportFd) {
        fcntl(fd, F_SETFD, FD_CLOEXEC);
      }
    }
  }
  if (plan.directory != nullptr && chdir(plan.directory) != 0) {
    SendReport(plan.reportFd, kError, errno);
    _exit(127);
  }
  execve(plan.program, plan.argv, plan.envp);
  SendReport(plan.reportFd, kError, errno);
  _exit(127);
}

TAPCEL_ON_CLONE_STACK int ProgramMain(void* argument) {
  DetachAndExec(*static_cast<const ChildPlan*>(argument));
}

// The intermediate: shares the caller's memory, makes the program's process, waits until that
// has exec'd (or failed to) and exits.
TAPCEL_ON_CLONE_STACK int IntermediateMain(void* argument) {
  const ChildPlan& plan = *static_cast<const ChildPlan*>(argument);
  const int pid = clone(ProgramMain, plan.programStackTop, CLONE_VM | CLONE_VFORK | SIGCHLD,
                        const_cast<ChildPlan*>(&plan));
  if (pid < 0) {
    SendReport(plan.reportFd, kError, errno);
  } else {
    SendReport(plan.reportFd, kPid, static_cast<int>(pid));
  }
  _exit(0);
}

int MaxDescriptor() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur > 65536) {
    return 65536;
  }
  return static_cast<int>(limit.rlim_cur);
}

SpawnResult ReadReports(int fd) {
  SpawnResult result;
  Report report{};
  for (;;) {
    const ssize_t got = read(fd, &report, sizeof report);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got != static_cast<ssize_t>(sizeof report)) {
      break;  // end of file: the program's exec closed the pipe
    }
    if (report.kind == kPid) {
      result.pid = report.value;
    } else {
      result.error = report.value;
    }
  }
  if (result.error != 0) {
    result.pid = 0;
  } else if (result.pid == 0) {
    result.error = ECHILD;
  }
  return result;
}

// The caller's environment with the entries given, each replacing one of the same name; made
// before the clone, since the processes that share this memory may not allocate.
std::vector<char*> EnvironmentWith(const std::vector<std::string>& entries) {
  std::vector<char*> envp;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    bool replaced = false;
    for (const std::string& own : entries) {
      std::size_t equals = own.find('=');
      if (equals != std::string::npos && text.size() > equals &&
          text.substr(0, equals + 1) == std::string_view(own).substr(0, equals + 1)) {
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      envp.push_back(*entry);
    }
  }
  for (const std::string& own : entries) {
    envp.push_back(const_cast<char*>(own.c_str()));
  }
  envp.push_back(nullptr);
  return envp;
}

}  // namespace

SpawnResult SpawnDetached(const SpawnRequest& request) {
  std::vector<char*> argv;
  for (const std::string& arg : request.argv) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<char*> envp = EnvironmentWith(request.environment);
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    return {0, errno};
  }
  // One stack for each of the two processes that run in this memory before their exec.
  // Left uninitialised: only the pages the two processes touch are ever mapped in, where
  // zeroed stacks would add their whole size to the caller's memory at every start.
  constexpr std::size_t kStackSize = 64 * 1024;
  const std::unique_ptr<char[]> stackMemory(new char[2 * kStackSize]);
  char* const stacks = stackMemory.get();
  const ChildPlan plan{request.program.c_str(),
                       argv.data(),
                       envp.data(),
                       request.directory.empty() ? nullptr : request.directory.c_str(),
                       pipeFds[1],
                       MaxDescriptor(),
                       stacks + 2 * kStackSize};
  // No handler of the caller may run in a process that shares its memory.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  const int intermediate = clone(IntermediateMain, stacks + kStackSize,
                                 CLONE_VM | CLONE_VFORK | SIGCHLD, const_cast<ChildPlan*>(&plan));
  const int cloneError = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  close(pipeFds[1]);
  if (intermediate < 0) {
    close(pipeFds[0]);
    return {0, cloneError};
  }
  while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
  }
  SpawnResult result = ReadReports(pipeFds[0]);
  close(pipeFds[0]);
  return result;
}

}  // namespace tapcel::shell
