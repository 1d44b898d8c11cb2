/*
 * Builds the diagonal wipes' bands as parallelograms. A band is the set of points whose distance s
 * = sx(x - x0) + sy(y - y0) from a starting corner lies in a range, drawn as one quad reaching a
 * pixel past the top and bottom. The constructor turns the factory's (kind, k) codes into flags,
 * ComputeRange gives the farthest distance a band must reach, and EmitBand picks one or two strips
 * per band.
 */
#include "transitions/diag_lines.h"

#include <algorithm>

#include "transitions/triangle_list.h"

namespace zol {

// The base gets "reversed" only for two-sided codes 1 and 3; opposite_ applies only to one-sided
// wipes.
TDiagLines::TDiagLines(int kind, int k)
    : TCommonFilter(kind == 8 && (k == 1 || k == 3), 0.5f, 0.5f),
      twoSided_(kind == 8),
      diagonal_(k > 2),
      opposite_(kind != 8 && (k == 2 || k == 4)) {}

float TDiagLines::ComputeRange() {
  // The farthest corner lies width + height away: 800 x 600 gives 1400, or 700 when two-sided,
  // plus any soft edge.
  const float reach = float(Rect().Width()) + float(Rect().Height());
  return (twoSided_ ? reach / 2 : reach) + std::max(softEdge_, 0.0f);
}

void TDiagLines::EmitStrip(float from, float alphaFrom, float to, float alphaTo) {
  // Distance s = sx (x - x0) + sy (y - y0) from the starting corner (x0, y0);
  // along one row x moves one pixel per unit of s.
  const TRect& r = Rect();
  const bool fromRight = opposite_;
  // Diagonal without opposite starts at the bottom-left corner; opposite without diagonal starts
  // at the top-right.
  const bool fromBottom = diagonal_ != opposite_;
  const float x0 = float(fromRight ? r.right : r.left), sx = fromRight ? -1.0f : 1.0f;
  const float y0 = float(fromBottom ? r.bottom : r.top), sy = fromBottom ? -1.0f : 1.0f;
  const float top = float(r.top) - 1, bottom = float(r.bottom) + 1;
  auto at = [&](float s, float y, float alpha) {
    // Solves s for x at row y; because sx is ±1, x = x0 + sx(s - sy(y - y0)).
    return TEffVertex{x0 + sx * (s - sy * (y - y0)), y, alpha};
  };
  AppendQuad(Out(), at(from, top, alphaFrom), at(to, top, alphaTo), at(to, bottom, alphaTo),
             at(from, bottom, alphaFrom));
}

void TDiagLines::EmitBand(int index, float alphaOuter, float alphaInner, float outerDistance,
                          float innerDistance) {
  if (!twoSided_) {
    // The first band's inner edge is pulled to -1 or below, so the starting corner itself is
    // covered.
    EmitStrip(index < 0 ? std::min(innerDistance, 0.0f) - 1 : innerDistance, alphaInner, outerDistance,
              alphaOuter);
    return;
  }
  // The central line lies half of width + height from the starting corner.
  const float middle = (float(Rect().Width()) + float(Rect().Height())) / 2;
  // The first band, before any gap opens, is drawn as a single strip across the central line in
  // the inner alpha.
  if (index < 0 && innerDistance <= 0) {
    EmitStrip(middle - outerDistance, alphaInner, middle + outerDistance, alphaInner);
    return;
  }
  EmitStrip(middle - outerDistance, alphaOuter, middle - innerDistance, alphaInner);
  EmitStrip(middle + innerDistance, alphaInner, middle + outerDistance, alphaOuter);
}

}  // namespace zol
