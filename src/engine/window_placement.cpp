/*
 * Places the show window on one monitor: full screen takes the whole area, a framed window adds
 * the frame's size, and a window too large is shrunk by one scale so frame and client fit, then
 * centred.
 */
#include "engine/window_placement.h"

#include <algorithm>
#include <cmath>

namespace zol {

TWindowPlacement PlaceShowWindow(const TWindowGeometry& request, const TPlacementOptions& options,
                                 const TPlacementScreens& screens) {
  TWindowPlacement placement;
  const bool framed = request.mode == TDisplayMode::Bordered;
  placement.style =
      framed ? (options.resize ? TFrameStyle::Sizeable : TFrameStyle::Fixed) : TFrameStyle::None;
  placement.exclusive = request.mode == TDisplayMode::FullScreen;

  platform::ScreenRect area = screens.desktop;
  if (!options.desktopAlign && !screens.monitors.empty()) {
    // A display number outside 1..monitor count falls back to the primary monitor.
    const int chosen = options.display.value_or(0);
    area = chosen >= 1 && chosen <= int(screens.monitors.size()) ? screens.monitors[size_t(chosen - 1)]
                                                                 : screens.monitors.front();
  }

  int width = placement.exclusive ? area.Width() : std::max(1, request.width);
  int height = placement.exclusive ? area.Height() : std::max(1, request.height);
  const int borderWidth = framed ? screens.frameWidth : 0;
  const int borderHeight = framed ? screens.frameHeight : 0;
  if (width + borderWidth > area.Width() || height + borderHeight > area.Height()) {
    // Too large for the monitor: shrunk, aspect kept, so frame and client fit.
    const double scale =
        std::min(double(area.Height() - borderHeight) / height, double(area.Width() - borderWidth) / width);
    width = std::max(1, int(std::lround(width * scale)));
    height = std::max(1, int(std::lround(height * scale)));
  }
  const int outerWidth = width + borderWidth, outerHeight = height + borderHeight;
  // Integer halving leaves any odd pixel on the right or bottom.
  const int left = area.left + (area.Width() - outerWidth) / 2;
  const int top = area.top + (area.Height() - outerHeight) / 2;
  placement.window = {left, top, left + outerWidth, top + outerHeight};
  // The frame's share: its sides split evenly, the rest (the title bar) on top.
  const int side = borderWidth / 2;
  const int bottom = side;
  // E.g. frame 16x39: sides 8 each, client 31 below the window top.
  placement.client = {left + side, top + borderHeight - bottom, left + side + width,
                      top + borderHeight - bottom + height};
  return placement;
}

}  // namespace zol
