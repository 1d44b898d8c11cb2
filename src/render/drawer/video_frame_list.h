// TVideoFrameList: the video frames a drawer made that are still alive. A
// frame leaves the list when it is freed (on whatever thread); when the
// drawer goes it stops every frame still listed (drops its textures), so no
// frame keeps resources of a screen that no longer exists. Shared by the
// drawer and its frames; any thread, one lock.
#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

#include "foundation/ref.h"

namespace zol {

class T3DYUV;

class TVideoFrameList : public TRefObject {
 public:
  void Add(T3DYUV* frame) {
    std::lock_guard guard(lock_);
    frames_.push_back(frame);
  }
  void Remove(T3DYUV* frame) {
    std::lock_guard guard(lock_);
    std::erase(frames_, frame);
  }
  size_t Count() {
    std::lock_guard guard(lock_);
    return frames_.size();
  }
  // Calls STOP with every listed frame, under the lock (frames being freed
  // wait, so none goes while it is stopped), and empties the list.
  template <class Stop>
  void StopAll(Stop&& stop) {
    std::lock_guard guard(lock_);
    for (T3DYUV* frame : frames_) stop(*frame);
    frames_.clear();
  }

 private:
  std::mutex lock_;  // guards frames_
  std::vector<T3DYUV*> frames_;
};

}  // namespace zol
