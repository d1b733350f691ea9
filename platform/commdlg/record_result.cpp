#include "platform/commdlg/record_result.h"

#include <algorithm>

#include "platform/commdlg/path_rules.h"
#include "platform/crt/utf.h"

namespace tapcel::commdlg {
namespace {

WORD ClampToWord(std::size_t value) {
  return static_cast<WORD>(std::min<std::size_t>(value, 0xFFFF));
}

// The name without its folder, cut to the buffer when it is short: the platform leaves a too
// small title buffer open, and here the name is cut (never inside a surrogate pair).
void WriteFileTitle(OPENFILENAMEW& record, std::u16string_view name) {
  if (record.lpstrFileTitle == nullptr || record.nMaxFileTitle == 0) {
    return;
  }
  std::size_t count = std::min<std::size_t>(name.size(), record.nMaxFileTitle - 1);
  if (count > 0 && count < name.size() && crt::IsHighSurrogate(name[count - 1])) {
    --count;
  }
  std::copy_n(name.begin(), count, record.lpstrFileTitle);
  record.lpstrFileTitle[count] = 0;
}

}  // namespace

bool IsAcceptedRecordSize(DWORD size) {
  return size == OPENFILENAME_SIZE_DEVICE || size == sizeof(OPENFILENAMEW);
}

DWORD WriteChosenPath(OPENFILENAMEW& record, std::u16string_view path) {
  if (record.lpstrFile == nullptr || path.size() + 1 > record.nMaxFile) {
    if (record.lpstrFile != nullptr && record.nMaxFile >= 1) {
      record.lpstrFile[0] = static_cast<char16_t>(ClampToWord(path.size() + 1));
    }
    return FNERR_BUFFERTOOSMALL;
  }
  std::copy(path.begin(), path.end(), record.lpstrFile);
  record.lpstrFile[path.size()] = 0;
  std::size_t nameOffset = FileNameOffset(path);
  record.nFileOffset = ClampToWord(nameOffset);
  record.nFileExtension = ClampToWord(FileExtensionOffset(path));
  WriteFileTitle(record, path.substr(nameOffset));
  return 0;
}

}  // namespace tapcel::commdlg
