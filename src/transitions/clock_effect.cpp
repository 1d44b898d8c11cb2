/*
 * Draws the full-turn clock wipe. On first use it builds one arrow about the centre placed by the
 * relative coordinates, long enough to reach the farthest corner and starting at twelve o'clock.
 * Each frame sweeps it by a full turn times the progress, and the counter-clockwise variant
 * mirrors the new vertices about the vertical centre line.
 */
#include "transitions/clock_effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "transitions/d3d_tri_controller.h"
#include "transitions/draw_to_clip.h"

namespace zol {

TClockEffect::TClockEffect(bool counterClockwise, float cx, float cy)
    : counterClockwise_(counterClockwise), relX_(cx), relY_(cy) {}

void TClockEffect::MakeArrow() {
  const TRect& r = Rect();
  const TPointF centre{float(r.left + r.Width() * double(relX_)), float(r.top + r.Height() * double(relY_))};
  double radius = 0;
  for (double x : {double(r.left), double(r.right)})
    for (double y : {double(r.top), double(r.bottom)})
      radius = std::max(radius, std::hypot(x - centre.x, y - centre.y));
  // The soft edge is as wide as the filter's soft-edge width where the hand
  // reaches farthest; at most half a turn.
  const double soft = radius > 0 ? std::min(double(std::max(softEdge_, 0.0f)) / radius, std::numbers::pi) : 0;
  // Minus π/2 points straight up on the y-down canvas. The extra unit of radius takes the hand
  // past the farthest corner. The soft angle is the width over the radius: 20 pixels at radius 400
  // gives 0.05 rad.
  arrow_ = MakeRef<TArrow>(centre, radius + 1, -std::numbers::pi / 2, soft);
}

void TClockEffect::Emit(double p, std::vector<TEffVertex>& out) {
  if (!arrow_) MakeArrow();
  // Only the vertices this call appends are mirrored; anything already in OUT is left alone.
  const size_t first = out.size();
  arrow_->Emit(2 * std::numbers::pi * p, out);
  if (!counterClockwise_) return;
  // Setting x' = left + right - x reflects about the centre line. With left 0 and right 200, x =
  // 50 becomes 150.
  const float mirror = float(Rect().left + Rect().right);
  for (size_t i = first; i < out.size(); ++i) out[i].x = mirror - out[i].x;
}

void TClockEffect::DrawWith(TD3DTriController& controller) {
  std::vector<TEffVertex> triangles;
  Emit(Progress(), triangles);
  DrawInClip(*this, triangles, controller.Sink());
}

}  // namespace zol
