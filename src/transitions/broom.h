// TBroom: the sweep of the hour-hand family's edge and corner variants: a
// hand pivoting at one of the eight edge midpoints or corners of the draw
// rectangle (pushed outwards by the reach) sweeps clockwise across the
// whole rectangle, the soft edge trailing it. Reversed, it sweeps back,
// taking the picture away. The start and end angles are computed once, from
// the corners as seen from the pivot. Made by TBroomEffect on its first
// frame and kept; drawing thread.
#pragma once

#include <vector>

#include "foundation/ref.h"
#include "render/geometry.h"
#include "transitions/arrow.h"

namespace zol {

// Where a broom pivots; the numbers are the broom codes of the factory.
enum class TBroomDirection : uint8_t {
  Up = 1,
  Right = 2,
  Down = 3,
  Left = 4,
  UpRight = 5,
  DownRight = 6,
  DownLeft = 7,
  UpLeft = 8,
};

class TBroom : public TRefObject {
 public:
  TBroom(TBroomDirection direction, bool reverse, const TRect& rect, float softEdge, float reach);

  // Appends the region revealed at progress P.
  void Emit(double p, std::vector<TEffVertex>& out) const;

  TBroomDirection Direction() const { return direction_; }
  bool Reverse() const { return reverse_; }
  TPointF Pivot() const { return arrow_->Pivot(); }
  double StartAngle() const { return start_; }
  double EndAngle() const { return end_; }
  // The angle the hand stands at, progress P.
  double HandAngle(double p) const;

 private:
  TBroomDirection direction_;
  bool reverse_;
  double start_ = 0;
  double end_ = 0;
  TRef<TArrow> arrow_;
};

}  // namespace zol
