/*
 * Keeps a pausable millisecond clock: while running, the time is the tick minus base_. Pause
 * freezes it in held_, and Start rebases so the clock resumes from there. SetTime sets both
 * values, so it works in either state.
 */
#include "audio/ms_timer_channel.h"

#include "foundation/ms_clock.h"

namespace zol {

double TMsTimerChannel::Time() {
  std::lock_guard<std::mutex> guard(lock_);
  return running_ ? MsClock() - base_ : held_;
}

void TMsTimerChannel::SetTime(double ms) {
  std::lock_guard<std::mutex> guard(lock_);
  held_ = ms;
  base_ = MsClock() - ms;
}

bool TMsTimerChannel::IsRunning() {
  std::lock_guard<std::mutex> guard(lock_);
  return running_;
}

void TMsTimerChannel::Start() {
  std::lock_guard<std::mutex> guard(lock_);
  if (running_) return;
  base_ = MsClock() - held_;
  running_ = true;
}

void TMsTimerChannel::Pause() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!running_) return;
  held_ = MsClock() - base_;
  running_ = false;
}

}  // namespace zol
