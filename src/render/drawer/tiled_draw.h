// TTiledDraw: one draw of a tiled picture texture: where the drawn part of
// the picture lands (its top-left corner and one full-size picture pixel
// along each axis, canvas units), which part (full-size picture pixels), the
// vertex colour (tint and opacity) and sampling. A plain value.
#pragma once

#include <cstdint>

#include "render/geometry.h"

namespace zol {

struct TTiledDraw {
  TPoint3F corner;
  TPoint3F xAxis;
  TPoint3F yAxis;
  TRectF source;
  uint32_t colour = 0xFFFFFFFF;
  bool feather = false;
  bool pointFilter = false;
  float lodBias = 0;
};

}  // namespace zol
