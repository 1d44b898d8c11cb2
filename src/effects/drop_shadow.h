// TDropShadow: blurs a silhouette's alpha into a shadow: the alpha padded by
// 2.5 blur lengths, shrunk by the blur length and blown up again with the
// B-spline kernel, through the contour when one is chosen. Made for one
// shadow picture; any thread.
#pragma once

#include <functional>

#include "effects/curves_data.h"
#include "effects/grey_image.h"

namespace zol {

class TDropShadow {
 public:
  // Blurs of more than this many pixels are made as this.
  static constexpr double kMaxBlur = 1000;

  TDropShadow(double blur, int contour);
  // The shadow of ALPHA (8-bit); padded by Pad() on every side. Throws
  // std::runtime_error for a result too large to make.
  TGreyImage Make(const TGreyImage& alpha, const std::function<bool()>& cancel = {}) const;
  int Pad() const { return pad_; }

 private:
  double f_;
  int pad_;
  int contourIndex_;
};

}  // namespace zol
