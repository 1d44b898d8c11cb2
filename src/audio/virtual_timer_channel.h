// TVirtualTimerChannel: the clock of the virtual device: the frames it has
// consumed, in ms, offset by SetTime and held while paused. Any thread.
#pragma once

#include <mutex>

#include "audio/timer_channel.h"
#include "foundation/ref.h"

namespace zol {

class TVirtualWaveOutDevice;

class TVirtualTimerChannel : public TTimerChannel {
 public:
  explicit TVirtualTimerChannel(TRef<TVirtualWaveOutDevice> device) : device_(std::move(device)) {}

  double Time() override;
  void SetTime(double ms) override;
  bool IsRunning() override;
  void Start() override;
  void Pause() override;

 protected:
  void Dispose() override;

 private:
  TRef<TVirtualWaveOutDevice> device_;
  std::mutex lock_;  // guards everything below
  bool running_ = false;
  double held_ = 0;
  double base_ = 0;  // device time at clock time 0
};

}  // namespace zol
