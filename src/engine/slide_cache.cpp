#include "engine/slide_cache.h"

#include <algorithm>
#include <string>

#include "engine/timing.h"
#include "foundation/assertion.h"
#include "foundation/log.h"

namespace zol {

TSlideCache::TSlideCache(TRef<TSlideProducer> producer, int window)
    : producer_(std::move(producer)), window_(std::clamp(window, 1, kMaxWindow)) {
  ZOL_CHECK(producer_, "SlideCache without Producer");
  // Containers tell the time through the producer's timing; a producer
  // without one still gets containers that answer.
  if (!producer_->Timing()) producer_->SetTiming(MakeRef<TTiming>());
}

bool TSlideCache::Update(double time) {
  const int first = producer_->FindSlidesAt(time).first;
  const int64_t last = int64_t(first) + window_ - 1;
  auto inWindow = [&](int index) { return index >= first && index <= last; };

  // The last container left stays, in or out of the window: the engine has
  // something to show until the next one is loaded.
  while (containers_.size() >= 2) {
    auto outside = std::find_if(containers_.begin(), containers_.end(),
                                [&](const TRef<TDrawContainer>& c) { return !inWindow(c->Index()); });
    if (outside == containers_.end()) break;
    Remove(size_t(outside - containers_.begin()));
  }

  for (int64_t index = first; index <= last; ++index) {
    if (Find(int(index))) continue;
    TRef<TDrawContainer> loaded = Load(int(index));
    auto place = std::find_if(containers_.begin(), containers_.end(),
                              [&](const TRef<TDrawContainer>& c) { return c->Index() > index; });
    containers_.insert(place, std::move(loaded));
    ZOL_CHECK(containers_.size() <= size_t(kMaxWindow), "SlideCache holds too many slides");
    Notify();
    return true;
  }
  return false;
}

TRef<TDrawContainer> TSlideCache::Load(int index) {
  TSlideProducer& producer = *producer_;
  int repetition = -1;
  const TSlideTiming record = producer.Source().GetSlideTiming(index, &repetition);
  const double offset = repetition > 0 ? repetition * producer.Source().ShowLength() : 0;
  TRef<TZolSlide> slide;
  try {
    slide = producer.CreateSlide(index);
  } catch (const std::exception& e) {
    // A show without slides still gets its (empty) container, so the window
    // counts as filled and the loader does not try again every 10 ms.
    LogText("Slide " + std::to_string(index) + " not loaded: " + e.what());
  }
  LogText("........ " + std::to_string(index));
  return MakeRef<TDrawContainer>(TRef<TTimingReader>(producer.Timing()), index, record, offset,
                                 std::move(slide));
}

void TSlideCache::Remove(size_t position) {
  ZOL_CHECK(position < containers_.size(), "SlideCache removal out of range");
  containers_.erase(containers_.begin() + ptrdiff_t(position));
  Notify();
}

void TSlideCache::Notify() {
  if (listener_) listener_(containers_);
}

TDrawContainer* TSlideCache::Find(int index) const {
  for (const TRef<TDrawContainer>& container : containers_)
    if (container->Index() == index) return container.get();
  return nullptr;
}

void TSlideCache::Clear() {
  containers_.clear();
  Notify();
}

void TSlideCache::Dispose() {
  containers_.clear();
  listener_ = nullptr;
  producer_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol
