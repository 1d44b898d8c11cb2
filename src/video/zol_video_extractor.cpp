/*
 * Runs a worker that fills pooled video images with decoded frames on demand. Request sets the
 * wanted frame and wakes the worker. The worker moves an image from free_ to filled_ in one of two
 * ways: it finds an image that already holds the frame, or it decodes into the free image whose
 * frame lies farthest away. Take removes the nearest filled image, and GiveBack returns it to
 * free_ still tagged with its frame, so a repeated request needs no decoding. The source is called
 * with lock_ released while busy_ counts the image in flight, so a waiter never mistakes a
 * mid-decode pool for an empty one.
 */
#include "video/zol_video_extractor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zol {

TZolVideoExtractor::TZolVideoExtractor(TRef<TFrameSource> source, bool loop)
    : source_(std::move(source)), loop_(loop) {}

void TZolVideoExtractor::Dispose() {
  Stop();
  TThread::Dispose();
}

// Example at 25 fps with 100 frames: 1000 ms gives 25, and 4000 ms gives 100, which wraps to 0
// when looping and is held at 99 otherwise. A non-finite time or an fps of 0 or less gives 0, and
// a frame count below 1 counts as 1.
int32_t TZolVideoExtractor::FrameIndexOf(double time) const {
  const double fps = source_->FramesPerSecond();
  const int32_t count = std::max(source_->FrameCount(), 1);
  if (!std::isfinite(time) || !(fps > 0)) return 0;
  const double n = std::max(std::round(time * fps / 1000.0), 0.0);
  if (n < count) return int32_t(n);
  return loop_ ? int32_t(std::fmod(n, double(count))) : count - 1;
}

std::pair<double, double> TZolVideoExtractor::FrameTimeRange(int32_t index) const {
  // An fps of 0 or less falls back to 25, where frame 10 spans 380 to 420 ms.
  const double fps = source_->FramesPerSecond() > 0 ? source_->FramesPerSecond() : 25;
  return {(index - 0.5) * 1000.0 / fps, (index + 0.5) * 1000.0 / fps};
}

int TZolVideoExtractor::Find(const std::vector<TEntry>& list, int32_t frame) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].frameIndex == frame) return int(i);
  return -1;
}

void TZolVideoExtractor::AddImage(TRef<TVideoImage> image) {
  if (!image) return;
  {
    std::lock_guard guard(lock_);
    free_.push_back({std::move(image), kNone});
  }
  changed_.notify_all();
}

bool TZolVideoExtractor::Holds(int32_t frame) {
  std::lock_guard guard(lock_);
  return Find(free_, frame) >= 0 || Find(filled_, frame) >= 0;
}

int TZolVideoExtractor::FilledCount() {
  std::lock_guard guard(lock_);
  return int(filled_.size());
}

int TZolVideoExtractor::ImageCount() {
  std::lock_guard guard(lock_);
  return int(free_.size() + filled_.size()) + busy_;
}

bool TZolVideoExtractor::Request(bool wait, int32_t frame) {
  std::unique_lock guard(lock_);
  // A frame that is already filled returns at once and leaves wanted_ alone. A new request clears
  // a recorded failure of the same frame, so the wait below does not end at once on that stale
  // failure.
  if (Find(filled_, frame) >= 0) return true;
  wanted_ = frame;
  if (failed_ == frame) failed_ = kNone;
  changed_.notify_all();
  if (!wait) return false;
  // The wait also ends when the pool has no images at all and none is being decoded, since nothing
  // could ever fill the frame then.
  changed_.wait(guard, [&] {
    return stopping_ || failed_ == frame || Find(filled_, frame) >= 0 ||
           (free_.empty() && filled_.empty() && busy_ == 0);
  });
  return Find(filled_, frame) >= 0;
}

TZolVideoExtractor::TTaken TZolVideoExtractor::Take(int32_t frame) {
  std::lock_guard guard(lock_);
  TTaken taken;
  taken.wanted = wanted_;
  int best = -1;
  int64_t bestDistance = 0;
  for (size_t i = 0; i < filled_.size(); ++i) {
    // The <= lets a later entry win a tie: with filled frames 4 then 6 and frame 5 asked, 6 is
    // taken.
    const int64_t distance = std::llabs(int64_t(filled_[i].frameIndex) - frame);
    if (best < 0 || distance <= bestDistance) {
      best = int(i);
      bestDistance = distance;
    }
  }
  // With no filled image, only the wanted frame is reported and the image stays null.
  if (best < 0) return taken;
  taken.image = filled_[size_t(best)].image;
  taken.frameIndex = filled_[size_t(best)].frameIndex;
  filled_.erase(filled_.begin() + best);
  return taken;
}

void TZolVideoExtractor::GiveBack(TRef<TVideoImage> image, int32_t frameIndex) {
  if (!image) return;
  {
    std::lock_guard guard(lock_);
    free_.push_back({std::move(image), frameIndex});
  }
  changed_.notify_all();
}

void TZolVideoExtractor::Reset() {
  {
    std::lock_guard guard(lock_);
    // Images return untagged so Find matches no stale frame. An image the worker is decoding is
    // not in either list, so it still lands in filled_ with its frame afterwards.
    for (TEntry& entry : filled_) free_.push_back({std::move(entry.image), kNone});
    filled_.clear();
    for (TEntry& entry : free_) entry.frameIndex = kNone;
    failed_ = kNone;
  }
  changed_.notify_all();
}

void TZolVideoExtractor::Stop() {
  {
    std::lock_guard guard(lock_);
    // Setting stopping_ under lock_ before notifying means a waiter cannot test its predicate and
    // then miss the wake-up.
    stopping_ = true;
  }
  RequestStop();
  changed_.notify_all();
  WaitFor(-1);
}

void TZolVideoExtractor::Execute() {
  // Priority -1 holds until the first frame decodes, and then 0 is set.
  SetPriority(-1);
  bool first = true;
  std::unique_lock guard(lock_);
  for (;;) {
    // Sleeps until stopped, or until a frame is wanted and at least one image exists to serve it.
    changed_.wait(guard, [&] { return stopping_ || (wanted_ != kNone && (!free_.empty() || !filled_.empty())); });
    if (stopping_) return;
    const int32_t frame = wanted_;
    if (Find(filled_, frame) >= 0) {
      wanted_ = kNone;
      changed_.notify_all();
      continue;
    }
    // A free image still tagged with the wanted frame, for example one given back, moves to
    // filled_ without decoding.
    if (const int held = Find(free_, frame); held >= 0) {
      filled_.push_back(std::move(free_[size_t(held)]));
      free_.erase(free_.begin() + held);
      wanted_ = kNone;
      changed_.notify_all();
      continue;
    }
    // Every image filled and none taken back yet: the filled one farthest
    // from the wanted frame is free again, or an exact request would wait
    // for ever.
    if (free_.empty()) {
      // Example: with filled frames 2, 9 and 40 and frame 10 wanted, the distances are 8, 1 and
      // 30, so 40 is freed.
      size_t worst = 0;
      for (size_t i = 1; i < filled_.size(); ++i)
        if (std::llabs(int64_t(filled_[i].frameIndex) - frame) > std::llabs(int64_t(filled_[worst].frameIndex) - frame))
          worst = i;
      free_.push_back(std::move(filled_[worst]));
      filled_.erase(filled_.begin() + ptrdiff_t(worst));
    }
    // The free image whose frame lies farthest from the wanted one.
    size_t pick = 0;
    int64_t farthest = -1;
    for (size_t i = 0; i < free_.size(); ++i) {
      // Untagged images count as infinitely far, so they are used first. With free frames 3 and 50
      // and frame 10 wanted, 50 is overwritten and 3 stays nearby.
      const int64_t distance =
          free_[i].frameIndex == kNone ? INT64_MAX : std::llabs(int64_t(free_[i].frameIndex) - frame);
      if (distance > farthest) {
        farthest = distance;
        pick = i;
      }
    }
    TEntry entry = std::move(free_[pick]);
    free_.erase(free_.begin() + ptrdiff_t(pick));
    ++busy_;
    // The entry is in neither list while lock_ is released, so the drawing thread can keep taking
    // and giving back images without ever seeing a half-written one.
    guard.unlock();
    const bool decoded = source_->GetFrame(frame, *entry.image);
    guard.lock();
    --busy_;
    if (decoded) {
      entry.frameIndex = frame;
      filled_.push_back(std::move(entry));
      if (first) {
        SetPriority(0);
        first = false;
      }
    } else {
      // The image keeps what it showed; the frame is not asked again
      // until someone requests it anew.
      free_.push_back(std::move(entry));
      // Recording the failure wakes a waiting Request for this frame, which then returns false.
      failed_ = frame;
    }
    // wanted_ is cleared only when no newer request replaced it during decoding; a newer one is
    // served on the next pass.
    if (wanted_ == frame) wanted_ = kNone;
    changed_.notify_all();
  }
}

}  // namespace zol
