#include "platform/backend/x11/window_image.h"

#include "platform/backend/x11/xlib.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/backend/pixel_scale.h"

namespace tapcel::backend::x11 {
namespace {

Rect Intersect(const Rect& a, int width, int height) {
  int left = std::max(a.x, 0);
  int top = std::max(a.y, 0);
  int right = std::min(a.x + std::max(a.width, 0), width);
  int bottom = std::min(a.y + std::max(a.height, 0), height);
  return Rect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// One 8-bit channel scaled into the bits of an arbitrary visual mask.
unsigned long ToMask(std::uint32_t channel, unsigned long mask) {
  if (mask == 0) {
    return 0;
  }
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  unsigned long value = bits >= 8 ? channel << (bits - 8) : channel >> (8 - bits);
  return (value << shift) & mask;
}

// Puts go in bands of rows of at most this many bytes with their request header. The X server
// reads each request into a buffer that it keeps between requests up to 32 kB; a whole frame in
// one request (Xlib splits at 256 kB) makes it take fresh memory for every new client and free
// it again, about 100 page faults in the server before the first frame shows.
constexpr int kPutBandBytes = 32 * 1024 - 32;

// The server takes the layer's 0x00RRGGBB words as they are.
bool HasSurfaceLayout(const XImage& image) {
  return image.bits_per_pixel == 32 && image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 &&
         image.blue_mask == 0xFF &&
         image.byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
}

}  // namespace

WindowImage::WindowImage(Connection& connection, Window window)
    : connection_(connection), window_(window) {
  Display* d = connection_.display();
  gc_ = XCreateGC(d, window_, 0, nullptr);
  XSetGraphicsExposures(d, gc_, False);
  visual_ = DefaultVisual(d, connection_.screen());
  depth_ = DefaultDepth(d, connection_.screen());
}

WindowImage::~WindowImage() {
  Release();
  XFreeGC(connection_.display(), gc_);
}

void WindowImage::Release() {
  if (image_ != nullptr) {
    XDestroyImage(image_);
    image_ = nullptr;
    filled_ = false;
  }
}

bool WindowImage::Allocate(int width, int height) {
  if (image_ != nullptr && image_->width == width && image_->height == height) {
    return true;
  }
  Release();
  image_ =
      XCreateImage(connection_.display(), visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                   nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (image_ == nullptr) {
    return false;
  }
  directLayout_ = HasSurfaceLayout(*image_);
  if (directLayout_ && image_->bytes_per_line == static_cast<long>(width) * 4) {
    return true;  // puts go straight from the layer's surface: no pixels of its own
  }
  image_->data =
      static_cast<char*>(std::calloc(static_cast<std::size_t>(image_->bytes_per_line) * height, 1));
  if (image_->data == nullptr) {
    Release();
    return false;
  }
  return true;
}

void WindowImage::CopyPixels(const Surface& pixels, const Rect& area) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    const std::uint32_t* source = &pixels.pixels[static_cast<std::size_t>(y) * pixels.width];
    if (directLayout_) {
      char* row = image_->data + static_cast<std::size_t>(y) * image_->bytes_per_line;
      std::memcpy(row + static_cast<std::size_t>(area.x) * 4, source + area.x,
                  static_cast<std::size_t>(area.width) * 4);
      continue;
    }
    for (int x = area.x; x < area.x + area.width; ++x) {
      std::uint32_t p = source[x];
      XPutPixel(image_, x, y,
                ToMask((p >> 16) & 0xFF, image_->red_mask) |
                    ToMask((p >> 8) & 0xFF, image_->green_mask) |
                    ToMask(p & 0xFF, image_->blue_mask));
    }
  }
}

void WindowImage::Put(const Rect& area) {
  Display* d = connection_.display();
  auto w = static_cast<unsigned>(area.width);
  const int band = std::max(1, kPutBandBytes / std::max(area.width * 4, 1));
  for (int y = area.y; y < area.y + area.height; y += band) {
    const int rows = std::min(band, area.y + area.height - y);
    XPutImage(d, window_, gc_, image_, area.x, y, area.x, y, w, static_cast<unsigned>(rows));
  }
  XFlush(d);
}

void WindowImage::Present(const Surface& pixels, const Rect& changed) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.pixels.size() < static_cast<std::size_t>(pixels.width) * pixels.height) {
    return;
  }
  bool resized =
      image_ == nullptr || image_->width != pixels.width || image_->height != pixels.height;
  if (!Allocate(pixels.width, pixels.height)) {
    return;
  }
  // The layer counts device pixels; the surface holds the screen's.
  const Rect changedPixels =
      Intersect(ToPixels(changed, pixels.scale), pixels.width, pixels.height);
  // Straight from the surface, only the changed part: the layer marks the whole surface
  // changed when it is new or resized, and an exposed part it presents again (Repaint has no
  // pixels of its own to show then).
  if (PutFromSurface(pixels, changedPixels)) {
    return;
  }
  // A new image holds nothing yet, so the first present after a resize copies it all.
  Rect area = resized || !filled_ ? Rect{0, 0, pixels.width, pixels.height} : changedPixels;
  if (area.width == 0 || area.height == 0) {
    return;
  }
  CopyPixels(pixels, area);
  filled_ = true;
  Put(area);
}

bool WindowImage::PutFromSurface(const Surface& pixels, const Rect& area) {
  // Another layout needs the conversion first.
  if (!directLayout_ || image_->bytes_per_line != static_cast<long>(pixels.width) * 4) {
    return false;
  }
  if (area.width == 0 || area.height == 0) {
    return true;
  }
  char* own = image_->data;
  // Only read: Xlib has sent or buffered the pixels when the put returns.
  image_->data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels.pixels.data()));
  Put(area);
  image_->data = own;
  return true;
}

bool WindowImage::Repaint(const Rect& area) {
  if (image_ == nullptr || !filled_) {
    return false;
  }
  Rect clipped = Intersect(area, image_->width, image_->height);
  if (clipped.width > 0 && clipped.height > 0) {
    Put(clipped);
  }
  return true;
}

}  // namespace tapcel::backend::x11
