// What transition filters emit: points of the captured picture with the
// alpha they are drawn with, and where a mapping puts such a point in space
// with its colour and facing. Plain values, any thread.
#pragma once

#include <cstdint>

#include "render/geometry.h"

namespace zol {

// A point of the captured picture in canvas pixels; ALPHA is 0 .. 255.
struct TEffVertex {
  float x = 0;
  float y = 0;
  float alpha = 255;
};

// Where a mapping draws a picture point: the canvas position (z into the
// screen), the colour that modulates the picture (0xRRGGBB; a solid tile
// draws it as it is) and the normal of the side that faces the viewer, for
// lit tiles.
struct TMappedPoint {
  TPoint3F position;
  uint32_t colour = 0xFFFFFF;
  TPoint3F normal{0, 0, -1};
};

}  // namespace zol
