// TMsTimerChannel: the clock of the silent device: the program's millisecond
// tick, held while paused. Any thread.
#pragma once

#include <mutex>

#include "audio/timer_channel.h"

namespace zol {

class TMsTimerChannel : public TTimerChannel {
 public:
  double Time() override;
  void SetTime(double ms) override;
  bool IsRunning() override;
  void Start() override;
  void Pause() override;

 private:
  std::mutex lock_;  // guards everything below
  bool running_ = false;
  double held_ = 0;  // the time while paused
  double base_ = 0;  // tick at time 0 while running
};

}  // namespace zol
