// TSquareFilter: the square wipe of the shapes family: a square of equal
// largest-coordinate distance around the centre. Owned by the slide's
// TZolFilter; drawing thread.
#pragma once

#include <algorithm>
#include <cmath>

#include "transitions/polygon_shape_filter.h"

namespace zol {

class TSquareFilter : public TPolygonShapeFilter {
 public:
  using TPolygonShapeFilter::TPolygonShapeFilter;

 protected:
  double Metric(double dx, double dy) const override { return std::max(std::abs(dx), std::abs(dy)); }
  std::array<TPointF, 4> UnitOutline() const override { return {{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}}; }
};

}  // namespace zol
