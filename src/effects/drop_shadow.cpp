/*
 * Makes a blurred shadow in three steps: the alpha is padded, shrunk by the factor f_ with the
 * B-spline resampler, then enlarged by f_ again, going through a preset contour table on the way
 * up when a contour is chosen.
 */
#include "effects/drop_shadow.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "effects/bspline_resampler.h"

namespace zol {
namespace {

constexpr int64_t kMaxShadowPixels = 40'000'000;

}  // namespace

TDropShadow::TDropShadow(double blur, int contour) : contourIndex_(contour) {
  const double b = std::isfinite(blur) ? std::min(blur, kMaxBlur) : 0;
  // A blur of 3 gives f_ = 4 and pad_ = ceil(10) = 10. A zero, negative or non-finite blur gives
  // f_ = 1.
  f_ = b > 0 ? b + 1 : 1;
  pad_ = int(std::ceil(2.5 * f_));
}

TGreyImage TDropShadow::Make(const TGreyImage& alpha, const std::function<bool()>& cancel) const {
  const int64_t sw = int64_t(alpha.width) + 2 * pad_, sh = int64_t(alpha.height) + 2 * pad_;
  // The size is computed in 64 bits, so the limit check runs before any allocation and cannot
  // overflow int.
  if (sw * sh > kMaxShadowPixels) throw std::runtime_error("Shadow too large");
  TGreyImage s{int(sw), int(sh)};
  for (int y = 0; y < alpha.height; ++y) std::copy_n(alpha.Row(y), alpha.width, s.Row(y + pad_) + pad_);
  // A 100x50 alpha with f_ = 4 pads to 120x70 and shrinks to 31x19 (nearbyint(30) + 1 by
  // nearbyint(17.5) + 1).
  TGreyImage d(int(std::nearbyint(sw / f_)) + 1, int(std::nearbyint(sh / f_)) + 1);
  ResampleBSpline(s, d, 1 / f_, nullptr, cancel);
  TGreyImage a{int(sw), int(sh)};
  // Contour 0 skips the table. An index Preset does not know yields its identity table.
  if (contourIndex_ != 0) {
    const auto table = TCurvesData::Preset(contourIndex_).Table4096();
    ResampleBSpline(d, a, f_, &table, cancel);
  } else {
    ResampleBSpline(d, a, f_, nullptr, cancel);
  }
  return a;
}

}  // namespace zol
