/*
 * Sets the tile size from the slide's and the picture's aspects, then counts the tiles needed on
 * each side of the centre. While the (2c+1)(2r+1) grid exceeds the limit, the tile grows and the
 * counts are redone. Level counts the halvings made while both picture sides are still at least
 * twice the tile's.
 */
#include "model/objects/slide_background_tiling.h"

#include <cmath>

namespace zol {
namespace {

constexpr int kMaxLevel = 30;

int HalfCount(double extent, double tile) {
  // Example: a 1000-pixel slide with 300-pixel tiles gives ceil(1000/300/2) = ceil(1.67) = 2, so 5
  // tiles run from -2 to 2.
  return int(std::ceil(extent / tile / 2));
}

}  // namespace

std::optional<TBackgroundTiling> BackgroundTiling(double slideWidth, double slideHeight, int pictureWidth,
                                                  int pictureHeight, double size) {
  if (!(slideWidth > 0) || !(slideHeight > 0) || pictureWidth <= 0 || pictureHeight <= 0 || !(size > 0) ||
      !std::isfinite(slideWidth * slideHeight * size))
    return std::nullopt;
  const double pictureAspect = double(pictureWidth) / pictureHeight;
  TBackgroundTiling tiling;
  if (slideWidth / slideHeight > pictureAspect) {
    tiling.tileHeight = slideHeight * size / 100;
    tiling.tileWidth = tiling.tileHeight * pictureAspect;
  } else {
    tiling.tileWidth = slideWidth * size / 100;
    tiling.tileHeight = tiling.tileWidth / pictureAspect;
  }
  tiling.columns = HalfCount(slideWidth, tiling.tileWidth);
  tiling.rows = HalfCount(slideHeight, tiling.tileHeight);
  for (;;) {
    const double tiles = (2.0 * tiling.columns + 1) * (2.0 * tiling.rows + 1);
    if (tiles <= kMaxBackgroundTiles) break;
    // Scaling both sides by the square root of the excess shrinks the tile count by about that
    // excess. The extra 1% and the loop cover the counts' rounding up.
    const double grow = std::sqrt(tiles / kMaxBackgroundTiles) * 1.01;
    tiling.tileWidth *= grow;
    tiling.tileHeight *= grow;
    tiling.columns = HalfCount(slideWidth, tiling.tileWidth);
    tiling.rows = HalfCount(slideHeight, tiling.tileHeight);
  }

  // A picture much larger than its tile is drawn from a reduced copy.
  double width = pictureWidth, height = pictureHeight;
  while (tiling.level < kMaxLevel && width >= 2 * tiling.tileWidth && height >= 2 * tiling.tileHeight) {
    width = std::ceil(width / 2);
    height = std::ceil(height / 2);
    ++tiling.level;
  }
  return tiling;
}

}  // namespace zol
