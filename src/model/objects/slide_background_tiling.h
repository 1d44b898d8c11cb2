// How a slide's background picture is laid out: the size of one tile on the
// canvas, how many times the stored picture is halved for it, and how many
// tiles lie on each side of the centred one. Pure function; any thread.
#pragma once

#include <optional>

namespace zol {

struct TBackgroundTiling {
  double tileWidth = 0;  // canvas pixels
  double tileHeight = 0;
  int level = 0;    // times the stored picture is halved (rounding up)
  int columns = 0;  // tiles run from -columns to +columns around the centre
  int rows = 0;
};

// A grid beyond this many tiles is drawn with larger tiles instead: a
// picture size of a fraction of a percent would otherwise ask for millions.
constexpr int kMaxBackgroundTiles = 65536;

// The tiling of a PICTUREWIDTH x PICTUREHEIGHT picture over a slide of
// SLIDEWIDTH x SLIDEHEIGHT canvas pixels at SIZE percent: a slide that is
// wider than the picture (relative to its height) gets tiles SIZE percent of
// its height tall, any other slide tiles SIZE percent of its width wide; the
// other side follows the picture's aspect. None when any size is not positive.
std::optional<TBackgroundTiling> BackgroundTiling(double slideWidth, double slideHeight, int pictureWidth,
                                                  int pictureHeight, double size);

}  // namespace zol
