// LoadLibraryW, GetProcAddress and FreeLibrary over dlopen, dlsym and dlclose.
#include "platform/library/library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

// The folders of the loader's search for this program, in its order: LD_LIBRARY_PATH, the
// executable's run path, the system's folders (the cache of ld.so.conf is not among them).
std::vector<std::string> LoaderFolders() {
  std::vector<std::string> folders;
  void* self = ::dlopen(nullptr, RTLD_LAZY);
  if (self == nullptr) {
    return folders;
  }
  Dl_serinfo size{};
  if (::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
    std::vector<unsigned char> buffer(size.dls_size);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *info = size;
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, info) == 0 &&
        ::dlinfo(self, RTLD_DI_SERINFO, info) == 0) {
      for (unsigned i = 0; i < info->dls_cnt; ++i) {
        folders.emplace_back(info->dls_serpath[i].dls_name);
      }
    }
  }
  ::dlclose(self);
  return folders;
}

// The loader takes a relative folder on its path (an empty entry or "." in LD_LIBRARY_PATH)
// against the working folder, and would run a library's start-up code there before anything
// could refuse it. So the absolute folders are looked at here, one by one, and the loader's own
// search (which adds its cache) runs only when no relative folder holds the name.
void* OpenOnSystemPath(const std::string& name) {
  bool inRelativeFolder = false;
  for (const std::string& folder : LoaderFolders()) {
    const std::string path = folder + (folder.empty() || folder.back() != '/' ? "/" : "") + name;
    if (folder.empty() || folder.front() != '/') {
      inRelativeFolder = inRelativeFolder || IsRegularFile(path);
      continue;
    }
    if (IsRegularFile(path)) {
      if (void* dl = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        return dl;
      }
    }
  }
  return inRelativeFolder ? nullptr : ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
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
      // The loader's search does not say apart a missing file from a bad one: both are missing
      // here, and the search goes on.
      if (void* dl = OpenOnSystemPath(candidate.file)) {
        return HandleOf(dl);
      }
      continue;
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
