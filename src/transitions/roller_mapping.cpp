/*
 * Maps a picture point to its place on the roll. The distance behind the axis, measured along the
 * motion, becomes an angle round a cylinder of the given radius. The point then moves along the
 * motion to where that angle lands, and gets a depth, a normal for lighting and the one colour.
 * Once a page is lifted beyond half a turn it lies flat on top, two radii deep, while a pipe keeps
 * winding.
 */
#include "transitions/roller_mapping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zol {

TRollerMapping::TRollerMapping(TPointF motion, double axis, double radius, double depthScale, bool pipe,
                               uint32_t colour)
    : motion_(motion), axis_(axis), radius_(radius), depthScale_(depthScale), pipe_(pipe), colour_(colour) {}

double TRollerMapping::AngleOf(double lifted) const {
  // The comparisons are negated so that a NaN radius or lift also gives angle 0.
  if (!(radius_ > 0) || !(lifted > 0)) return 0;
  const double phi = lifted / radius_;
  return pipe_ ? phi : std::min(phi, std::numbers::pi);
}

bool TRollerMapping::ShowsBack(double phi) {
  return std::cos(phi) < 0;
}

double TRollerMapping::DepthAt(double phi) const {
  return -radius_ * depthScale_ * (1 - std::cos(phi));
}

TMappedPoint TRollerMapping::Map(float x, float y) const {
  const double u = double(x) * motion_.x + double(y) * motion_.y;
  const double lifted = axis_ - u;
  // Points at or ahead of the axis stay where they are at depth 0, as does every point when the
  // radius is not positive.
  if (!(lifted > 0) || !(radius_ > 0)) return {{x, y, 0}};
  const double halfTurn = std::numbers::pi * radius_;
  double along, depth, nm, nz;
  if (!pipe_ && lifted > halfTurn) {
    // The page lies flat again on top, going the way the roller goes.
    along = axis_ + (lifted - halfTurn);
    depth = -2 * radius_ * depthScale_;
    nm = 0, nz = -1;
  } else {
    const double phi = lifted / radius_;
    // Example: with radius 10 and lifted 5π (phi = π/2), along = axis − 10 and depth =
    // −10·depthScale, so a quarter turn sits one radius behind the axis.
    along = axis_ - radius_ * std::sin(phi);
    depth = DepthAt(phi);
    // The roll's outward normal, turned toward the viewer.
    nm = -depthScale_ * std::sin(phi), nz = std::cos(phi);
    // The normal is flipped so that nz is never positive, which keeps it facing the viewer on the
    // negative-depth side.
    if (nz > 0) nm = -nm, nz = -nz;
  }
  const double shift = along - u;
  const double length = std::hypot(nm, nz);
  if (length > 0) nm /= length, nz /= length;
  TMappedPoint point;
  point.position = {float(x + motion_.x * shift), float(y + motion_.y * shift), float(depth)};
  point.colour = colour_;
  point.normal = {float(motion_.x * nm), float(motion_.y * nm), float(nz)};
  return point;
}

}  // namespace zol
