#include "engine/frame_interpolator.h"

#include <cmath>

namespace zol {

void TFrameInterpolator::Reset() {
  warmUp_ = kWarmUp;
  ring_.fill(0);
  seen_ = 0;
  position_ = 0;
  sum_ = 0;
}

double TFrameInterpolator::Next(double raw) {
  double result = raw;
  if (!std::isfinite(raw)) {
    // A broken clock reading says nothing about frame intervals.
    Reset();
  } else if (holdRaw_ || warmUp_ > 0) {
    if (warmUp_ > 0) --warmUp_;
  } else {
    const double interval = raw - lastRaw_;
    sum_ += interval - ring_[size_t(position_)];
    ring_[size_t(position_)] = interval;
    position_ = (position_ + 1) % kRing;
    // Summed afresh once per round, so rounding errors of a long show do not pile up.
    if (position_ == 0) {
      sum_ = 0;
      for (double value : ring_) sum_ += value;
    }
    if (seen_ <= kRing) ++seen_;
    if (seen_ > kRing) {
      const double advanced = smoothed_ + sum_ / kRing;
      result = advanced + (raw - advanced) / 6;
    }
  }
  smoothed_ = result;
  lastRaw_ = raw;
  if (releaseAfterNext_) {
    holdRaw_ = false;
    releaseAfterNext_ = false;
  }
  return result;
}

}  // namespace zol
