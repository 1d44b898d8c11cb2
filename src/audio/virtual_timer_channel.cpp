/*
 * Tracks clock time as device time minus a base while running, and as a held value while paused.
 * The clock therefore moves only as the virtual device consumes frames.
 */
#include "audio/virtual_timer_channel.h"

#include "audio/virtual_wave_out_device.h"

namespace zol {

double TVirtualTimerChannel::Time() {
  std::lock_guard<std::mutex> guard(lock_);
  return running_ ? device_->Now() - base_ : held_;
}

void TVirtualTimerChannel::SetTime(double ms) {
  std::lock_guard<std::mutex> guard(lock_);
  held_ = ms;
  // Both fields are set so the new time holds whether the clock is running or paused. At device
  // time 500 ms, SetTime(200) gives base 300, and Time() returns 200.
  base_ = device_->Now() - ms;
}

bool TVirtualTimerChannel::IsRunning() {
  std::lock_guard<std::mutex> guard(lock_);
  return running_;
}

void TVirtualTimerChannel::Start() {
  std::lock_guard<std::mutex> guard(lock_);
  if (running_) return;
  base_ = device_->Now() - held_;
  running_ = true;
}

void TVirtualTimerChannel::Pause() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!running_) return;
  held_ = device_->Now() - base_;
  running_ = false;
}

void TVirtualTimerChannel::Dispose() {
  device_.reset();
  TTimerChannel::Dispose();
}

}  // namespace zol
