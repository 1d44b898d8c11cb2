// TEngineEventQueue: the engine's outlet to the main thread. The engine
// thread posts typed events; the main thread drains them in order (the
// window wakes its message loop from the wake-up routine). After Shutdown
// further posts are dropped. Any thread; one lock guards the list.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/engine_event.h"
#include "foundation/ref.h"

namespace zol {

class TEngineEventQueue : public TRefObject {
 public:
  // Appends EVENT and calls the wake-up routine; dropped after Shutdown.
  void Post(TZolEventData event);
  // Everything posted so far, oldest first, and empties the queue.
  std::vector<TZolEventData> Drain();
  size_t Pending() const;
  // Called on the posting thread after every post; must not block.
  void SetWakeup(std::function<void()> wakeup);
  // Drops what is queued and refuses later posts.
  void Shutdown();

 protected:
  void Dispose() override;

 private:
  mutable std::mutex lock_;
  std::deque<TZolEventData> events_;  // guarded by lock_
  std::function<void()> wakeup_;      // guarded by lock_
  bool shutDown_ = false;             // guarded by lock_
};

}  // namespace zol
