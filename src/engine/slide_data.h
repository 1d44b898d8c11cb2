// TSlideData: the slide loader's report of the slides it holds, lowest index
// first (at most three), posted to the engine as event 101 after every change.
// Made on the loader thread, read on the engine thread.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/draw_container.h"
#include "foundation/ref.h"

namespace zol {

class TSlideData : public TRefObject {
 public:
  TSlideData(uint64_t loaderId, std::vector<TRef<TDrawContainer>> containers)
      : loaderId(loaderId), containers(std::move(containers)) {}

  // Which loader sent it: a list from a loader the engine has replaced is
  // not the current show's.
  const uint64_t loaderId;
  std::vector<TRef<TDrawContainer>> containers;

 protected:
  void Dispose() override {
    containers.clear();
    TRefObject::Dispose();
  }
};

}  // namespace zol
