// TCircleFilter: the circle wipe of the shapes family: a disc around the
// centre drawn as a ring of 128 segments (256 when the centre lies outside
// the draw rectangle, distances then counting from the rectangle's nearest
// point). Owned by the slide's TZolFilter; drawing thread.
#pragma once

#include "transitions/common_filter.h"

namespace zol {

class TCircleFilter : public TCommonFilter {
 public:
  using TCommonFilter::TCommonFilter;

  int Segments() const { return outside_ > 0 ? 256 : 128; }
  // How far the centre lies outside the draw rectangle (0 inside).
  float CentreOutside() const { return outside_; }

 protected:
  float ComputeRange() override;
  void EmitBand(int index, float alphaOuter, float alphaInner, float outerDistance,
                float innerDistance) override;

 private:
  float outside_ = 0;
};

}  // namespace zol
