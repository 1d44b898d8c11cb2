// TArrow: a hand turning about a pivot, as the hour-hand transitions use it
// (the clock about the centre, the brooms about an edge or corner): it
// emits the sector it has swept as triangles, opaque behind a soft edge
// that trails the hand and fades along the soft-edge profile to nothing at
// the hand itself. Angles are in radians on the canvas (y down), so
// growing angles turn clockwise on screen. Made by its effect on the first
// frame and kept; drawing thread.
#pragma once

#include <vector>

#include "foundation/ref.h"
#include "render/geometry.h"
#include "transitions/eff_vertex.h"

namespace zol {

class TArrow : public TRefObject {
 public:
  // Segments of a full turn in the solid part of the sector.
  static constexpr int kTurnSegments = 128;

  // A hand about PIVOT long enough to reach RADIUS, starting at angle
  // START, with a soft edge SOFTANGLE wide.
  TArrow(TPointF pivot, double radius, double start, double softAngle);

  // Appends the sector from the start angle to START + SWEPT (the hand).
  void Emit(double swept, std::vector<TEffVertex>& out) const;
  // The alpha at angle A within the sector swept so far (0 outside it).
  float AlphaAt(double a, double swept) const;

  TPointF Pivot() const { return pivot_; }
  double SoftAngle() const { return soft_; }

 private:
  TPointF pivot_;
  double radius_;
  double start_;
  double soft_;
};

}  // namespace zol
