// TQuadMapping: a flat picture moved in space by its four corners: a point
// of the capture rectangle is drawn at the bilinear blend of the corners'
// new positions, with one colour and normal for the whole picture (the
// flip and swap effects turn flat pictures). A plain value; drawing thread.
#pragma once

#include <array>

#include "transitions/eff_mapping.h"

namespace zol {

class TQuadMapping : public TEffMapping {
 public:
  // SOURCE: the capture rectangle; CORNERS: where its top-left, top-right,
  // bottom-right and bottom-left corners are drawn.
  TQuadMapping(const TRectF& source, const std::array<TPoint3F, 4>& corners, uint32_t colour);

  TMappedPoint Map(float x, float y) const override;
  const TPoint3F& Normal() const { return normal_; }

 private:
  TRectF source_;
  std::array<TPoint3F, 4> corners_;
  uint32_t colour_;
  TPoint3F normal_;
};

}  // namespace zol
