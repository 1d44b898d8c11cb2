// TOverturnEffect: the flip: the picture turns about its vertical (codes 1,
// 2, 5, 6) or horizontal (3, 4, 7, 8) centre line through half a turn,
// darkening as it turns edge-on; the driver shows the outgoing picture for
// the first half and the incoming one for the second. Codes 5 - 8 spin about
// the centre line (one edge comes forward), codes 1 - 4 keep the nearer edge
// in the screen plane; odd codes turn the other way. With non-linear speed
// the angle follows the ease-in-out curve. A code outside 1 - 8 is an
// internal-check failure. Owned by the slide's TZolFilter; drawing thread.
#pragma once

#include <array>

#include "model/catalog/draw_filter.h"
#include "render/geometry.h"

namespace zol {

class TOverturnEffect : public TDrawFilter {
 public:
  TOverturnEffect(int code, bool nonlinear, bool spinCentre, float depth);

  void DrawWith(TD3DTriController& controller) override;

  int Code() const { return code_; }
  bool Nonlinear() const { return nonlinear_; }
  bool SpinCentre() const { return code_ > 4; }
  float Depth() const { return depth_; }
  // The turn at progress P, radians (0 .. pi).
  double Angle(double p) const;
  // |cos θ| x 155 + 100, rounded: 255 face-on, 100 edge-on.
  static int Shade(double angle);
  // Where the corners of the draw rectangle (top-left, top-right,
  // bottom-right, bottom-left) are drawn at progress P.
  std::array<TPoint3F, 4> Corners(double p) const;

 private:
  int code_;
  bool nonlinear_;
  float depth_;
};

}  // namespace zol
