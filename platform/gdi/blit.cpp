// BitBlt and StretchBlt with SRCCOPY between any two device contexts, clipped to both. Areas are
// taken to surface pixels first, so that a copy between surfaces of one pixel density copies
// pixels as they are, and one between densities scales them like a stretch.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/object_table.h"

namespace tapcel::gdi {
namespace {

struct BlitArea {
  int x, y, width, height;
};

// The source column of each destination column of target, by nearest neighbour (destination
// pixel i of a row takes source pixel i * sw / w, so doubling gives exact 2 x 2 blocks); -1
// where the source column is outside the source's clip.
std::vector<int> SourceColumns(const RECT& target, int originX, int fromX, BlitArea to,
                               BlitArea from, const RECT& sourceClip) {
  std::vector<int> columns(static_cast<std::size_t>(target.right - target.left));
  for (LONG x = target.left; x < target.right; ++x) {
    long long sx = fromX + static_cast<long long>(x - originX) * from.width / to.width;
    columns[static_cast<std::size_t>(x - target.left)] =
        sx >= sourceClip.left && sx < sourceClip.right ? static_cast<int>(sx) : -1;
  }
  return columns;
}

// An area of device pixels in the surface pixels of canvas.
BlitArea InSurface(const Canvas& canvas, BlitArea area) {
  const int s = canvas.scale;
  return BlitArea{ToSurfacePixels(area.x, canvas.origin.x, s),
                  ToSurfacePixels(area.y, canvas.origin.y, s), ToSurfacePixels(area.width, 0, s),
                  ToSurfacePixels(area.height, 0, s)};
}

// Source pixels outside the source's clip are skipped and leave the destination as it was.
// Both areas are in their surfaces' pixels.
void CopyScaled(Canvas& dest, BlitArea to, const Canvas& source, BlitArea from) {
  RECT target = IntersectRects(
      RECT{to.x, to.y, SaturatedSum(to.x, to.width), SaturatedSum(to.y, to.height)}, dest.clip);
  if (IsEmptyRect(target)) {
    return;
  }
  // A copy within one surface reads from a snapshot so overlapping areas stay correct.
  Surface snapshot;
  const Surface* pixels = source.surface;
  if (source.surface == dest.surface) {
    snapshot = *source.surface;
    pixels = &snapshot;
  }
  const RECT& sc = source.clip;
  const std::vector<int> columns = SourceColumns(target, to.x, from.x, to, from, sc);
  // Without scaling the valid columns are one run, copied row by row as a block.
  const bool unscaled = from.width == to.width;
  const auto first = std::find_if(columns.begin(), columns.end(), [](int c) { return c >= 0; });
  const auto last = std::find_if(first, columns.end(), [](int c) { return c < 0; });
  for (LONG y = target.top; y < target.bottom; ++y) {
    long long sy = from.y + static_cast<long long>(y - to.y) * from.height / to.height;
    if (sy < sc.top || sy >= sc.bottom) {
      continue;
    }
    const std::uint32_t* sourceRow = &pixels->pixels[static_cast<std::size_t>(sy) * pixels->width];
    std::uint32_t* destRow = &dest.surface->At(target.left, y);
    if (unscaled) {
      if (first != last) {
        std::copy(sourceRow + *first, sourceRow + *(last - 1) + 1,
                  destRow + (first - columns.begin()));
      }
      continue;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i] >= 0) {
        destRow[i] = sourceRow[columns[i]];
      }
    }
  }
}

BOOL Blit(HDC destDc, BlitArea to, HDC sourceDc, BlitArea from, DWORD rop) {
  // Only SRCCOPY is offered; negative sizes (mirroring on the platform) are refused.
  if (rop != SRCCOPY || to.width <= 0 || to.height <= 0 || from.width <= 0 || from.height <= 0) {
    return FALSE;
  }
  auto dest = CanvasOf(destDc);
  auto source = CanvasOf(sourceDc);
  if (!dest || !source) {
    return FALSE;
  }
  CopyScaled(*dest, InSurface(*dest, to), *source, InSurface(*source, from));
  return TRUE;
}

}  // namespace
}  // namespace tapcel::gdi

using namespace tapcel::gdi;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
  return Blit(dest, {x, y, width, height}, source, {sourceX, sourceY, width, height}, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  return Blit(dest, {x, y, width, height}, source, {sourceX, sourceY, sourceWidth, sourceHeight},
              rop);
}
