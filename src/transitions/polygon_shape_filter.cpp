/*
 * Draws each band of a TCommonFilter wipe as a ring between two copies of the subclass's unit
 * outline around the centre, scaled by the band's distances. The subclass's Metric gives both the
 * range and the offset of a centre that lies outside the rectangle.
 */
#include "transitions/polygon_shape_filter.h"

#include <algorithm>

#include "transitions/triangle_list.h"

namespace zol {

float TPolygonShapeFilter::ComputeRange() {
  const TRect& r = Rect();
  // Per axis, how far the centre lies beyond the rectangle: with x running 0 .. 100 and the centre
  // at x 130, dx is 30; a centre inside gives 0.
  const double dx = std::max({double(r.left) - centre_.x, 0.0, centre_.x - double(r.right)});
  const double dy = std::max({double(r.top) - centre_.y, 0.0, centre_.y - double(r.bottom)});
  outside_ = float(Metric(dx, dy));
  double farthest = 0;
  for (double x : {double(r.left), double(r.right)})
    for (double y : {double(r.top), double(r.bottom)})
      farthest = std::max(farthest, Metric(x - centre_.x, y - centre_.y));
  // The range spans from the nearest point to the farthest corner, plus the soft edge; for a
  // rhombus on a 100-pixel square centred at (50, 50) it is 100 plus the soft edge.
  return float(farthest - outside_ + std::max(softEdge_, 0.0f));
}

void TPolygonShapeFilter::EmitBand(int index, float alphaOuter, float alphaInner, float outerDistance,
                                   float innerDistance) {
  const double outer = outerDistance + outside_;
  // The innermost band, when it reaches the centre, is drawn as a fan of triangles from the centre
  // instead of a ring.
  const double inner = index < 0 && innerDistance <= 0 ? 0 : innerDistance + outside_;
  const std::array<TPointF, 4> unit = UnitOutline();
  auto at = [&](size_t k, double d, float alpha) {
    // The modulo wraps corner k + 1 of the last side back to the first corner.
    const TPointF& u = unit[k % unit.size()];
    return TEffVertex{float(centre_.x + u.x * d), float(centre_.y + u.y * d), alpha};
  };
  std::vector<TEffVertex>& out = Out();
  for (size_t k = 0; k < unit.size(); ++k) {
    if (inner <= 0)
      AppendTriangle(out, {centre_.x, centre_.y, alphaInner}, at(k, outer, alphaOuter),
                     at(k + 1, outer, alphaOuter));
    else
      AppendQuad(out, at(k, inner, alphaInner), at(k, outer, alphaOuter), at(k + 1, outer, alphaOuter),
                 at(k + 1, inner, alphaInner));
  }
}

}  // namespace zol
