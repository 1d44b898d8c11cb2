// TRhombFilter: the rhombus wipe of the shapes family: a diamond of equal
// L1 distance around the centre. Owned by the slide's TZolFilter; drawing
// thread.
#pragma once

#include <cmath>

#include "transitions/polygon_shape_filter.h"

namespace zol {

class TRhombFilter : public TPolygonShapeFilter {
 public:
  using TPolygonShapeFilter::TPolygonShapeFilter;

 protected:
  double Metric(double dx, double dy) const override { return std::abs(dx) + std::abs(dy); }
  std::array<TPointF, 4> UnitOutline() const override { return {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}}; }
};

}  // namespace zol
