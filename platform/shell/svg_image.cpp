// SVG icons through librsvg and cairo, opened with dlopen at the first SVG: linking them would
// add their load time to every start of every program, and most icons are PNG.
#include <dlfcn.h>

#include <algorithm>
#include <string>

#include "platform/base/bounded_file.h"
#include "platform/shell/icon_image.h"

namespace tapcel::shell {
namespace {

struct RsvgRectangle {
  double x, y, width, height;
};

// The few entry points used, resolved once per process (librsvg stays loaded: unloading a
// library that registered GObject types is not safe).
struct SvgLibrary {
  void* (*newFromData)(const unsigned char*, unsigned long, void**) = nullptr;
  int (*renderDocument)(void*, void*, const RsvgRectangle*, void**) = nullptr;
  void* (*surfaceCreate)(int, int, int) = nullptr;
  unsigned char* (*surfaceData)(void*) = nullptr;
  int (*surfaceStride)(void*) = nullptr;
  void (*surfaceFlush)(void*) = nullptr;
  void (*surfaceDestroy)(void*) = nullptr;
  void* (*cairoCreate)(void*) = nullptr;
  void (*cairoDestroy)(void*) = nullptr;
  void (*objectUnref)(void*) = nullptr;
  void (*errorFree)(void*) = nullptr;
  bool ok = false;

  SvgLibrary() {
    void* rsvg = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
    if (rsvg == nullptr) {
      return;
    }
    ok = true;
    Bind(rsvg, "rsvg_handle_new_from_data", &newFromData);
    Bind(rsvg, "rsvg_handle_render_document", &renderDocument);
    Bind(rsvg, "cairo_image_surface_create", &surfaceCreate);
    Bind(rsvg, "cairo_image_surface_get_data", &surfaceData);
    Bind(rsvg, "cairo_image_surface_get_stride", &surfaceStride);
    Bind(rsvg, "cairo_surface_flush", &surfaceFlush);
    Bind(rsvg, "cairo_surface_destroy", &surfaceDestroy);
    Bind(rsvg, "cairo_create", &cairoCreate);
    Bind(rsvg, "cairo_destroy", &cairoDestroy);
    Bind(rsvg, "g_object_unref", &objectUnref);
    Bind(rsvg, "g_error_free", &errorFree);
  }

  template <class F>
  void Bind(void* library, const char* name, F* function) {
    *function = reinterpret_cast<F>(dlsym(library, name));
    ok = ok && *function != nullptr;
  }
};

const SvgLibrary& Library() {
  // Process-wide on purpose: the loaded library outlives any layer reset.
  static const SvgLibrary library;
  return library;
}

std::uint32_t Unpremultiply(std::uint32_t pixel) {
  const std::uint32_t a = pixel >> 24;
  if (a == 0 || a == 255) {
    return a == 0 ? 0 : pixel;
  }
  auto channel = [a](std::uint32_t v) {
    return std::min<std::uint32_t>(255, (v * 255 + a / 2) / a);
  };
  return a << 24 | channel((pixel >> 16) & 0xFF) << 16 | channel((pixel >> 8) & 0xFF) << 8 |
         channel(pixel & 0xFF);
}

}  // namespace

std::optional<ArgbImage> RenderSvg(const std::string& path, int size) {
  const SvgLibrary& svg = Library();
  if (!svg.ok || size <= 0 || size > kMaxIconSide) {
    return std::nullopt;
  }
  std::string bytes;
  if (!base::ReadBoundedFile(path, kMaxSvgBytes, &bytes)) {
    return std::nullopt;
  }
  // The document is handed over as bytes, with no file name to resolve references from, so
  // librsvg loads nothing beside it (an <image>, <use> or XInclude of another file): it would
  // open that file itself, and it could be a FIFO or endless. Icons carry their images inline.
  void* error = nullptr;
  void* handle = svg.newFromData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<unsigned long>(bytes.size()), &error);
  if (handle == nullptr) {
    if (error != nullptr) {
      svg.errorFree(error);
    }
    return std::nullopt;
  }
  void* surface = svg.surfaceCreate(0 /* CAIRO_FORMAT_ARGB32 */, size, size);
  void* cairo = svg.cairoCreate(surface);
  const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  const bool drawn = svg.renderDocument(handle, cairo, &viewport, &error) != 0;
  if (error != nullptr) {
    svg.errorFree(error);
  }
  svg.cairoDestroy(cairo);
  svg.surfaceFlush(surface);
  std::optional<ArgbImage> image;
  const unsigned char* data = svg.surfaceData(surface);
  if (drawn && data != nullptr) {
    image.emplace();
    image->width = size;
    image->height = size;
    image->pixels.resize(static_cast<std::size_t>(size) * size);
    const int stride = svg.surfaceStride(surface);
    for (int y = 0; y < size; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < size; ++x) {
        image->pixels[static_cast<std::size_t>(y) * size + x] = Unpremultiply(row[x]);
      }
    }
  }
  svg.surfaceDestroy(surface);
  svg.objectUnref(handle);
  return image;
}

}  // namespace tapcel::shell
