// The speed curve of effects with non-linear timing: the quadratic ease-in-
// out e(p) = 2p² below one half, else 1 - 2(1 - p)². Pure function.
#pragma once

namespace zol {

constexpr double EaseInOut(double p) {
  return p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
}

}  // namespace zol
