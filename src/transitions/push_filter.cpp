/*
 * Gives the outgoing picture's push shift from the code and the progress; codes other than 1 - 4
 * give no shift.
 */
#include "transitions/push_filter.h"

namespace zol {

TPointF TPushFilter::OutgoingShift(double p) const {
  const double w = Rect().Width(), h = Rect().Height();
  switch (Code()) {
    case 1:
      return {float(w * p), 0};
    case 2:
      return {float(-w * p), 0};
    case 3:
      return {0, float(h * p)};
    case 4:
      return {0, float(-h * p)};
    default:
      return {};
  }
}

}  // namespace zol
