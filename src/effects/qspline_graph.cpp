/*
 * Implements the QSplineGraph formula function. The generic version pops the four control
 * coordinates and evaluates the Bezier easing curve by bisection at the value beneath them.
 * Optimize, given constant control points, swaps in a one-argument function whose curve is split
 * into flat pieces once.
 */
#include "effects/qspline_graph.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "calc/calc_stack.h"

namespace zol {
namespace {

// At most 5 decimals, trailing zeros and point dropped.
std::string Short(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.5f", value);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

}  // namespace

double QSplineValue(double x, TCurvePoint p1, TCurvePoint p2) {
  return TCubicBezier(p1, p2).BisectValue(x);
}

bool TQSplineGraph::Exec(TCalcStack& stack) {
  if (stack.Count() < 5) return false;
  // Arguments come off in reverse: the top of the stack is y2, so x stays on top and is
  // overwritten in place by the result.
  const double y2 = stack.Pop(), x2 = stack.Pop(), y1 = stack.Pop(), x1 = stack.Pop();
  stack.Top() = QSplineValue(stack.Top(), {x1, y1}, {x2, y2});
  return true;
}

bool TQSplineGraph::Optimize(const TCalcStack& constants, TRef<TCalcFunc>& replacement) {
  if (constants.Count() < 4) return false;
  const double y2 = constants.Peek(0), x2 = constants.Peek(1), y1 = constants.Peek(2), x1 = constants.Peek(3);
  // A non-finite control point returns false and leaves the generic call in place.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
  replacement = MakeRef<TQSplineGraph_opt>(TCurvePoint{x1, y1}, TCurvePoint{x2, y2});
  return true;
}

TQSplineGraph_opt::TQSplineGraph_opt(TCurvePoint p1, TCurvePoint p2)
    : TCalcFunc("QSplineGraph-opt(" + Short(p1.x) + ":" + Short(p1.y) + ";" + Short(p2.x) + ":" + Short(p2.y) + ")",
                1, true),
      curve_(p1, p2) {
  // The curve is split once here, so every Exec reads the stored pieces instead of bisecting.
  curve_.Separate();
}

bool TQSplineGraph_opt::Exec(TCalcStack& stack) {
  if (stack.Count() < 1) return false;
  stack.Top() = curve_.PieceValue(stack.Top());
  return true;
}

}  // namespace zol
