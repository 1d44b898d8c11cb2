// TEffMapping: how a three-dimensional effect moves the captured picture:
// from a point of the capture (canvas pixels) to where that point is drawn.
// Effects make one per frame on the stack; drawing thread.
#pragma once

#include "transitions/eff_vertex.h"

namespace zol {

class TEffMapping {
 public:
  virtual ~TEffMapping() = default;
  virtual TMappedPoint Map(float x, float y) const = 0;
};

}  // namespace zol
