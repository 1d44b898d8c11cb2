#include "transitions/roller.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "transitions/roller_mapping.h"
#include "transitions/two_d_separator.h"

namespace zol {
namespace {

// One band of the lifted picture, LIFTED pixels behind the axis.
struct TStrip {
  double from, to;  // lifted distances
  double depth;     // for the drawing order
  bool back;        // the viewer sees the picture's back
};

}  // namespace

TRoller3::TRoller3(const TRectF& area, TPointF motion, const TRollerSettings& settings)
    : area_(area), motion_(motion), settings_(settings) {
  double low = 0, high = 0;
  bool first = true;
  for (float x : {area.left, area.right}) {
    for (float y : {area.top, area.bottom}) {
      const double u = double(x) * motion.x + double(y) * motion.y;
      low = first ? u : std::min(low, u);
      high = first ? u : std::max(high, u);
      first = false;
    }
  }
  start_ = low;
  // Past the far side by the radius, the whole roll has left the area.
  end_ = high + std::max(settings_.radius, 0.0);
}

double TRoller3::AxisAt(double t) const {
  return start_ + (end_ - start_) * std::clamp(t, 0.0, 1.0);
}

void TRoller3::Emit(double t, TEffTile& sink) const {
  const double axis = AxisAt(t);
  const double r = settings_.radius;
  const float mx = motion_.x, my = motion_.y;
  // The line u = c, u measured along the motion; "before" is u < c.
  auto line = [&](double c) { return T2DSeparator(mx, my, float(c)); };
  std::vector<TEffVertex> triangles;
  std::vector<TEffVertex> area = {{area_.left, area_.top, 255},     {area_.right, area_.top, 255},
                                  {area_.right, area_.bottom, 255}, {area_.left, area_.top, 255},
                                  {area_.right, area_.bottom, 255}, {area_.left, area_.bottom, 255}};
  auto clipTo = [&](double lowU, double highU, std::vector<TEffVertex>& out) {
    out.clear();
    for (size_t i = 0; i + 2 < area.size(); i += 3) {
      TEffPolygon piece(area[i], area[i + 1], area[i + 2]);
      piece = line(lowU).After(piece);
      piece = line(highU).Before(piece);
      if (!piece.Empty()) T2DSeparator::Triangulate(piece, out);
    }
  };

  // What the roller has not reached lies flat.
  const double huge = 1e7;
  clipTo(axis, huge, triangles);
  if (!triangles.empty()) {
    sink.Begin(TTileMode::Picture, false);
    sink.AddTriangles(triangles);
    sink.End();
  }
  if (!(r > 0)) return;

  // The lifted part in strips round the roll; a page adds its flat top.
  const double halfTurn = std::numbers::pi * r;
  const double reach = settings_.pipe ? 2 * halfTurn : halfTurn;
  const int strips = settings_.pipe ? 2 * kHalfTurnStrips : kHalfTurnStrips;
  const TRollerMapping picture(motion_, axis, r, settings_.depthScale, settings_.pipe, 0xFFFFFF);
  const TRollerMapping back(motion_, axis, r, settings_.depthScale, settings_.pipe, settings_.colour);
  std::vector<TStrip> bands;
  for (int k = 0; k < strips; ++k) {
    const double from = reach * k / strips, to = reach * (k + 1) / strips;
    const double phi = (from + to) / 2 / r;
    bands.push_back({from, to, picture.DepthAt(phi), TRollerMapping::ShowsBack(phi)});
  }
  if (!settings_.pipe) bands.push_back({halfTurn, huge, picture.DepthAt(std::numbers::pi) - 1, true});
  // Farthest first: nearer parts of the roll cover the ones behind them.
  std::stable_sort(bands.begin(), bands.end(),
                   [](const TStrip& a, const TStrip& b) { return a.depth > b.depth; });
  // Neighbouring strips of one kind go in one batch: a batch keeps the
  // order of its triangles, so the drawing order is the same.
  std::optional<bool> open;  // the kind of the batch begun: solid or not
  for (const TStrip& band : bands) {
    clipTo(axis - band.to, axis - band.from, triangles);
    if (triangles.empty()) continue;
    const bool solid = band.back && settings_.useColor;
    if (open != solid) {
      if (open) sink.End();
      sink.Begin(solid ? TTileMode::Solid : TTileMode::Picture, settings_.useVolume);
      open = solid;
    }
    sink.AddMapped(triangles, solid ? back : picture);
  }
  if (open) sink.End();
}

}  // namespace zol
