// The backend's surfaces, by id and by X window.
#pragma once

#include "platform/backend/x11/xlib.h"

#include <map>
#include <memory>
#include <unordered_map>

#include "platform/backend/backend.h"
#include "platform/backend/x11/window_image.h"

namespace tapcel::backend::x11 {

struct SurfaceRecord {
  Window window = None;
  Rect place;       // the position (in root coordinates) and size last asked for
  int originX = 0;  // the root position of the screen the surface was made on
  int originY = 0;
  bool mapped = false;           // MapNotify seen, no UnmapNotify since
  bool focusWhenMapped = false;  // a focus request made before the window could take it
  bool focusDue = false;         // mapped with a focus request waiting: made at the next wait
  bool textInput = false;        // keys go through the input context
  XIC inputContext = nullptr;    // null without an input method
  std::unique_ptr<WindowImage> image;

  // Forgets a focus request still waiting for the window to become viewable.
  void DropFocusRequest() {
    focusWhenMapped = false;
    focusDue = false;
  }
};

class SurfaceTable {
 public:
  SurfaceId Add(SurfaceRecord record) {
    SurfaceId id = nextId_++;
    byWindow_[record.window] = id;
    records_.emplace(id, std::move(record));
    return id;
  }
  void Remove(SurfaceId id) {
    if (SurfaceRecord* record = Find(id)) {
      byWindow_.erase(record->window);
      records_.erase(id);
    }
  }
  SurfaceRecord* Find(SurfaceId id) {
    auto found = records_.find(id);
    return found == records_.end() ? nullptr : &found->second;
  }
  SurfaceId IdOf(Window window) const {
    auto found = byWindow_.find(window);
    return found == byWindow_.end() ? 0 : found->second;
  }
  std::map<SurfaceId, SurfaceRecord>& all() { return records_; }

 private:
  SurfaceId nextId_ = 1;
  std::map<SurfaceId, SurfaceRecord> records_;
  std::unordered_map<Window, SurfaceId> byWindow_;
};

}  // namespace tapcel::backend::x11
