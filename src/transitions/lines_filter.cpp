#include "transitions/lines_filter.h"

#include <algorithm>

#include "transitions/triangle_list.h"

namespace zol {

float TLinesFilter::ComputeRange() {
  const TRect& r = Rect();
  const float before = verticalLine_ ? centre_.x - float(r.left) : centre_.y - float(r.top);
  const float after = verticalLine_ ? float(r.right) - centre_.x : float(r.bottom) - centre_.y;
  return std::max(before, after) + std::max(softEdge_, 0.0f);
}

void TLinesFilter::EmitBand(int index, float alphaOuter, float alphaInner, float outerDistance,
                            float innerDistance) {
  const TRect& r = Rect();
  // Across the line the bands reach a pixel past the rectangle.
  const float from = float(verticalLine_ ? r.top : r.left) - 1;
  const float to = float(verticalLine_ ? r.bottom : r.right) + 1;
  const float line = verticalLine_ ? centre_.x : centre_.y;
  // A band between distances A and B on the side SIDE (-1 or 1) of the line.
  auto band = [&](float a, float alphaA, float b, float alphaB) {
    auto at = [&](float d, float across, float alpha) {
      return verticalLine_ ? TEffVertex{line + d, across, alpha} : TEffVertex{across, line + d, alpha};
    };
    AppendQuad(Out(), at(a, from, alphaA), at(b, from, alphaB), at(b, to, alphaB), at(a, to, alphaA));
  };
  if (index < 0 && innerDistance <= 0) {
    band(-outerDistance, alphaInner, outerDistance, alphaInner);
    return;
  }
  band(-outerDistance, alphaOuter, -innerDistance, alphaInner);
  band(innerDistance, alphaInner, outerDistance, alphaOuter);
}

}  // namespace zol
