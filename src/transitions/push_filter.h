// TPushFilter: the incoming picture moves in as in a slide while the
// outgoing one, drawn by the transition driver with a shift, moves out
// ahead of it, the two joined. Owned by the slide's TZolFilter; drawing
// thread.
#pragma once

#include "transitions/slide_filter.h"

namespace zol {

class TPushFilter : public TSlideFilter {
 public:
  using TSlideFilter::TSlideFilter;

  // The shift of the outgoing picture at progress P: width x P or height x P
  // in the direction of motion.
  TPointF OutgoingShift(double p) const;
};

}  // namespace zol
