/*
 * Draws the flip as one textured quad. Corners turns the draw rectangle's edges about its centre
 * line by Angle at the current progress. DrawWith moves the corners into clip space and maps the
 * whole capture onto them through a TQuadMapping, in a grey that Shade darkens as the picture goes
 * edge-on.
 */
#include "transitions/overturn_effect.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/assertion.h"
#include "transitions/d3d_tri_controller.h"
#include "transitions/draw_to_clip.h"
#include "transitions/ease.h"
#include "transitions/quad_mapping.h"
#include "transitions/triangle_list.h"

namespace zol {

// When spinCentre is set, codes 1 - 4 become 5 - 8 (code 2 becomes 6), so SpinCentre reads from
// code_ alone; a non-finite depth becomes 0, which keeps every corner at z 0.
TOverturnEffect::TOverturnEffect(int code, bool nonlinear, bool spinCentre, float depth)
    : code_(code + (spinCentre && code <= 4 ? 4 : 0)),
      nonlinear_(nonlinear),
      depth_(std::isfinite(depth) ? depth : 0) {
  ZOL_CHECK(code_ >= 1 && code_ <= 8, "Wrong flip code");
}

double TOverturnEffect::Angle(double p) const {
  return std::numbers::pi * (nonlinear_ ? EaseInOut(p) : p);
}

int TOverturnEffect::Shade(double angle) {
  // Worked example: angle pi/3 has cos 0.5, giving 77.5 + 100, which rounds to 178.
  return int(std::lround(std::abs(std::cos(angle)) * 155 + 100));
}

std::array<TPoint3F, 4> TOverturnEffect::Corners(double p) const {
  const TRect& r = Rect();
  const bool vertical = code_ == 1 || code_ == 2 || code_ == 5 || code_ == 6;
  double theta = Angle(p);
  // Past a quarter turn cos is negative and s is -1, so before stays left of or above the centre
  // and the second half is not mirrored; theta 2pi/3 with d 100 gives before = centre - 50.
  const double s = std::abs(theta) < std::numbers::pi / 2 ? 1 : -1;
  if (code_ % 2 == 1) theta = -theta;
  const double d = (vertical ? r.Width() : r.Height()) / 2.0;
  const double centre = vertical ? (r.left + r.right) / 2.0 : (r.top + r.bottom) / 2.0;
  // The edge before the centre line and the edge after it.
  const double before = centre - std::cos(theta) * d * s, after = centre + std::cos(theta) * d * s;
  double zBefore = std::sin(theta) * d * depth_ * s, zAfter = -zBefore;
  if (!SpinCentre()) {
    // Turning about the nearer edge: nothing comes toward the viewer.
    const double z = zBefore;
    // One of the two z values becomes 2|z| and the other 0: with z -30, zBefore is 0 and zAfter is
    // 60.
    zBefore = z + std::abs(z);
    zAfter = std::abs(z) - z;
  }
  const float t = float(r.top), b = float(r.bottom), l = float(r.left), rr = float(r.right);
  if (vertical)
    return {{{float(before), t, float(zBefore)},
             {float(after), t, float(zAfter)},
             {float(after), b, float(zAfter)},
             {float(before), b, float(zBefore)}}};
  return {{{l, float(before), float(zBefore)},
           {rr, float(before), float(zBefore)},
           {rr, float(after), float(zAfter)},
           {l, float(after), float(zAfter)}}};
}

void TOverturnEffect::DrawWith(TD3DTriController& controller) {
  const double p = Progress();
  const TDrawToClip toClip(*this);
  std::array<TPoint3F, 4> corners = Corners(p);
  // z is in pixels like x, so it is converted with the x scale.
  for (TPoint3F& c : corners) c = {toClip.X(c.x), toClip.Y(c.y), c.z * toClip.ScaleX()};
  const int shade = Shade(Angle(p));
  // The shade fills each of the three low bytes, so 178 gives 0xB2B2B2.
  const uint32_t grey = (uint32_t(shade) << 16) | (uint32_t(shade) << 8) | uint32_t(shade);
  const TRectF clip = toClip.Target();
  std::vector<TEffVertex> triangles;
  // One rectangle over the whole clip target; the quad mapping then places its points on the
  // turned corners.
  AppendRect(triangles, clip.left, clip.top, clip.right, clip.bottom, 255);
  TEffTile& sink = controller.Sink();
  sink.Begin(TTileMode::Picture, false);
  sink.AddMapped(triangles, TQuadMapping(clip, corners, grey));
  sink.End();
}

}  // namespace zol
