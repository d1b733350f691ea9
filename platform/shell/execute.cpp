// ShellExecuteEx, CloseHandle and the reason of the last failure.
#include <cerrno>

#include "platform/shell/execute_plan.h"
#include "platform/shell/failure_notice.h"
#include "platform/shell/shell.h"
#include "platform/shell/shell_state.h"
#include "platform/shell/utf.h"

namespace {

using tapcel::shell::State;

DWORD ErrorOfErrno(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENOMEM:
    case EAGAIN:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_BAD_FORMAT;  // ENOEXEC and the rest: the file cannot run
  }
}

UINT_PTR ShellErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND:
      return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED:
      return SE_ERR_ACCESSDENIED;
    case ERROR_NOT_ENOUGH_MEMORY:
      return SE_ERR_OOM;
    case ERROR_INVALID_PARAMETER:
      return SE_ERR_BADPARAMS;
    default:
      return SE_ERR_NOASSOC;
  }
}

bool IsOpenVerb(LPCWSTR verb) {
  if (verb == nullptr || verb[0] == 0) {
    return true;
  }
  const std::u16string text(verb);
  if (text.size() != 4) {
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    if ((text[i] | 0x20) != u"open"[i]) {
      return false;
    }
  }
  return true;
}

BOOL Fail(SHELLEXECUTEINFO* info, DWORD error) {
  SetLastError(error);
  info->hInstApp = reinterpret_cast<HINSTANCE>(ShellErrorOf(error));
  if ((info->fMask & SEE_MASK_FLAG_NO_UI) == 0) {
    const std::u16string file = info->lpFile != nullptr ? info->lpFile : u"";
    tapcel::shell::ShowFailureNotice(info->hwnd, tapcel::shell::DescribeFailure(file, error));
  }
  return FALSE;
}

HANDLE KeepProcess(pid_t pid) {
  auto& state = State();
  const std::uintptr_t value = state.nextProcessHandle;
  state.nextProcessHandle += 4;
  state.processes[value] = pid;
  return reinterpret_cast<HANDLE>(value);
}

}  // namespace

BOOL ShellExecuteEx(SHELLEXECUTEINFO* info) {
  if (info == nullptr || info->cbSize < sizeof(SHELLEXECUTEINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hProcess = nullptr;
  if (!IsOpenVerb(info->lpVerb)) {
    return Fail(info, ERROR_NO_ASSOCIATION);  // the layer knows only "open"
  }
  const tapcel::shell::ExecutePlan plan = tapcel::shell::PlanOpen(
      tapcel::shell::ToUtf8(info->lpFile), tapcel::shell::ToUtf8(info->lpParameters),
      tapcel::shell::ToUtf8(info->lpDirectory));
  if (plan.error != 0) {
    return Fail(info, plan.error);
  }
  const tapcel::shell::SpawnResult started = tapcel::shell::SpawnDetached(plan.spawn);
  if (started.pid == 0) {
    return Fail(info, ErrorOfErrno(started.error));
  }
  // nShow is not passed on: a started X program places and shows its own windows.
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(33));
  if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) != 0) {
    info->hProcess = KeepProcess(started.pid);
  }
  SetLastError(0);
  return TRUE;
}

// The handle only names the program: it was never this process's child (it was started through
// an intermediate that is already reaped), so closing it leaves nothing to wait for.
BOOL CloseHandle(HANDLE handle) {
  auto& processes = State().processes;
  const auto found = processes.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == processes.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  processes.erase(found);
  return TRUE;
}

DWORD GetProcessId(HANDLE process) {
  const auto& processes = State().processes;
  const auto found = processes.find(reinterpret_cast<std::uintptr_t>(process));
  return found == processes.end() ? 0 : static_cast<DWORD>(found->second);
}
