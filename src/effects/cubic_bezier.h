// TCubicBezier: the easing curve from (0, 0) to (1, 1) through the control
// points P1 and P2, with the two ways of reading y at a given x: bisection
// on the curve parameter until a piece is flat (any control points), and a
// list of flat pieces made once (TKusochek), walked from the piece used
// last. Flat means the curve's points at a quarter, half and three quarters
// of a piece lie within a squared distance of 1e-6 of its chord. Owned by
// one function object; not shared between threads.
#pragma once

#include <cstddef>
#include <vector>

namespace zol {

struct TCurvePoint {
  double x = 0, y = 0;
};

// One linear piece: x from start to end, y = (x - start) * slope + y0.
struct TKusochek {
  double start = 0, end = 0, slope = 0, y0 = 0;
};

class TCurveSeparator {
 public:
  virtual ~TCurveSeparator() = default;
  virtual TCurvePoint Point(double s) const = 0;

  // Splits [0, 1] into flat pieces (a piece is split at most 24 times deep).
  void Separate();
  const std::vector<TKusochek>& Pieces() const { return pieces_; }
  // y at X along the pieces (Separate first); outside [0, 1] the first or
  // last piece goes on.
  double PieceValue(double x);
  // y at X by bisection of the parameter.
  double BisectValue(double x) const;

 private:
  bool Flat(double s0, double s1, TCurvePoint& a, TCurvePoint& b) const;
  void Split(double s0, double s1, int depth);

  std::vector<TKusochek> pieces_;
  size_t last_ = 0;
};

class TCubicBezier : public TCurveSeparator {
 public:
  TCubicBezier(TCurvePoint p1, TCurvePoint p2) : p1_(p1), p2_(p2) {}
  TCurvePoint Point(double s) const override;

 private:
  TCurvePoint p1_, p2_;  // P0 = (0, 0) and P3 = (1, 1)
};

}  // namespace zol
