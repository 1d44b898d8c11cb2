// TRollerMapping: where a point of the picture lies once the roller has
// lifted it: the picture behind the roller's axis winds onto a cylinder (an
// ellipse in depth when the depth scale is not 1) and, for a page rather
// than a pipe, lies flat again on top once it has gone half way round. A
// plain value; drawing thread.
#pragma once

#include "transitions/eff_mapping.h"

namespace zol {

class TRollerMapping : public TEffMapping {
 public:
  // MOTION: the unit direction the roller moves in; AXIS: the axis's
  // position along it (canvas pixels, measured as the dot product with
  // MOTION); RADIUS in pixels; DEPTHSCALE stretches the roll in depth;
  // PIPE: the picture keeps winding; COLOUR: the colour every point gets
  // (white for the picture, the back colour for the solid back).
  TRollerMapping(TPointF motion, double axis, double radius, double depthScale, bool pipe, uint32_t colour);

  TMappedPoint Map(float x, float y) const override;
  // The angle round the roller of a point LIFTED pixels behind the axis
  // (beyond half a turn, a page lies flat: the angle stays at pi).
  double AngleOf(double lifted) const;
  // Whether the viewer sees the back of the picture at angle PHI.
  static bool ShowsBack(double phi);
  // The depth of a point at angle PHI (negative: toward the viewer).
  double DepthAt(double phi) const;

 private:
  TPointF motion_;
  double axis_;
  double radius_;
  double depthScale_;
  bool pipe_;
  uint32_t colour_;
};

}  // namespace zol
