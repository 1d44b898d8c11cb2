/*
 * Evaluates the easing curve and reads y at a given x in two ways. Separate halves the parameter
 * range recursively until Flat holds or the depth limit is reached, and stores each chord as a
 * TKusochek. PieceValue walks those pieces from last_, so it is not const. BisectValue needs no
 * prepared pieces: it narrows the parameter range toward x and then reads the chord. Both choose
 * by comparing x, so they rely on x rising along the curve.
 */
#include "effects/cubic_bezier.h"

#include <algorithm>

namespace zol {
namespace {

constexpr double kFlatness = 1e-6;  // squared distance
constexpr int kMaxSplitDepth = 24;
constexpr int kMaxBisections = 64;

TCurvePoint Lerp(const TCurvePoint& a, const TCurvePoint& b, double f) {
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

double ChordValue(const TCurvePoint& a, const TCurvePoint& b, double x) {
  const double dx = b.x - a.x;
  return dx == 0 ? a.y : a.y + (x - a.x) * (b.y - a.y) / dx;
}

}  // namespace

TCurvePoint TCubicBezier::Point(double s) const {
  const double r = 1 - s;
  // These are the Bernstein weights: the P0 term vanishes at the origin, and P3 = (1, 1) adds s^3
  // to both coordinates.
  const double b1 = 3 * r * r * s, b2 = 3 * r * s * s, b3 = s * s * s;
  return {b1 * p1_.x + b2 * p2_.x + b3, b1 * p1_.y + b2 * p2_.y + b3};
}

bool TCurveSeparator::Flat(double s0, double s1, TCurvePoint& a, TCurvePoint& b) const {
  a = Point(s0);
  b = Point(s1);
  for (double f : {0.25, 0.5, 0.75}) {
    const TCurvePoint p = Point(s0 + (s1 - s0) * f);
    const TCurvePoint c = Lerp(a, b, f);
    const double dx = p.x - c.x, dy = p.y - c.y;
    // Written so that a NaN counts as flat: bad control points end the split.
    if (dx * dx + dy * dy > kFlatness) return false;
  }
  return true;
}

void TCurveSeparator::Split(double s0, double s1, int depth) {
  TCurvePoint a, b;
  // At the depth limit Flat is not called, so the end points are computed again here; depth 24
  // caps the list at 2^24 pieces.
  if (depth >= kMaxSplitDepth || Flat(s0, s1, a, b)) {
    a = Point(s0);
    b = Point(s1);
    const double dx = b.x - a.x;
    // A vertical chord gets slope 0, so the piece yields its start y.
    pieces_.push_back({a.x, b.x, dx == 0 ? 0 : (b.y - a.y) / dx, a.y});
    return;
  }
  const double mid = (s0 + s1) / 2;
  Split(s0, mid, depth + 1);
  Split(mid, s1, depth + 1);
}

void TCurveSeparator::Separate() {
  pieces_.clear();
  last_ = 0;
  Split(0, 1, 0);
}

double TCurveSeparator::PieceValue(double x) {
  // Before Separate has run, the value is X itself.
  if (pieces_.empty()) return x;
  // The walk starts at the last piece used, so a run of nearby X values costs only a few steps
  // each; an X past either end stays on the end piece and extends its line.
  size_t i = std::min(last_, pieces_.size() - 1);
  while (x > pieces_[i].end && i + 1 < pieces_.size()) ++i;
  while (x < pieces_[i].start && i > 0) --i;
  last_ = i;
  const TKusochek& piece = pieces_[i];
  return (x - piece.start) * piece.slope + piece.y0;
}

double TCurveSeparator::BisectValue(double x) const {
  double s0 = 0, s1 = 1;
  TCurvePoint a, b;
  for (int i = 0; i < kMaxBisections; ++i) {
    if (Flat(s0, s1, a, b)) break;
    const double mid = (s0 + s1) / 2;
    // This picks the half that holds X only while x rises with the parameter.
    if (x <= Point(mid).x)
      s1 = mid;
    else
      s0 = mid;
  }
  a = Point(s0);
  b = Point(s1);
  return ChordValue(a, b, x);
}

}  // namespace zol
