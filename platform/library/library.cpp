// LoadLibraryW, GetProcAddress and FreeLibrary over dlopen, dlsym and dlclose.
#include "platform/library/library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/base/layer_state.h"
#include "platform/crt/module.h"
#include "platform/crt/utf.h"
#include "platform/library/library_search.h"

namespace {

struct LoadedLibrary {
  void* dl = nullptr;
  int loads = 0;  // one dlopen reference each, given back one by one by FreeLibrary
};

// A reset forgets the handles and leaves the libraries loaded: their code may still run (an
// exit handler, a callback), and the process's end unloads them.
struct LibraryState : tapcel::ServiceState {
  std::map<std::uintptr_t, LoadedLibrary> loaded;  // handle value -> library
  std::uintptr_t nextHandle = 0x10000;
};

LibraryState& State() {
  return tapcel::Layer().Of<LibraryState>(tapcel::Service::Library);
}

LoadedLibrary* Lookup(HMODULE module) {
  auto& loaded = State().loaded;
  auto found = loaded.find(reinterpret_cast<std::uintptr_t>(module));
  return found == loaded.end() ? nullptr : &found->second;
}

HMODULE HandleOf(void* dl) {
  auto& state = State();
  for (auto& [value, library] : state.loaded) {
    if (library.dl == dl) {
      ++library.loads;
      return reinterpret_cast<HMODULE>(value);
    }
  }
  const std::uintptr_t value = state.nextHandle;
  state.nextHandle += 0x10;
  state.loaded[value] = LoadedLibrary{dl, 1};
  return reinterpret_cast<HMODULE>(value);
}

std::string ExecutableFolder() {
  const std::string& path = tapcel::crt::ExecutablePathUtf8();
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The loader's own search takes a relative folder on its path (an empty entry or "." in
// LD_LIBRARY_PATH) against the working folder; a library found there is not taken.
bool FoundInRelativeFolder(void* dl) {
  link_map* map = nullptr;
  if (::dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
    return true;
  }
  return map->l_name[0] != '/';
}

// Only the library's own exports, as the platform looks them up: dlsym alone would also give
// those of the libraries it depends on.
bool IsOwnExport(void* dl, void* symbol) {
  link_map* own = nullptr;
  link_map* holder = nullptr;
  Dl_info info{};
  if (::dlinfo(dl, RTLD_DI_LINKMAP, &own) != 0 ||
      ::dladdr1(symbol, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) == 0) {
    return false;
  }
  return own == holder;
}

FARPROC Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) {
  const std::string name =
      lpLibFileName == nullptr ? std::string() : tapcel::crt::Utf8FromUtf16(lpLibFileName);
  for (const auto& candidate : tapcel::library::SearchPlan(name, ExecutableFolder())) {
    if (candidate.systemSearch) {
      void* dl = ::dlopen(candidate.file.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (dl == nullptr) {
        // The loader does not say apart a missing file from a bad one: both are missing here.
        continue;
      }
      if (FoundInRelativeFolder(dl)) {
        ::dlclose(dl);
        continue;
      }
      return HandleOf(dl);
    }
    if (!IsRegularFile(candidate.file)) {
      continue;
    }
    // A file found but not loadable ends the search, as on the platform: a later place's
    // library of the same name is not taken in its stead.
    void* dl = ::dlopen(candidate.file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (dl == nullptr) {
      SetLastError(ERROR_BAD_EXE_FORMAT);
      return nullptr;
    }
    return HandleOf(dl);
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

FARPROC GetProcAddress(HMODULE hModule, const char* lpProcName) {
  LoadedLibrary* library = Lookup(hModule);
  if (library == nullptr) {
    return Fail(ERROR_INVALID_HANDLE);
  }
  // Exports have names only here: an ordinal (a small number in the pointer) finds nothing.
  if (lpProcName == nullptr || IS_INTRESOURCE(lpProcName) || lpProcName[0] == '\0') {
    return Fail(ERROR_PROC_NOT_FOUND);
  }
  void* symbol = ::dlsym(library->dl, lpProcName);
  if (symbol == nullptr || !IsOwnExport(library->dl, symbol)) {
    return Fail(ERROR_PROC_NOT_FOUND);
  }
  return reinterpret_cast<FARPROC>(symbol);
}

// Export names are ASCII; a name with any other character names no export.
FARPROC GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName) {
  if (lpProcName == nullptr || IS_INTRESOURCE(lpProcName)) {
    return GetProcAddress(hModule, reinterpret_cast<const char*>(lpProcName));
  }
  std::string ascii;
  for (LPCWSTR at = lpProcName; *at != 0; ++at) {
    if (*at > 0x7F) {
      return Lookup(hModule) == nullptr ? Fail(ERROR_INVALID_HANDLE) : Fail(ERROR_PROC_NOT_FOUND);
    }
    ascii += static_cast<char>(*at);
  }
  return GetProcAddress(hModule, ascii.c_str());
}

BOOL FreeLibrary(HMODULE hLibModule) {
  LoadedLibrary* library = Lookup(hLibModule);
  if (library == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ::dlclose(library->dl);
  if (--library->loads == 0) {
    State().loaded.erase(reinterpret_cast<std::uintptr_t>(hLibModule));
  }
  return TRUE;
}
