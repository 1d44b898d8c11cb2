#include "transitions/two_slides_effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "transitions/d3d_tri_controller.h"
#include "transitions/draw_to_clip.h"
#include "transitions/ease.h"
#include "transitions/quad_mapping.h"
#include "transitions/triangle_list.h"

namespace zol {
namespace {

float Finite(float value, float fallback) {
  return std::isfinite(value) ? value : fallback;
}

}  // namespace

TTwoSlidesEffect::TTwoSlidesEffect(int code, float angle, float distance, float depth)
    : code_(code),
      angle_(std::clamp(Finite(angle, 60), -180.0f, 180.0f)),
      distance_(std::clamp(Finite(distance, 1), -16.0f, 16.0f)),
      depth_(std::clamp(Finite(depth, 4), 0.0f, 64.0f)) {}

void TTwoSlidesEffect::SetTime(double ms) {
  TDrawFilter::SetTime(ms);
  calls_ = 0;
}

std::array<TPoint3F, 4> TTwoSlidesEffect::Corners(double p, bool incoming) const {
  const TRect& r = Rect();
  const double q = EaseInOut(std::clamp(p, 0.0, 1.0));
  // How far the picture is from its place: 0 in place, 1 all the way out.
  const double away = incoming ? 1 - q : q;
  const double side = incoming ? -1 : 1;
  const bool horizontal = code_ == 1 || code_ == 2 || code_ < 1 || code_ > 4;
  const double sign = (code_ == 2 || code_ == 4) ? -1 : 1;
  const double extent = horizontal ? r.Width() : r.Height();
  const double lateral = side * sign * extent * distance_ * away;
  const double back = extent * depth_ / 8 * away;
  // The turn grows on the way out and settles as the picture arrives; the
  // outer edge comes forward, so the picture keeps facing the middle.
  const double turn = -side * sign * angle_ * std::numbers::pi / 180 * std::sin(std::numbers::pi * away);
  const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  const double hw = r.Width() / 2.0, hh = r.Height() / 2.0;
  const double c = std::cos(turn), s = std::sin(turn);
  auto corner = [&](double dx, double dy) {
    // Turned about the picture's own centre line across the motion, then
    // moved sideways and back.
    if (horizontal) return TPoint3F{float(cx + lateral + dx * c), float(cy + dy), float(back + dx * s)};
    return TPoint3F{float(cx + dx), float(cy + lateral + dy * c), float(back + dy * s)};
  };
  return {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)};
}

void TTwoSlidesEffect::DrawWith(TD3DTriController& controller) {
  const double p = Progress();
  const bool incoming = CallIsIncoming(calls_++, p);
  const TDrawToClip toClip(*this);
  std::array<TPoint3F, 4> corners = Corners(p, incoming);
  for (TPoint3F& c : corners) c = {toClip.X(c.x), toClip.Y(c.y), c.z * toClip.ScaleX()};
  const TRectF clip = toClip.Target();
  std::vector<TEffVertex> triangles;
  AppendRect(triangles, clip.left, clip.top, clip.right, clip.bottom, 255);
  TEffTile& sink = controller.Sink();
  sink.Begin(TTileMode::Picture, false);
  sink.AddMapped(triangles, TQuadMapping(clip, corners, 0xFFFFFF));
  sink.End();
}

}  // namespace zol
