/*
 * Gives THLines its range and bands around the vertical line x = centre_.x. Each band is two
 * quads, one on each side of the line, reaching a pixel past the rectangle's top and bottom, with
 * alpha running from the outer edge to the inner edge.
 */
#include "transitions/h_lines.h"

#include <algorithm>

#include "transitions/triangle_list.h"

namespace zol {

float THLines::ComputeRange() {
  const TRect& r = Rect();
  // The range is the farther side plus any soft edge: a rectangle from 0 to 800 with centre 200
  // gives 600.
  return std::max(centre_.x - float(r.left), float(r.right) - centre_.x) + std::max(softEdge_, 0.0f);
}

void THLines::EmitBand(int index, float alphaOuter, float alphaInner, float outerDistance,
                       float innerDistance) {
  const float top = float(Rect().top) - 1, bottom = float(Rect().bottom) + 1;
  const float x = centre_.x;
  std::vector<TEffVertex>& out = Out();
  // The first band, before any gap opens, is one rectangle across the line in the inner alpha.
  if (index < 0 && innerDistance <= 0) {
    AppendRect(out, x - outerDistance, top, x + outerDistance, bottom, alphaInner);
    return;
  }
  // The left quad runs from the outer distance to the inner one; the right quad mirrors it.
  AppendQuad(out, {x - outerDistance, top, alphaOuter}, {x - innerDistance, top, alphaInner},
             {x - innerDistance, bottom, alphaInner}, {x - outerDistance, bottom, alphaOuter});
  AppendQuad(out, {x + innerDistance, top, alphaInner}, {x + outerDistance, top, alphaOuter},
             {x + outerDistance, bottom, alphaOuter}, {x + innerDistance, bottom, alphaInner});
}

}  // namespace zol
