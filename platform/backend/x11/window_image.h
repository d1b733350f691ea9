// The presented pixels of one window, put through the connection. The layer's surface is put as
// it is when the server takes its layout, and nothing is kept: an exposed part is presented again
// by the layer from its surface. For a visual of another layout a client-side image the size of
// the surface holds the converted pixels and also repaints exposed parts. (Shared memory was
// measured slower for the layer's window sizes: its pages are as fresh as the socket's.)
#pragma once

#include "platform/backend/x11/xlib.h"

#include "platform/backend/backend.h"
#include "platform/backend/x11/connection.h"
#include "platform/base/surface.h"

namespace tapcel::backend::x11 {

class WindowImage {
 public:
  WindowImage(Connection& connection, Window window);
  ~WindowImage();

  WindowImage(const WindowImage&) = delete;
  WindowImage& operator=(const WindowImage&) = delete;

  // Shows the changed rectangle (clipped to the surface).
  void Present(const Surface& pixels, const Rect& changed);
  // Shows an area again from the image; false when it holds no pixels (nothing presented yet,
  // or the puts go straight from the surface), and the layer must present the area again.
  bool Repaint(const Rect& area);

 private:
  bool Allocate(int width, int height);
  void Release();
  void CopyPixels(const Surface& pixels, const Rect& area);
  void Put(const Rect& area);
  // Puts the area straight from the surface when it has the image's layout; false otherwise.
  bool PutFromSurface(const Surface& pixels, const Rect& area);

  Connection& connection_;
  Window window_;
  GC gc_;
  Visual* visual_;
  int depth_;
  XImage* image_ = nullptr;
  bool filled_ = false;  // the whole image holds presented pixels
  bool directLayout_ = false;
};

}  // namespace tapcel::backend::x11
