// The presented pixels of one window: a client-side image the size of the surface, put to the
// window through shared memory where the server offers it and the image is large (a window of
// 512 x 512 pixels or more), through the socket otherwise. The
// image also serves as the copy from which exposed parts of the window are repainted.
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

  // Copies the changed rectangle (clipped to the surface) into the image and shows it.
  void Present(const Surface& pixels, const Rect& changed);
  // Shows an area again from the image; false when nothing was presented yet.
  bool Repaint(const Rect& area);

 private:
  static constexpr long kSharedMinimumPixels = 512L * 512L;

  bool Allocate(int width, int height);
  bool AllocateShared(int width, int height);
  bool AllocatePlain(int width, int height);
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
  XShmSegmentInfo shm_{};
  bool shared_ = false;
  bool sharedFailed_ = false;
  bool putPending_ = false;  // the server may still be reading the shared image
  bool filled_ = false;      // the whole image holds presented pixels
  bool directLayout_ = false;
};

}  // namespace tapcel::backend::x11
