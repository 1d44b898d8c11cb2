/*
 * Checks how an image frame's zoom and offsets are normalised, and how far a frame shifts.
 */
#include <gtest/gtest.h>

#include "model/kinds/image_frame_values.h"

namespace zol {
namespace {

TEST(ImageFrameValues, ZoomAndOffsets) {
  struct TCase {
    float zoom, x, y;
    float wantZoom, wantX, wantY;
  };
  // Zoom 200 gives 50 and 400 gives 25. Zero, negative, huge or below-100 values give 100. With
  // zoom 100, offsets are limited to ±100 (150 gives 100).
  const TCase cases[] = {
      {100, 0, 0, 100, 0, 0},  {200, 50, -50, 50, 50, -50},
      {400, 0, 0, 25, 0, 0},   {50, 0, 0, 100, 0, 0},  // below 100 % never zooms out
      {0, 0, 0, 100, 0, 0},    {-100, 0, 0, 100, 0, 0},
      {1e9f, 0, 0, 100, 0, 0}, {100, 150, -300, 100, 100, -100},
  };
  for (const TCase& c : cases) {
    const TImageFrameValues v = ImageFrameValues(c.zoom, c.x, c.y);
    EXPECT_FLOAT_EQ(v.zoom, c.wantZoom) << c.zoom;
    EXPECT_FLOAT_EQ(v.offsetX, c.wantX) << c.x;
    EXPECT_FLOAT_EQ(v.offsetY, c.wantY) << c.y;
  }
  // Half of 1000 - 500, scaled by a percentage capped at 100: -50 gives -125, and 400 stays at
  // 250.
  EXPECT_DOUBLE_EQ(ImageFrameShift(1000, 500, 100), 250);
  EXPECT_DOUBLE_EQ(ImageFrameShift(1000, 500, -50), -125);
  EXPECT_DOUBLE_EQ(ImageFrameShift(1000, 500, 400), 250);
}

}  // namespace
}  // namespace zol
