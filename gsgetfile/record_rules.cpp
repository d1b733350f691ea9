#include "gsgetfile/record_rules.h"

#include <glib.h>

#include <algorithm>
#include <cstdint>

namespace tapcel::gsgetfile {
namespace {

// The record's offsets are 16-bit: past that an offset cannot be told, and 0 says so.
WORD OffsetOrZero(std::size_t offset) {
  return offset <= UINT16_MAX ? static_cast<WORD>(offset) : 0;
}

void CopyWithZero(std::u16string_view text, LPWSTR out) {
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = u'\0';
}

}  // namespace

bool IsUsableRecord(const OPENFILENAMEW* record) {
  if (record == nullptr) {
    return false;
  }
  bool knownSize = record->lStructSize == OPENFILENAME_SIZE_DEVICE ||
                   record->lStructSize == sizeof(OPENFILENAMEW);
  return knownSize && record->lpstrFile != nullptr && record->nMaxFile > 0;
}

// The path is the system's, folders split by '/', where the device's dialog gives '\\'.
bool StoreChosenPath(OPENFILENAMEW& record, std::u16string_view path) {
  // The device's dialog puts the size it needs into a buffer that is too small; nothing is
  // written here, since a caller reads the buffer only after a result of 1.
  if (record.lpstrFile == nullptr || path.empty() || path.size() >= record.nMaxFile) {
    return false;
  }
  std::size_t nameStart = path.rfind(u'/') + 1;  // npos + 1 is 0: no folder at all
  std::u16string_view name = path.substr(nameStart);
  std::size_t dot = name.rfind(u'.');
  CopyWithZero(path, record.lpstrFile);
  record.nFileOffset = OffsetOrZero(nameStart);
  record.nFileExtension = dot == std::u16string_view::npos ? 0 : OffsetOrZero(nameStart + dot + 1);
  if (record.lpstrFileTitle != nullptr && name.size() < record.nMaxFileTitle) {
    CopyWithZero(name, record.lpstrFileTitle);
  }
  return true;
}

std::optional<std::string> Utf8FromRecordText(LPCWSTR text) {
  if (text == nullptr) {
    return std::nullopt;
  }
  glong written = 0;
  gchar* utf8 =
      g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text), -1, nullptr, &written, nullptr);
  if (utf8 == nullptr) {
    return std::nullopt;
  }
  std::string result(utf8, static_cast<std::size_t>(written));
  g_free(utf8);
  return result;
}

std::optional<std::u16string> Utf16FromFileName(const char* name) {
  if (name == nullptr) {
    return std::nullopt;
  }
  gchar* utf8 = g_filename_to_utf8(name, -1, nullptr, nullptr, nullptr);
  if (utf8 == nullptr) {
    return std::nullopt;
  }
  glong written = 0;
  gunichar2* utf16 = g_utf8_to_utf16(utf8, -1, nullptr, &written, nullptr);
  g_free(utf8);
  if (utf16 == nullptr) {
    return std::nullopt;
  }
  std::u16string result(reinterpret_cast<const char16_t*>(utf16),
                        static_cast<std::size_t>(written));
  g_free(utf16);
  return result;
}

}  // namespace tapcel::gsgetfile
