#include "transitions/common_filter.h"

#include "transitions/d3d_tri_controller.h"
#include "transitions/draw_to_clip.h"
#include "transitions/soft_edge_profile.h"

namespace zol {

TCommonFilter::TCommonFilter(bool reverse, float cx, float cy) : relX_(cx), relY_(cy) {
  SetReverse(reverse);
}

void TCommonFilter::Setup(const TRect& rect, float softEdgePixels, float duration) {
  TDrawFilter::Setup(rect, softEdgePixels, duration);
  centre_ = {float(rect.left + rect.Width() * double(relX_)),
             float(rect.top + rect.Height() * double(relY_))};
  range_ = ComputeRange();
}

std::vector<TCommonFilter::TBand> TCommonFilter::BandsAt(double p) const {
  std::vector<TBand> bands;
  const TSoftEdgeProfile& profile = TSoftEdgeProfile::Get();
  float outer = float(p * range_);
  if (Reverse()) outer = range_ - outer;
  const float soft = softEdge_ > 0 ? softEdge_ : 0;
  const float inner = outer - soft;
  if (!(outer > 0)) return bands;
  if (inner > 0) bands.push_back({-1, 255, 255, inner, 0});
  const float span = outer - inner;
  if (!(span > 0)) return bands;
  // The first band starts where the soft edge enters the shape: at its inner
  // distance, or at the centre when the edge is wider than the shape.
  float from = inner > 0 ? inner : 0;
  float alphaFrom = inner < 0 ? float(255 - TSoftEdgeProfile::Curve(-inner * 255 / span)) : 255;
  for (int i = 1; i < TSoftEdgeProfile::kPoints; ++i) {
    const float to = float(inner + profile.X(i) * span / 255);
    const bool last = i == TSoftEdgeProfile::kPoints - 1;
    if (!(to > 0) || !(from < range_)) continue;
    // Bands thinner than two pixels merge into the next one.
    if (!last && !(to - from > 2)) continue;
    const float alphaTo = float(255 - profile.E(i));
    bands.push_back({i, alphaTo, alphaFrom, to, from});
    from = to;
    alphaFrom = alphaTo;
  }
  return bands;
}

void TCommonFilter::DrawWith(TD3DTriController& controller) {
  out_.clear();
  for (const TBand& band : BandsAt(Progress()))
    EmitBand(band.index, band.alphaOuter, band.alphaInner, band.outer, band.inner);
  DrawInClip(*this, out_, controller.Sink());
}

}  // namespace zol
