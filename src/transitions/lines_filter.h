// TLinesFilter: the wipes of gates and page that open from a straight line
// through the centre: two bands at growing distance on either side of it,
// each spanning the draw rectangle across (one band lies outside when the
// line is an edge of the rectangle). THLines opens from the vertical line
// x = centre x, TVLines from the horizontal y = centre y. Owned by the
// slide's TZolFilter; drawing thread.
#pragma once

#include "transitions/common_filter.h"

namespace zol {

class TLinesFilter : public TCommonFilter {
 public:
  // VERTICALLINE: the line runs up and down (distances along x).
  TLinesFilter(bool verticalLine, float cx, float cy, bool reverse)
      : TCommonFilter(reverse, cx, cy), verticalLine_(verticalLine) {}

  bool VerticalLine() const { return verticalLine_; }

 protected:
  float ComputeRange() override;
  void EmitBand(int index, float alphaOuter, float alphaInner, float outerDistance,
                float innerDistance) override;

 private:
  bool verticalLine_;
};

}  // namespace zol
