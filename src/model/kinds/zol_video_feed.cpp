/*
 * Keeps the process-wide video feed factory in a function-local slot guarded by a mutex;
 * installing swaps the factory in, and opening copies it out under the lock.
 */
#include "model/kinds/zol_video_feed.h"

#include <mutex>
#include <utility>

namespace zol {
namespace {

struct TFeedSlot {
  std::mutex lock;
  TVideoFeedFactory factory;
};

TFeedSlot& Slot() {
  static TFeedSlot slot;
  return slot;
}

}  // namespace

TVideoFeedFactory SetVideoFeedFactory(TVideoFeedFactory factory) {
  TFeedSlot& slot = Slot();
  std::lock_guard guard(slot.lock);
  return std::exchange(slot.factory, std::move(factory));
}

TRef<TVideoFeed> OpenVideoFeed(const TVideoFeedRequest& request) {
  TVideoFeedFactory factory;
  {
    TFeedSlot& slot = Slot();
    std::lock_guard guard(slot.lock);
    factory = slot.factory;
  }
  // Called outside the lock, so a slow open does not block installing or other opens.
  return factory ? factory(request) : nullptr;
}

}  // namespace zol
