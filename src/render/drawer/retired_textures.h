// TRetiredTextures: where textures go that were let go on a thread other
// than the drawing thread (a picture freed by the loader takes its texture
// store with it). Textures are screen resources and may only be freed where
// the screen is used, so they wait here until the drawer frees them on its
// own thread. After the drawer closed the bin (its screen already detached
// every resource) they are freed at once. Shared by the drawer and every
// texture store it made; any thread, one lock.
#pragma once

#include <mutex>
#include <vector>

#include "foundation/ref.h"

namespace zol {

class TRetiredTextures : public TRefObject {
 public:
  // Keeps OBJECTS until the next Drain, or frees them now once closed.
  void Retire(std::vector<TRef<TRefObject>> objects) {
    std::unique_lock guard(lock_);
    if (closed_) {
      guard.unlock();
      objects.clear();
      return;
    }
    for (auto& object : objects) waiting_.push_back(std::move(object));
  }
  // Frees everything retired so far; the drawing thread calls it.
  void Drain() {
    std::vector<TRef<TRefObject>> waiting;
    {
      std::lock_guard guard(lock_);
      waiting.swap(waiting_);
    }
  }
  // From now on retired objects are freed at once (their screen is gone).
  void Close() {
    {
      std::lock_guard guard(lock_);
      closed_ = true;
    }
    Drain();
  }
  size_t Waiting() {
    std::lock_guard guard(lock_);
    return waiting_.size();
  }

 protected:
  void Dispose() override {
    Close();
    TRefObject::Dispose();
  }

 private:
  std::mutex lock_;  // guards waiting_ and closed_
  std::vector<TRef<TRefObject>> waiting_;
  bool closed_ = false;
};

}  // namespace zol
