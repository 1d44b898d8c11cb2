// TKeyFrameGradeCache: the colour-filter chains of the key frames being
// drawn, so that the grade reader (asked at every frame for the Color
// track's two key frames) hands back the same chain object until the key
// frame's filter objects change; the drawer then keeps its baked lookup.
// Chains are found by the filter objects they were read from (held, so an
// address is never reused while cached); the least recently used chains
// go when the cache is full. Owned by the installed reader; a lock guards it.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "effects/filter_chain.h"
#include "model/kinds/color_grades.h"

namespace zol {

class TZolKeyFrame;

class TKeyFrameGradeCache {
 public:
  static constexpr size_t kCapacity = 256;

  TKeyFrameGrade Read(const TZolKeyFrame& key);
  // The chain for these filter objects (read or reused).
  TRef<TFilterChain> Chain(std::span<const TRef<TIniObject>> objects);

 private:
  struct TEntry {
    std::vector<TRef<TIniObject>> objects;
    TRef<TFilterChain> chain;
    uint64_t used = 0;
  };

  std::mutex lock_;  // guards entries_ and clock_
  std::vector<TEntry> entries_;
  uint64_t clock_ = 0;
};

}  // namespace zol
