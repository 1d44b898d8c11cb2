// TBlurPlan: how a blur of radius g (half-size texels) is run: a number of
// full-strength passes whose step doubles each time (1, 2, 4, ... texels),
// then one pass of partial strength at the next step; below one texel the
// sharp and the half-size copies are mixed instead. The 7-tap weights for a
// strength keep their sum at one. Pure functions; any thread.
#pragma once

#include <array>

namespace zol {

struct TBlurPlan {
  // Blurs below this radius are not drawn off screen at all.
  static constexpr double kMinimum = 0.00001;

  bool mix = false;  // 0.00001 <= g < 1: "gauss_mix" with mixAmount
  double mixAmount = 0;
  int passes = 0;   // full-strength passes (steps 1, 2, 4, ...)
  double frac = 0;  // strength of the last pass, at step 2^passes

  // The plan for G = radius / 2.
  static TBlurPlan For(double g);
  // (w3, w2, w1, w0) for STRENGTH: the taps 3, 2, 1 and 0 steps away.
  static std::array<float, 4> Weights(double strength);
};

}  // namespace zol
