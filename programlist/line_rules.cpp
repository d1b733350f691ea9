#include "programlist/line_rules.h"

#include <string_view>

#include "platform/crt/crt.h"

namespace {

struct LineKey {
  std::u16string_view text;
  LineKind kind;
};

constexpr LineKey kLineKeys[] = {
    {u"[prog]", LineKind::Header},
    {u"name=", LineKind::Name},
    {u"path=", LineKind::Path},
    {u"param=", LineKind::Param},
};

}  // namespace

ClassifiedLine ClassifyLine(const char16_t* line) {
  for (const LineKey& key : kLineKeys) {
    // The first unit alone rules out most keys; the full comparison decides.
    if (line[0] == key.text[0] && crt::wcsncmp(line, key.text.data(), key.text.size()) == 0) {
      const char16_t* value = key.kind == LineKind::Header ? nullptr : line + key.text.size();
      return {key.kind, value};
    }
  }
  return {LineKind::Other, nullptr};
}

char16_t* FieldOf(ProgramEntry& entry, LineKind kind) {
  switch (kind) {
    case LineKind::Name:
      return entry.name;
    case LineKind::Path:
      return entry.path;
    case LineKind::Param:
      return entry.param;
    default:
      return nullptr;
  }
}

void TakeValue(char16_t* field, const char16_t* value) {
  std::size_t length = crt::wcslen(value);
  if (length > 0 && value[length - 1] == u'\n') {
    --length;
  }
  // Left open by the platform: an overlong value (only a hand-edited file has one) is cut.
  crt::CopyTruncated(field, kEntryTextSize, value, length);
}
