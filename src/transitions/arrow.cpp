#include "transitions/arrow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "transitions/soft_edge_profile.h"
#include "transitions/triangle_list.h"

namespace zol {

TArrow::TArrow(TPointF pivot, double radius, double start, double softAngle)
    : pivot_(pivot), radius_(radius), start_(start), soft_(std::max(softAngle, 0.0)) {}

float TArrow::AlphaAt(double a, double swept) const {
  if (a < 0 || a > swept) return 0;
  const double behind = swept - a;
  if (soft_ <= 0 || behind >= soft_) return 255;
  // The shade of the soft edge: full at the hand, none a soft edge behind it.
  return float(255 - TSoftEdgeProfile::Curve(255 * (1 - behind / soft_)));
}

void TArrow::Emit(double swept, std::vector<TEffVertex>& out) const {
  if (!(swept > 0) || !(radius_ > 0)) return;
  // Breakpoints: solid part in even steps, the soft edge at the profile's
  // points so its shading follows the curve.
  std::vector<double> angles;
  const double solidEnd = std::max(swept - soft_, 0.0);
  const double step = 2 * std::numbers::pi / kTurnSegments;
  const int solidSteps = int(std::ceil(solidEnd / step));
  for (int i = 0; i <= solidSteps; ++i) angles.push_back(solidEnd * i / std::max(solidSteps, 1));
  for (int i = 1; i < TSoftEdgeProfile::kPoints; ++i) {
    const double a = swept - soft_ + soft_ * i / (TSoftEdgeProfile::kPoints - 1);
    if (a > angles.back()) angles.push_back(a);
  }
  // No gap wider than a solid step, and the outer points far enough out
  // that the chord between two of them still reaches the radius.
  std::vector<double> fine;
  for (size_t i = 0; i < angles.size(); ++i) {
    if (i > 0) {
      const int parts = int(std::ceil((angles[i] - angles[i - 1]) / step));
      for (int k = 1; k < parts; ++k) fine.push_back(angles[i - 1] + (angles[i] - angles[i - 1]) * k / parts);
    }
    fine.push_back(angles[i]);
  }
  angles.swap(fine);
  const double reach = radius_ / std::cos(step / 2);
  auto point = [&](double a, float alpha) {
    return TEffVertex{float(pivot_.x + reach * std::cos(start_ + a)),
                      float(pivot_.y + reach * std::sin(start_ + a)), alpha};
  };
  for (size_t i = 1; i < angles.size(); ++i) {
    const double a0 = angles[i - 1], a1 = angles[i];
    // Each triangle takes its own pivot alpha: that of its middle angle.
    AppendTriangle(out, {pivot_.x, pivot_.y, AlphaAt((a0 + a1) / 2, swept)}, point(a0, AlphaAt(a0, swept)),
                   point(a1, AlphaAt(a1, swept)));
  }
}

}  // namespace zol
