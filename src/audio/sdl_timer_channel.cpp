/*
 * A timer channel whose time is the steady clock minus baseTick_, pulled toward the SDL device's
 * playback cursor. Start sets the time from held_ and runs a thread that calls Tick every kTickMs.
 * Tick waits for the first consumed frames, then moves baseTick_ by at most 1 ms per tick while
 * clock and cursor differ by more than 0.5 ms. Pause freezes the time in held_ and joins the
 * thread. lock_ guards all the state.
 */
#include "audio/sdl_timer_channel.h"

#include "audio/sdl_wave_out_device.h"

namespace zol {

// Frames are counted at 44100 Hz: 44100 frames are 1000 ms, plus the time since the last cursor
// tick. Before any frames the cursor is 0.
double TSdlTimerChannel::CursorTimeLocked(double now) {
  int64_t frames = 0;
  double tick = 0;
  device_->Cursor(frames, tick);
  // Between two callbacks the cursor moves on with the clock.
  const double since = frames > 0 ? std::max(now - tick, 0.0) : 0.0;
  return double(frames) * 1000.0 / 44100.0 + since;
}

double TSdlTimerChannel::CursorTime() {
  std::lock_guard<std::mutex> guard(lock_);
  return CursorTimeLocked(SteadyMs());
}

double TSdlTimerChannel::Time() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!running_ || calibrating_) return held_;
  return SteadyMs() - baseTick_;
}

void TSdlTimerChannel::SetTime(double ms) {
  std::lock_guard<std::mutex> guard(lock_);
  const double now = SteadyMs();
  held_ = ms;
  baseTick_ = now - ms;
  // cursorOffset_ stores the gap between cursor and clock, so Tick compares drift, not absolute
  // positions.
  cursorOffset_ = CursorTimeLocked(now) - ms;
}

bool TSdlTimerChannel::IsRunning() {
  std::lock_guard<std::mutex> guard(lock_);
  return running_;
}

void TSdlTimerChannel::Start() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (running_) return;
    running_ = true;
    calibrating_ = true;
    quit_ = false;
  }
  SetTime(held_);
  Tick();
  thread_ = std::thread(&TSdlTimerChannel::Run, this);
}

void TSdlTimerChannel::Tick() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!running_) return;
  const double now = SteadyMs();
  int64_t frames = 0;
  double tick = 0;
  device_->Cursor(frames, tick);
  if (calibrating_) {
    // Wait for the device's first consumed frames before following it.
    if (frames == 0) return;
    calibrating_ = false;
    baseTick_ = now - held_;
    cursorOffset_ = CursorTimeLocked(now) - held_;
  }
  const double cursor = CursorTimeLocked(now) - cursorOffset_;
  const double time = now - baseTick_;
  // Example: a cursor 3 ms ahead lowers baseTick_ by 1 ms per tick, so the time catches up over
  // three ticks without jumping.
  if (cursor - time > 0.5) baseTick_ -= std::min(1.0, cursor - time);
  if (time - cursor > 0.5) baseTick_ += std::min(1.0, time - cursor);
}

void TSdlTimerChannel::Run() {
  std::unique_lock<std::mutex> lock(lock_);
  while (!quit_) {
    // The wait ends early on quit. The lock is released around Tick because Tick takes lock_
    // itself.
    quitChanged_.wait_for(lock, std::chrono::milliseconds(kTickMs), [this] { return quit_; });
    if (quit_) break;
    lock.unlock();
    Tick();
    lock.lock();
  }
}

void TSdlTimerChannel::StopThread() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    quit_ = true;
    quitChanged_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

void TSdlTimerChannel::Pause() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!running_) return;
    // During calibration the time never moved, so held_ is kept.
    held_ = calibrating_ ? held_ : SteadyMs() - baseTick_;
    running_ = false;
  }
  // Called outside the lock because Run needs lock_ to see quit_ and exit.
  StopThread();
}

void TSdlTimerChannel::Dispose() {
  Pause();
  // Joins the thread even when Pause returned early because the channel was not running.
  StopThread();
  device_.reset();
  TTimerChannel::Dispose();
}

}  // namespace zol
