#include "transitions/broom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zol {
namespace {

// The pivot's place on the rectangle, as fractions of its size.
TPointF Anchor(TBroomDirection direction) {
  switch (direction) {
    case TBroomDirection::Up:
      return {0.5f, 0};
    case TBroomDirection::Right:
      return {1, 0.5f};
    case TBroomDirection::Down:
      return {0.5f, 1};
    case TBroomDirection::Left:
      return {0, 0.5f};
    case TBroomDirection::UpRight:
      return {1, 0};
    case TBroomDirection::DownRight:
      return {1, 1};
    case TBroomDirection::DownLeft:
      return {0, 1};
    case TBroomDirection::UpLeft:
      return {0, 0};
  }
  return {0.5f, 0};
}

}  // namespace

TBroom::TBroom(TBroomDirection direction, bool reverse, const TRect& rect, float softEdge, float reach)
    : direction_(direction), reverse_(reverse) {
  const TPointF anchor = Anchor(direction);
  // Outwards from the rectangle's centre through the anchor.
  const double ox = anchor.x * 2 - 1, oy = anchor.y * 2 - 1;
  const double norm = std::hypot(ox, oy);
  const double push = std::isfinite(reach) ? std::max(double(reach), 0.0) : 0;
  const TPointF pivot{float(rect.left + rect.Width() * double(anchor.x) + ox / norm * push),
                      float(rect.top + rect.Height() * double(anchor.y) + oy / norm * push)};
  // Inwards is the opposite of outwards; every corner is seen within half a
  // turn of it.
  const double inward = std::atan2(-oy, -ox);
  double low = 0, high = 0, radius = 0;
  for (double x : {double(rect.left), double(rect.right)}) {
    for (double y : {double(rect.top), double(rect.bottom)}) {
      const double dx = x - pivot.x, dy = y - pivot.y;
      const double distance = std::hypot(dx, dy);
      radius = std::max(radius, distance);
      if (distance < 1e-3) continue;
      const double relative = std::remainder(std::atan2(dy, dx) - inward, 2 * std::numbers::pi);
      low = std::min(low, relative);
      high = std::max(high, relative);
    }
  }
  start_ = inward + low;
  end_ = inward + high;
  const double soft = radius > 0 ? std::min(double(std::max(softEdge, 0.0f)) / radius, std::numbers::pi) : 0;
  arrow_ = MakeRef<TArrow>(pivot, radius + 1, start_, soft);
}

double TBroom::HandAngle(double p) const {
  // The hand travels past the end by the soft edge, so the last corner is
  // fully revealed when the sweep completes.
  const double f = reverse_ ? 1 - p : p;
  return start_ + (end_ - start_ + arrow_->SoftAngle()) * f;
}

void TBroom::Emit(double p, std::vector<TEffVertex>& out) const {
  arrow_->Emit(HandAngle(p) - start_, out);
}

}  // namespace zol
