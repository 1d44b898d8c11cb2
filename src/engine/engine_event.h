// What the engine tells the main thread: the first frame, position reports,
// actions for the main window, captured frames and the window geometry of a
// show, each a typed record. Made on the engine thread, delivered through
// TEngineEventQueue and read on the main thread. Plain values.
#pragma once

#include <cstdint>
#include <variant>

#include "foundation/ref.h"
#include "model/objects/zol_action_info.h"
#include "render/pixel_image.h"

namespace zol {

// The event numbers stay as the window's message handler knows them.
enum class TEngineEventType : int32_t {
  FirstFrame = 1,
  Position = 2,
  Action = 12,
  CapturedFrame = 14,
  WindowGeometry = 17,
};

// How the window shows the show.
enum class TDisplayMode : int32_t { FullScreen = 0, Bordered = 1, Borderless = 2 };

// Where the show stands: SEQUENCE is the open or seek request the engine
// worked from, so the main thread can drop reports older than its last request.
struct TPositionReport {
  int32_t sequence = 0;
  int32_t position = 0;    // ms
  int32_t showLength = 0;  // ms
  bool ended = false;      // the end of a show that does not repeat was reached
  friend bool operator==(const TPositionReport&, const TPositionReport&) = default;
};

struct TWindowGeometry {
  int32_t width = 0;
  int32_t height = 0;
  TDisplayMode mode = TDisplayMode::FullScreen;
  friend bool operator==(const TWindowGeometry&, const TWindowGeometry&) = default;
};

// One event: its type and the record that belongs to it (none for the first
// frame, the action for Action, the picture for CapturedFrame).
struct TZolEventData {
  TEngineEventType type = TEngineEventType::FirstFrame;
  std::variant<std::monostate, TPositionReport, TZolActionInfo, TRef<TPixelImage>, TWindowGeometry> payload;

  const TPositionReport* Position() const { return std::get_if<TPositionReport>(&payload); }
  const TZolActionInfo* Action() const { return std::get_if<TZolActionInfo>(&payload); }
  TPixelImage* Picture() const {
    const TRef<TPixelImage>* picture = std::get_if<TRef<TPixelImage>>(&payload);
    return picture ? picture->get() : nullptr;
  }
  const TWindowGeometry* Geometry() const { return std::get_if<TWindowGeometry>(&payload); }
};

}  // namespace zol
