// TTiming: the current show time, written by the engine every frame and read
// by the slide loader every 10 ms. The loader owns it. A single atomic
// double: the reader never waits and never sees half a write.
#pragma once

#include <atomic>

#include "engine/timing_reader.h"

namespace zol {

class TTiming : public TTimingReader {
 public:
  explicit TTiming(double time = 0) : time_(time) {}

  double GetTime() const override { return time_.load(std::memory_order_relaxed); }
  void SetTime(double time) { time_.store(time, std::memory_order_relaxed); }

 private:
  std::atomic<double> time_;
};

}  // namespace zol
