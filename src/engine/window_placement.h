// Where the show's window goes when the engine asks for a geometry: its
// frame style, the monitor (the one chosen on the command line, else the
// primary one, or the whole desktop), the client size (the monitor's for
// full screen, else the show's, shrunk to fit with its aspect kept) and the
// centred window rectangle. A pure function; main thread in practice.
#pragma once

#include <optional>
#include <vector>

#include "engine/engine_event.h"
#include "platform/window_output.h"

namespace zol {

enum class TFrameStyle { None, Fixed, Sizeable };

struct TPlacementOptions {
  bool resize = false;         // "-resize": a framed window can be resized
  bool desktopAlign = false;   // "-desktopalign": centre on the whole desktop
  std::optional<int> display;  // "-display N": the monitor, 1-based
};

struct TPlacementScreens {
  std::vector<platform::ScreenRect> monitors;  // the primary one first
  platform::ScreenRect desktop;                // all of them together
  // What a frame adds around the client area (framed windows only).
  int frameWidth = 0;
  int frameHeight = 0;
};

struct TWindowPlacement {
  TFrameStyle style = TFrameStyle::None;
  platform::ScreenRect window;  // the whole window on the desktop
  platform::ScreenRect client;  // its client area
  bool exclusive = false;       // full screen
};

// The place of the window the engine asks for with REQUEST.
TWindowPlacement PlaceShowWindow(const TWindowGeometry& request, const TPlacementOptions& options,
                                 const TPlacementScreens& screens);

}  // namespace zol
