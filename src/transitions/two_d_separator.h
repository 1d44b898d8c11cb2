// T2DSeparator: cuts flat pieces of the captured picture along one straight
// line into the part before it and the part after it, with alphas
// interpolated at the cut. The tile controller cuts every emitted triangle
// along its grid lines with these; the curling effect cuts the picture along
// its roller. A plain value; any thread.
#pragma once

#include <vector>

#include "transitions/eff_polygon.h"

namespace zol {

class T2DSeparator {
 public:
  // The line a·x + b·y = c; points with a·x + b·y < c lie before it.
  T2DSeparator(float a, float b, float c) : a_(a), b_(b), c_(c) {}
  // The vertical line x = X (before: left of it) and the horizontal y = Y
  // (before: above it).
  static T2DSeparator Vertical(float x) { return {1, 0, x}; }
  static T2DSeparator Horizontal(float y) { return {0, 1, y}; }

  // Splits PIECE into BEFORE and AFTER (either may come out empty).
  void Split(const TEffPolygon& piece, TEffPolygon& before, TEffPolygon& after) const;
  // The part of PIECE before the line, and the part after it.
  TEffPolygon Before(const TEffPolygon& piece) const;
  TEffPolygon After(const TEffPolygon& piece) const;

  // Appends PIECE as a fan of triangles to OUT.
  static void Triangulate(const TEffPolygon& piece, std::vector<TEffVertex>& out);

 private:
  float Side(const TEffVertex& v) const { return a_ * v.x + b_ * v.y - c_; }

  float a_;
  float b_;
  float c_;
};

}  // namespace zol
