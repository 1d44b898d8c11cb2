/*
 * Draws the circle wipe as regular polygons about the centre. ComputeRange records how far the
 * centre lies outside the rectangle and returns how far the disc must grow. EmitBand turns each
 * band from the base class into a fan or a ring, adding that outside distance back to the band's
 * distances.
 */
#include "transitions/circle_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "transitions/triangle_list.h"

namespace zol {

float TCircleFilter::ComputeRange() {
  const TRect& r = Rect();
  // Distance from the centre to the rectangle's nearest point. With a rectangle spanning 0 to 100
  // and the centre at (150, 50), dx is 50 and dy is 0, so outside_ is 50; with the centre inside,
  // both are 0.
  const double dx = std::max({double(r.left) - centre_.x, 0.0, centre_.x - double(r.right)});
  const double dy = std::max({double(r.top) - centre_.y, 0.0, centre_.y - double(r.bottom)});
  outside_ = float(std::hypot(dx, dy));
  double farthest = 0;
  for (double x : {double(r.left), double(r.right)})
    for (double y : {double(r.top), double(r.bottom)})
      farthest = std::max(farthest, std::hypot(x - centre_.x, y - centre_.y));
  // The disc grows from the nearest point to the farthest corner, plus the soft edge. In that
  // example this is hypot(150, 50) - 50, about 108.1, plus the soft edge.
  return float(farthest - outside_ + std::max(softEdge_, 0.0f));
}

void TCircleFilter::EmitBand(int index, float alphaOuter, float alphaInner, float outerDistance,
                             float innerDistance) {
  const int n = Segments();
  // The polygon's edges, not just its corners, reach the radius.
  const double grow = 1 / std::cos(std::numbers::pi / n);
  // Band distances count from the rectangle's nearest point, so the outside distance is added back
  // before the polygon correction, which is about 1.0003 for 128 segments.
  const double outer = (outerDistance + outside_) * grow;
  // The solid interior starting at zero becomes a fan about the centre. Other bands become rings
  // unless their inner radius still comes out as zero, as when the centre is inside and the inner
  // distance is 0.
  const double inner = index < 0 && innerDistance <= 0 ? 0 : (innerDistance + outside_) * grow;
  std::vector<TEffVertex>& out = Out();
  auto at = [&](int k, double radius, float alpha) {
    // k runs up to n for the last segment's far corner, where angle 2π lands on the same point as
    // k = 0 and closes the ring.
    const double angle = 2 * std::numbers::pi * k / n;
    return TEffVertex{float(centre_.x + radius * std::cos(angle)),
                      float(centre_.y + radius * std::sin(angle)), alpha};
  };
  for (int k = 0; k < n; ++k) {
    const TEffVertex o0 = at(k, outer, alphaOuter), o1 = at(k + 1, outer, alphaOuter);
    if (inner <= 0) {
      AppendTriangle(out, {centre_.x, centre_.y, alphaInner}, o0, o1);
    } else {
      // Neighbouring segments split their quads along opposite diagonals.
      AppendQuad(out, at(k, inner, alphaInner), o0, o1, at(k + 1, inner, alphaInner), k % 2 == 1);
    }
  }
}

}  // namespace zol
