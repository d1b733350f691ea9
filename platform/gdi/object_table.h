// The table of live drawing objects. Every device context, bitmap, brush, font, icon and image
// list lives here under a handle value the table hands out; a handle is never a pointer to the
// object, so a stale, null or wrong-kind handle is a lookup miss and the caller fails cleanly.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/base/layer_state.h"
#include "platform/base/surface.h"
#include "platform/gdi/font_file.h"
#include "platform/gdi/gdi.h"

namespace tapcel::gdi {

class FontRenderer;

using HandleValue = std::uintptr_t;

struct BitmapObject {
  std::shared_ptr<Surface> pixels;
  HandleValue selectedInto = 0;  // the memory device context that holds it, 0 for none
};

struct BrushObject {
  COLORREF color = 0;
  bool hollow = false;  // NULL_BRUSH: fills paint nothing
};

struct FontObject {
  LONG requestedHeight = 0;  // lfHeight: < 0 the em size, > 0 the cell height, 0 the default
};

struct DcObject {
  bool memory = false;
  std::shared_ptr<Surface> target;  // a memory DC's selected bitmap, or the window's surface
  POINT origin{0, 0};               // device pixel of the surface at logical (0,0)
  RECT clip{0, 0, 0, 0};            // device pixels; a memory DC's is its bitmap's bounds
  int pixelScale = 1;               // of the surface it draws into, or was made compatible with
  HandleValue bitmap = 0;
  HandleValue brush = 0;
  HandleValue font = 0;
  COLORREF textColor = 0x000000;
  COLORREF backColor = 0xFFFFFF;
  int backMode = OPAQUE;
};

// Straight (non-premultiplied) 0xAARRGGBB pixels, rows top to bottom.
struct ArgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// Icon and image-list pixels never change once made, so an icon handed out for a file and the
// image list entry made from it share one image instead of copying it. An icon of a program's
// own resource keeps its PNG bytes (which live as long as the program) and is decoded at the
// first use of its pixels: most are only handed to a window and never drawn.
struct IconObject {
  std::shared_ptr<const ArgbImage> image;  // null until a deferred PNG is decoded
  int width = 0;
  int height = 0;
  const std::uint8_t* png = nullptr;  // the deferred PNG, or null
  std::size_t pngSize = 0;
};

struct ImageListObject {
  int width = 0;
  int height = 0;
  UINT flags = 0;
  COLORREF backColor = CLR_NONE;
  std::vector<std::shared_ptr<const ArgbImage>> images;
};

using GdiObject =
    std::variant<DcObject, BitmapObject, BrushObject, FontObject, IconObject, ImageListObject>;

class GdiState : public ServiceState {
 public:
  GdiState();
  ~GdiState() override;

  HandleValue Add(GdiObject object) { return Insert(std::move(object), false); }
  bool Remove(HandleValue handle);
  bool IsStock(HandleValue handle) const;

  template <class T>
  T* Find(HandleValue handle) {
    auto it = entries_.find(handle);
    return it == entries_.end() ? nullptr : std::get_if<T>(&it->second.object);
  }
  GdiObject* FindAny(HandleValue handle);

  // A stock object by its key (GetStockObject's index, or a key of the layer's own), created
  // on first use; stock objects are shared, never counted and never deleted.
  HandleValue Stock(int key);

  LiveObjects Count() const;
  LiveObjects Created() const { return created_; }
  FontRenderer& Fonts();
  // The renderer when text has been measured or drawn, else null.
  FontRenderer* FontsIfMade() { return fonts_.get(); }

  // The font file, resolved on first use (see font_file.h); no path when there is none.
  std::optional<FontFile> fontFile;
  // Where the renderer keeps its glyphs between runs, the cache folder's "glyphs" unless set
  // before the first text; empty keeps none.
  std::optional<std::string> glyphCacheFile;

 private:
  struct Entry {
    GdiObject object;
    bool stock = false;
  };
  HandleValue Insert(GdiObject object, bool stock);
  GdiObject MakeStock(int key) const;

  std::unordered_map<HandleValue, Entry> entries_;
  // Serials are never reused, so an old handle can never name a newer object.
  std::uint64_t nextSerial_ = 0x1000;
  std::map<int, HandleValue> stock_;
  LiveObjects created_;  // every object made since the state began, stock ones aside
  std::unique_ptr<FontRenderer> fonts_;
};

GdiState& State();

// Keys of the layer's own stock objects, beside GetStockObject's indexes.
constexpr int kStockDefaultBitmap = 100;
constexpr int kStockSysColorBrushBase = 200;  // + the system colour index

template <class H>
HandleValue ValueOf(H handle) {
  return reinterpret_cast<HandleValue>(handle);
}
template <class H>
H HandleOf(HandleValue value) {
  return reinterpret_cast<H>(value);
}

template <class T, class H>
T* Find(H handle) {
  return State().Find<T>(ValueOf(handle));
}

}  // namespace tapcel::gdi
