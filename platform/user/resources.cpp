// A program's resources: looked up in the table registered for its module, or in the table
// the program defines (ProgramResources).
#include <algorithm>

#include "platform/user/user_state.h"

using namespace tapcel::user;

namespace {

// The module handle of the program itself; other modules are registered tables.
HMODULE ProgramModule() {
  return reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x400000));
}

// The pointer found points into the vector itself, so it holds only while the table is left
// unchanged. With duplicate names the first entry wins.
template <class T>
const T* FindNamed(const std::vector<T>& items, const ResourceName& name) {
  auto it = std::find_if(items.begin(), items.end(), [&](const T& r) { return r.name == name; });
  return it == items.end() ? nullptr : &*it;
}

// Handles are counters that rise by 4, not addresses, and each look-up makes a new one, even for
// the same resource. The record keeps the pointer and size without copying the bytes.
HRSRC NewResource(const void* data, DWORD size) {
  UserState& state = State();
  state.nextResource += 4;
  state.resources[state.nextResource] = ResourceRecord{data, size};
  return reinterpret_cast<HRSRC>(state.nextResource);
}

}  // namespace

namespace tapcel::user {

// Fills either id or text. Since == compares both, u"#5" and the integer 5 give equal names. A
// null name leaves id 0 and no text.
ResourceName::ResourceName(const char16_t* name) {
  if (name == nullptr) {
    return;
  }
  if (IS_INTRESOURCE(name)) {
    id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
  } else if (name[0] == u'#') {
    id = std::atoi(std::string(name + 1, name + std::char_traits<char16_t>::length(name)).c_str());
  } else {
    text = name;
    for (char16_t& c : text) {
      c = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;  // names match without case
    }
  }
}

void RegisterResources(HINSTANCE module, const ResourceTable* table) {
  State().registered[module] = table;
}

// A registered table wins, even for the program's own handle or a null module. Other unregistered
// modules give null, which the look-ups below treat as not found.
const ResourceTable* TableOf(HMODULE module) {
  UserState& state = State();
  auto it = state.registered.find(module);
  if (it != state.registered.end()) {
    return it->second;
  }
  if (module == ProgramModule() || module == nullptr) {
    return &ProgramResources();
  }
  return nullptr;
}

}  // namespace tapcel::user

// The layer's default: a program without resources. A program's own definition replaces it.
__attribute__((weak)) const ResourceTable& tapcel::user::ProgramResources() {
  static const ResourceTable empty;
  return empty;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  return moduleName == nullptr ? ProgramModule() : nullptr;
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  const ResourceTable* table = TableOf(module);
  // A null name would otherwise become id 0 and match an entry that has this id.
  if (table == nullptr || name == nullptr || type == nullptr) {
    return nullptr;
  }
  ResourceName wantedType(type);
  ResourceName wantedName(name);
  // Dialogs live in their own list, so this branch answers alone: an entry of type 5 in the data
  // list is not reached. Strings, icons, menus and accelerators are not searched here.
  if (wantedType == ResourceName(5)) {  // RT_DIALOG
    const DialogResource* d = FindNamed(table->dialogs, wantedName);
    return d == nullptr ? nullptr : NewResource(&d->dialog, static_cast<DWORD>(sizeof(d->dialog)));
  }
  for (const DataResource& data : table->data) {
    if (data.type == wantedType && data.name == wantedName) {
      return NewResource(data.bytes.data(), static_cast<DWORD>(data.bytes.size()));
    }
  }
  return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  // The handle is looked up again rather than turned into a pointer, so an unknown one gives null.
  auto& resources = State().resources;
  auto it = resources.find(reinterpret_cast<std::uintptr_t>(resource));
  return it == resources.end() ? nullptr : const_cast<void*>(it->second.data);
}

LPVOID LockResource(HGLOBAL data) {
  return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  auto& resources = State().resources;
  auto it = resources.find(reinterpret_cast<std::uintptr_t>(resource));
  return it == resources.end() ? 0 : it->second.size;
}

// The layer's choice: resources are the program's constant data, so nothing is freed; TRUE.
BOOL FreeResource(HGLOBAL) {
  return TRUE;
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferSize) {
  const ResourceTable* table = TableOf(instance);
  if (table == nullptr || buffer == nullptr) {
    return 0;
  }
  for (const StringResource& s : table->strings) {
    if (s.id == id) {
      // Here buffer is the address of a pointer, not room for text. The pointer written aims into
      // the table and lasts no longer than it.
      if (bufferSize == 0) {
        *reinterpret_cast<const char16_t**>(buffer) = s.text.c_str();
        return static_cast<int>(s.text.size());
      }
      return CopyText(s.text, buffer, bufferSize);
    }
  }
  // An unknown id leaves an empty string, so the caller doesn't read old buffer contents.
  if (bufferSize > 0) {
    buffer[0] = 0;
  }
  return 0;
}
