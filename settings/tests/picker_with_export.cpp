// A picker library for the tests: its export checks the request the editor makes and answers
// with a chosen file, or with a path that names the first field it found wrong.
#include <string>

#include "platform/commdlg/commdlg.h"

namespace {

const char16_t* WrongField(const OPENFILENAMEW& r) {
  const std::u16string filter(r.lpstrFilter == nullptr ? u"" : r.lpstrFilter,
                              r.lpstrFilter == nullptr ? 0 : 20);
  if (r.lStructSize != 76)
    return u"/wrong/lStructSize";
  if (r.hwndOwner == nullptr)
    return u"/wrong/hwndOwner";
  if (filter != std::u16string(u"すべてのﾌｧｲﾙ (*.*)\0*.*\0\0", 20))
    return u"/wrong/lpstrFilter";
  if (r.nMaxFile != 100 || r.lpstrFile == nullptr || r.lpstrFile[0] != 0)
    return u"/wrong/lpstrFile";
  if (r.lpstrInitialDir == nullptr || r.lpstrInitialDir[0] != 0)
    return u"/wrong/lpstrInitialDir";
  if (r.lpstrTitle == nullptr || std::u16string(r.lpstrTitle) != u"プログラムを選択する...")
    return u"/wrong/lpstrTitle";
  if (r.Flags != 0x81200)
    return u"/wrong/Flags";
  if (r.hInstance != nullptr || r.lpstrCustomFilter != nullptr || r.nFilterIndex != 0 ||
      r.lpstrFileTitle != nullptr || r.lpstrDefExt != nullptr || r.lpfnHook != nullptr)
    return u"/wrong/zeroFields";
  return nullptr;
}

}  // namespace

extern "C" int gsGetOpenFileName(OPENFILENAMEW* record) {
  const char16_t* wrong = WrongField(*record);
  const std::u16string chosen = wrong != nullptr ? wrong : u"/opt/Tools/tool.exe";
  chosen.copy(record->lpstrFile, chosen.size());
  record->lpstrFile[chosen.size()] = 0;
  return 1;
}
