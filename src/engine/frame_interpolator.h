// TFrameInterpolator: smooths the show clock. The music clock advances in
// steps (the audio clock ticks every 10 ms), so frames drawn from it would
// judder; the interpolator follows the raw time with the average frame
// interval of the last 32 frames and pulls one sixth of the way toward the
// raw time each frame. While the show stands it passes the raw time
// through. Owned by the engine; engine thread only.
#pragma once

#include <array>

#include "foundation/ref.h"

namespace zol {

class TFrameInterpolator : public TRefObject {
 public:
  static constexpr int kWarmUp = 16;
  static constexpr int kRing = 32;

  TFrameInterpolator() { Reset(); }

  // Starts over: the next kWarmUp results are the raw times, the ring is empty.
  void Reset();
  // The raw time is passed through from now on (the show stopped).
  void Hold() {
    holdRaw_ = true;
    releaseAfterNext_ = false;
  }
  // Smoothing resumes after the next call (the show starts).
  void Release() { releaseAfterNext_ = true; }

  // The show time to draw for raw time RAW.
  double Next(double raw);

  bool HoldingRaw() const { return holdRaw_; }
  int IntervalsSeen() const { return seen_; }
  double Smoothed() const { return smoothed_; }

 private:
  double smoothed_ = 0;
  int warmUp_ = kWarmUp;
  double lastRaw_ = 0;
  std::array<double, kRing> ring_{};
  int seen_ = 0;
  int position_ = 0;
  double sum_ = 0;
  bool holdRaw_ = false;
  bool releaseAfterNext_ = false;
};

}  // namespace zol
