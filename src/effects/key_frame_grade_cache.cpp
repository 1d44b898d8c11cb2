/*
 * Finds or reads the filter chain for a key frame's filter objects under one lock, keyed by the
 * exact object pointers in order, and turns that chain into the grade the drawer uses.
 */
#include "effects/key_frame_grade_cache.h"

#include <algorithm>

#include "model/keyframes/key_frame.h"

namespace zol {

TRef<TFilterChain> TKeyFrameGradeCache::Chain(std::span<const TRef<TIniObject>> objects) {
  std::lock_guard guard(lock_);
  ++clock_;
  auto same = [&objects](const TEntry& entry) {
    return std::equal(entry.objects.begin(), entry.objects.end(), objects.begin(), objects.end(),
                      [](const TRef<TIniObject>& a, const TRef<TIniObject>& b) { return a.get() == b.get(); });
  };
  // The lookup is linear over at most 256 entries. Objects are compared by address, null entries
  // included.
  auto it = std::find_if(entries_.begin(), entries_.end(), same);
  if (it != entries_.end()) {
    it->used = clock_;
    // A changed revision or Disable rebuilds the chain with the old one as previous, so unchanged
    // leading filters are kept.
    if (!it->chain->Matches(objects)) it->chain = TFilterChain::Read(objects, it->chain.get());
    return it->chain;
  }
  // At capacity, the entry with the smallest use tick is dropped.
  if (entries_.size() >= kCapacity) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const TEntry& a, const TEntry& b) { return a.used < b.used; });
    entries_.erase(oldest);
  }
  TEntry entry;
  entry.objects.assign(objects.begin(), objects.end());
  entry.chain = TFilterChain::Read(objects, nullptr);
  entry.used = clock_;
  entries_.push_back(std::move(entry));
  return entries_.back().chain;
}

TKeyFrameGrade TKeyFrameGradeCache::Read(const TZolKeyFrame& key) {
  const std::span<const TRef<TIniObject>> objects = key.FilterObjects();
  // No filter objects means the default, empty grade, and the cache is not touched.
  if (objects.empty()) return {};
  TRef<TFilterChain> chain = Chain(objects);
  TKeyFrameGrade grade;
  grade.gradingClass = chain->ChainGradingClass();
  grade.key = chain->ChainKey();
  grade.filters = chain;
  return grade;
}

}  // namespace zol
