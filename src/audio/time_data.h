// TTimeData: the payload of the player's set-time event: the show time to
// seek to and the limit (each ignored when negative). Any thread.
#pragma once

#include "foundation/ref_object.h"

namespace zol {

class TTimeData : public TRefObject {
 public:
  TTimeData(double time, double limit) : time(time), limit(limit) {}
  const double time;
  const double limit;
};

}  // namespace zol
