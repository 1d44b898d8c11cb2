// THLines: the wipe of gates and page that opens from the vertical line
// x = centre x: two bands, each spanning the full height, at growing
// horizontal distance on either side of it (one side only when the line is
// an edge of the draw rectangle). Owned by the slide's TZolFilter; drawing
// thread.
#pragma once

#include "transitions/common_filter.h"

namespace zol {

class THLines : public TCommonFilter {
 public:
  THLines(float cx, float cy, bool reverse) : TCommonFilter(reverse, cx, cy) {}

 protected:
  float ComputeRange() override;
  void EmitBand(int index, float alphaOuter, float alphaInner, float outerDistance,
                float innerDistance) override;
};

}  // namespace zol
