// TDiagLines: the diagonal wipes of gates and page: bands bounded by 45°
// lines (the horizontal offset grows by one pixel per row). Gates open (or,
// reversed, close) on both sides of the 45° line through the centre; page
// wipes grow from one corner across to the opposite one. The distance of a
// point is its offset along rows plus its offset along columns from the
// starting corner (or, two-sided, from the central line). Owned by the
// slide's TZolFilter; drawing thread.
#pragma once

#include "transitions/common_filter.h"

namespace zol {

class TDiagLines : public TCommonFilter {
 public:
  // The codes of the factory table: (8, k) two-sided, diagonal = k > 2,
  // reversed for k = 1 or 3; (10, k) one-sided, diagonal = k > 2, from the
  // first corner for k = 1 or 3, from the opposite one for k = 2 or 4.
  TDiagLines(int kind, int k);

  bool TwoSided() const { return twoSided_; }
  // Lines parallel to the top-left / bottom-right diagonal instead of
  // the other one.
  bool Diagonal() const { return diagonal_; }
  bool FromOppositeCorner() const { return opposite_; }

 protected:
  float ComputeRange() override;
  void EmitBand(int index, float alphaOuter, float alphaInner, float outerDistance,
                float innerDistance) override;

 private:
  // The band of points whose distance from the starting corner lies in
  // FROM .. TO, as a parallelogram over the full height.
  void EmitStrip(float from, float alphaFrom, float to, float alphaTo);

  bool twoSided_;
  bool diagonal_;
  bool opposite_;
};

}  // namespace zol
