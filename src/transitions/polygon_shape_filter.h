// TPolygonShapeFilter: the common part of the rhombus and square wipes: a
// shape whose outline at distance d from the centre is a fixed polygon
// scaled by d, measured in the shape's own metric (L1 for the rhombus, the
// largest coordinate for the square). Distances count from the draw
// rectangle's nearest point when the centre lies outside it. Owned by the
// slide's TZolFilter; drawing thread.
#pragma once

#include <array>

#include "transitions/common_filter.h"

namespace zol {

class TPolygonShapeFilter : public TCommonFilter {
 public:
  using TCommonFilter::TCommonFilter;

  // How far the centre lies outside the draw rectangle in the shape's metric.
  float CentreOutside() const { return outside_; }

 protected:
  // The shape's metric of the offset (DX, DY).
  virtual double Metric(double dx, double dy) const = 0;
  // The outline's corners at distance 1, around the centre in order.
  virtual std::array<TPointF, 4> UnitOutline() const = 0;

  float ComputeRange() override;
  void EmitBand(int index, float alphaOuter, float alphaInner, float outerDistance,
                float innerDistance) override;

 private:
  float outside_ = 0;
};

}  // namespace zol
