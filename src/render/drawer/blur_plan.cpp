#include "render/drawer/blur_plan.h"

#include <cmath>

namespace zol {

TBlurPlan TBlurPlan::For(double g) {
  TBlurPlan plan;
  if (g >= kMinimum && g < 1) {
    plan.mix = true;
    plan.mixAmount = (g - kMinimum) / (1 - kMinimum);
    return plan;
  }
  if (g > 7) {
    // Each doubling pass widens the kernel twofold; the last pass makes up
    // the fraction left.
    const double n = std::log2(g / 7);
    const double whole = std::trunc(n);
    if (n == whole) {
      plan.passes = int(n);
      plan.frac = 1;
    } else {
      plan.passes = int(std::ceil(n));
      plan.frac = n - whole;
    }
  } else {
    plan.passes = 0;
    plan.frac = g > 1 ? (g - 1) / 6 : 0;
  }
  return plan;
}

std::array<float, 4> TBlurPlan::Weights(double e) {
  return {float(0.065722 * e), float(0.108356 * e), float(0.17865 * e), float(0.294544 * e + 1 - e)};
}

}  // namespace zol
