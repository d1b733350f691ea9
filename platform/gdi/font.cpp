// Fonts: every face name maps to the one Japanese Gothic face; only the height matters.
#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"
#include "platform/gdi/text_run.h"

using namespace tapcel::gdi;

// Face, weight, italics and the rest are not honoured: the layer has one face in one style.
HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) {
    return nullptr;
  }
  return HandleOf<HFONT>(State().Add(FontObject{font->lfHeight}));
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics) {
  DcObject* dc = Find<DcObject>(hdc);
  if (!dc || !metrics) {
    return FALSE;
  }
  TextStyle style = StyleOf(*dc);
  metrics->tmAscent = style.metrics.ascent;
  metrics->tmDescent = style.metrics.descent;
  metrics->tmHeight = style.metrics.Height();
  metrics->tmInternalLeading = style.metrics.Height() - style.em;
  metrics->tmExternalLeading = 0;
  metrics->tmAveCharWidth = style.metrics.averageWidth;
  metrics->tmMaxCharWidth = style.metrics.maxWidth;
  return TRUE;
}
