// The program picker: the optional picker library's export when there is one, else the
// system's open-file dialog. The library is loaded for one browse and released at once.
#include "platform/library/library.h"
#include "settings/tapcel_setting.h"

namespace {
using PickerExport = int (*)(OPENFILENAME*);
}  // namespace

int PickProgramFile(OPENFILENAME* ofn) {
  if (HMODULE library = LoadLibraryW(u"gsgetfile.dll")) {
    auto pick = reinterpret_cast<PickerExport>(GetProcAddressW(library, u"gsGetOpenFileName"));
    if (pick != nullptr) {
      const int result = pick(ofn);
      FreeLibrary(library);
      return result;
    }
    FreeLibrary(library);
  }
  return GetOpenFileNameW(ofn);
}
