/*
 * Gives the horizontal-line wipe its geometry: how far the bands must travel to clear the
 * rectangle, and the full-width quads of each band.
 */
#include "transitions/v_lines.h"

#include <algorithm>

#include "transitions/triangle_list.h"

namespace zol {

// The larger of the distances from the centre line to the top and to the bottom, plus the soft
// edge (a negative one adds nothing); e.g. top 0, bottom 600, centre y 200, soft edge 10 gives
// max(200, 400) + 10 = 410.
float TVLines::ComputeRange() {
  const TRect& r = Rect();
  return std::max(centre_.y - float(r.top), float(r.bottom) - centre_.y) + std::max(softEdge_, 0.0f);
}

void TVLines::EmitBand(int index, float alphaOuter, float alphaInner, float outerDistance,
                       float innerDistance) {
  // One pixel past each side so the bands also cover the edge columns.
  const float left = float(Rect().left) - 1, right = float(Rect().right) + 1;
  const float y = centre_.y;
  std::vector<TEffVertex>& out = Out();
  // With a negative index and no inner distance, one solid rectangle at the inner alpha covers
  // both sides.
  if (index < 0 && innerDistance <= 0) {
    AppendRect(out, left, y - outerDistance, right, y + outerDistance, alphaInner);
    return;
  }
  // Otherwise two mirrored quads, fading from the outer alpha to the inner one.
  AppendQuad(out, {left, y - outerDistance, alphaOuter}, {right, y - outerDistance, alphaOuter},
             {right, y - innerDistance, alphaInner}, {left, y - innerDistance, alphaInner});
  AppendQuad(out, {left, y + innerDistance, alphaInner}, {right, y + innerDistance, alphaInner},
             {right, y + outerDistance, alphaOuter}, {left, y + outerDistance, alphaOuter});
}

}  // namespace zol
