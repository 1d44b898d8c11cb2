// TSlideFilter: the incoming picture slides in whole from outside the draw
// rectangle and reaches its place at the end; the direction code is the
// direction of motion (1 right, 2 left, 3 down, 4 up). Extends the captured
// picture's edges. Owned by the slide's TZolFilter; drawing thread.
#pragma once

#include "model/catalog/draw_filter.h"
#include "render/geometry.h"

namespace zol {

class TSlideFilter : public TDrawFilter {
 public:
  explicit TSlideFilter(int code);

  void DrawWith(TD3DTriController& controller) override;

  int Code() const { return code_; }
  // Where the incoming picture stands at progress P, relative to its place
  // (draw-rectangle pixels).
  TPointF IncomingOffset(double p) const;

 private:
  int code_;
};

}  // namespace zol
