/*
 * A deque guarded by one lock. Post appends an event and copies the wake-up routine, Drain swaps
 * the whole deque out, and Shutdown marks the queue closed, empties it and drops the wake-up
 * routine.
 */
#include "engine/engine_event_queue.h"

namespace zol {

void TEngineEventQueue::Post(TZolEventData event) {
  std::function<void()> wakeup;
  {
    std::lock_guard guard(lock_);
    if (shutDown_) return;
    events_.push_back(std::move(event));
    wakeup = wakeup_;
  }
  // The wake-up runs after the lock is released, so it may call Pending or Drain without
  // deadlocking on the non-recursive mutex.
  if (wakeup) wakeup();
}

std::vector<TZolEventData> TEngineEventQueue::Drain() {
  std::deque<TZolEventData> taken;
  {
    std::lock_guard guard(lock_);
    taken.swap(events_);
  }
  return {std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end())};
}

size_t TEngineEventQueue::Pending() const {
  std::lock_guard guard(lock_);
  return events_.size();
}

void TEngineEventQueue::SetWakeup(std::function<void()> wakeup) {
  std::lock_guard guard(lock_);
  wakeup_ = std::move(wakeup);
}

void TEngineEventQueue::Shutdown() {
  std::deque<TZolEventData> dropped;  // pictures are let go outside the lock
  std::lock_guard guard(lock_);
  shutDown_ = true;
  dropped.swap(events_);
  wakeup_ = nullptr;
}

void TEngineEventQueue::Dispose() {
  Shutdown();
  TRefObject::Dispose();
}

}  // namespace zol
