// The soft-edge profile: how opacity falls across a filter's soft edge, an
// S-curve from 0 to 255 sampled at 15 points x_i = i * 255 / 14. Computed
// once; any thread.
#pragma once

#include <array>
#include <cstddef>

namespace zol {

class TSoftEdgeProfile {
 public:
  static constexpr int kPoints = 15;

  static const TSoftEdgeProfile& Get();

  // The curve itself at X (0 .. 255): x^2 / 128 below 127.5, else
  // 255 - (255 - x)^2 / 128.
  static double Curve(double x);

  double X(int i) const { return x_[std::size_t(i)]; }
  double E(int i) const { return e_[std::size_t(i)]; }

 private:
  TSoftEdgeProfile();

  std::array<double, kPoints> x_{};
  std::array<double, kPoints> e_{};
};

}  // namespace zol
