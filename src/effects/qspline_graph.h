// "QSplineGraph"(x, x1, y1, x2, y2): the cubic Bezier easing curve from
// (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2), read at x.
// With constant control points a formula calls TQSplineGraph_opt instead, a
// one-argument function that carries the curve as precomputed flat pieces.
// The library function is shared by every formula; an optimised one
// belongs to the command list that calls it (its piece cursor moves as it
// is read), so it runs on one thread at a time.
#pragma once

#include "calc/math_functions.h"
#include "effects/cubic_bezier.h"

namespace zol {

class TQSplineGraph : public TMathFunc {
 public:
  TQSplineGraph() : TMathFunc("QSplineGraph", 5, true) {}
  bool Exec(TCalcStack& stack) override;
  bool Optimize(const TCalcStack& constants, TRef<TCalcFunc>& replacement) override;
};

class TQSplineGraph_opt : public TCalcFunc {
 public:
  TQSplineGraph_opt(TCurvePoint p1, TCurvePoint p2);
  bool Exec(TCalcStack& stack) override;
  const TCubicBezier& Curve() const { return curve_; }

 private:
  TCubicBezier curve_;
};

// The exact curve's y at X (bisection to the flatness of the pieces).
double QSplineValue(double x, TCurvePoint p1, TCurvePoint p2);

}  // namespace zol
