// The reference ease curve the modifier tests compare with: a cubic Bezier
// from (0, 0) to (1, 1) with control points (X1, Y1) and (X2, Y2), solved
// for x by bisection on the curve parameter (to about 1e-24), computed
// independently of the program's own approximation.
#pragma once

namespace zol::test {

inline double ExactEaseCurve(double x, double x1, double y1, double x2, double y2) {
  auto at = [](double s, double p1, double p2) {
    const double r = 1 - s;
    return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
  };
  double lo = 0, hi = 1;
  for (int i = 0; i < 80; ++i) {
    const double mid = (lo + hi) / 2;
    (at(mid, x1, x2) < x ? lo : hi) = mid;
  }
  return at((lo + hi) / 2, y1, y2);
}

}  // namespace zol::test
