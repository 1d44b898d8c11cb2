// TVLines: the wipe of gates and page that opens from the horizontal line
// y = centre y: two bands, each spanning the full width, at growing vertical
// distance above and below it. Owned by the slide's TZolFilter; drawing
// thread.
#pragma once

#include "transitions/common_filter.h"

namespace zol {

class TVLines : public TCommonFilter {
 public:
  TVLines(float cx, float cy, bool reverse) : TCommonFilter(reverse, cx, cy) {}

 protected:
  float ComputeRange() override;
  void EmitBand(int index, float alphaOuter, float alphaInner, float outerDistance,
                float innerDistance) override;
};

}  // namespace zol
