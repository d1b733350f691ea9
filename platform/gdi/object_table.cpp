/*
 * Keeps the drawing objects in one map from handle value to object, and makes stock objects and
 * the font renderer when they are first asked for. New objects, stock or not, go through Insert,
 * which picks the handle; the stock flag then shields an entry from Remove and keeps it out of
 * both tallies. State() finds the one GdiState that the free functions here work on.
 */
#include "platform/gdi/object_table.h"

#include "platform/base/cache_file.h"
#include "platform/gdi/font_file.h"
#include "platform/gdi/font_renderer.h"
#include "platform/gdi/sys_colors.h"

namespace tapcel::gdi {

// Defined here, where font_renderer.h is included: the header only declares FontRenderer, and
// destroying the unique_ptr to it needs the complete type.
GdiState::GdiState() = default;
GdiState::~GdiState() = default;

GdiState& State() {
  return Layer().Of<GdiState>(Service::Gdi);
}

namespace {

void Tally(LiveObjects& counts, const GdiObject& object) {
  std::visit(
      [&counts](const auto& o) {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, DcObject>) {
          ++counts.deviceContexts;
        } else if constexpr (std::is_same_v<T, BitmapObject>) {
          ++counts.bitmaps;
        } else if constexpr (std::is_same_v<T, BrushObject>) {
          ++counts.brushes;
        } else if constexpr (std::is_same_v<T, FontObject>) {
          ++counts.fonts;
        } else if constexpr (std::is_same_v<T, IconObject>) {
          ++counts.icons;
        } else {
          // Takes whatever is not named above, today just ImageListObject; a type added to
          // GdiObject needs its own branch or it is counted as an image list.
          ++counts.imageLists;
        }
      },
      object);
}

}  // namespace

// The first serial, 0x1000, gives handle 0x10000 and the next 0x10010.
HandleValue GdiState::Insert(GdiObject object, bool stock) {
  // Multiples of 16 keep the values clear of the small integers that FillRect reads as
  // system colour brushes (COLOR_x + 1).
  HandleValue handle = static_cast<HandleValue>(nextSerial_++) << 4;
  if (!stock) {
    Tally(created_, object);
  }
  entries_.emplace(handle, Entry{std::move(object), stock});
  return handle;
}

bool GdiState::Remove(HandleValue handle) {
  auto it = entries_.find(handle);
  if (it == entries_.end() || it->second.stock) {
    return false;
  }
  entries_.erase(it);
  return true;
}

bool GdiState::IsStock(HandleValue handle) const {
  auto it = entries_.find(handle);
  return it != entries_.end() && it->second.stock;
}

// The pointer stays good while other objects are added, as unordered_map does not move its
// elements, but not past the removal of this one.
GdiObject* GdiState::FindAny(HandleValue handle) {
  auto it = entries_.find(handle);
  return it == entries_.end() ? nullptr : &it->second.object;
}

GdiObject GdiState::MakeStock(int key) const {
  switch (key) {
    case WHITE_BRUSH:
      return BrushObject{0xFFFFFF};
    case LTGRAY_BRUSH:
      return BrushObject{0xC0C0C0};
    case GRAY_BRUSH:
      return BrushObject{0x808080};
    case DKGRAY_BRUSH:
      return BrushObject{0x404040};
    case BLACK_BRUSH:
      return BrushObject{0x000000};
    case NULL_BRUSH:
      return BrushObject{0, true};
    case kStockDefaultBitmap:
      return BitmapObject{std::make_shared<Surface>(1, 1)};
    default:
      break;
  }
  // Tested after the switch, so key 205 becomes a brush of system colour 5.
  if (key >= kStockSysColorBrushBase) {
    return BrushObject{SysColor(key - kStockSysColorBrushBase)};
  }
  return FontObject{0};  // SYSTEM_FONT, DEFAULT_GUI_FONT: the default face and size
}

HandleValue GdiState::Stock(int key) {
  auto it = stock_.find(key);
  if (it != stock_.end()) {
    return it->second;
  }
  HandleValue handle = Insert(MakeStock(key), true);
  stock_.emplace(key, handle);
  return handle;
}

LiveObjects GdiState::Count() const {
  LiveObjects live;
  for (const auto& [handle, entry] : entries_) {
    if (!entry.stock) {
      Tally(live, entry.object);
    }
  }
  return live;
}

// The cache path is read only when the renderer is made, so setting glyphCacheFile later changes
// nothing. A path set to empty is still set and is not replaced by the default.
FontRenderer& GdiState::Fonts() {
  if (!fonts_) {
    if (!glyphCacheFile) {
      glyphCacheFile = base::CachePath("glyphs");
    }
    fonts_ = MakeCheckedRenderer(base::CachePath("font"), *glyphCacheFile, TheFontFile(),
                                 FindGothicFontFile);
  }
  return *fonts_;
}

LiveObjects CountLiveObjects() {
  return State().Count();
}

LiveObjects CountCreatedObjects() {
  return State().Created();
}

void SaveFontCacheIfChanged() {
  // A program that has not drawn text yet has nothing to keep; its state is not made for this.
  if (!Layer().Has(Service::Gdi)) {
    return;
  }
  // Fonts() here would make a renderer just to save it.
  if (FontRenderer* fonts = State().FontsIfMade()) {
    fonts->SaveCacheIfChanged();
  }
}

}  // namespace tapcel::gdi
