// TSdlTimerChannel: the music clock on the SDL device. It runs on the steady
// clock and is pulled toward the device's play cursor (the frames the
// device consumed) by at most 1 ms every 10 ms, so it is smooth and never
// drifts from the sound. A clock thread of its own makes the corrections;
// any thread may read the time.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "audio/timer_channel.h"
#include "foundation/ref.h"

namespace zol {

class TSdlWaveOutDevice;

class TSdlTimerChannel : public TTimerChannel {
 public:
  static constexpr int kTickMs = 10;

  explicit TSdlTimerChannel(TRef<TSdlWaveOutDevice> device) : device_(std::move(device)) {}

  double Time() override;
  void SetTime(double ms) override;
  bool IsRunning() override;
  void Start() override;
  void Pause() override;
  // The device's play cursor in ms, for comparison.
  double CursorTime();

 protected:
  void Dispose() override;

 private:
  void Tick();
  void Run();
  void StopThread();
  double CursorTimeLocked(double now);

  TRef<TSdlWaveOutDevice> device_;
  std::mutex lock_;  // guards everything below
  bool running_ = false;
  bool calibrating_ = false;
  double held_ = 0;          // the time while paused
  double baseTick_ = 0;      // steady ms at clock time 0
  double cursorOffset_ = 0;  // cursor time minus clock time at calibration
  std::thread thread_;
  std::condition_variable quitChanged_;
  bool quit_ = false;
};

}  // namespace zol
