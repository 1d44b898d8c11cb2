/*
 * Keeps a slide cache brought up to the shared show time and hands each change of the loaded slide
 * set to a target event queue. The constructor links producer, timing and cache and installs a
 * listener that only queues reported lists. LoadStep updates the cache under workLock_, takes the
 * queued lists and delivers them after leaving the lock. Dispose stops the thread before it tears
 * the cache down.
 */
#include "engine/zol_slide_loader.h"

#include "engine/slide_data.h"
#include "foundation/assertion.h"
#include "platform/clock.h"

namespace zol {
namespace {

// Ids start at 1 and rise by one for each loader in the process. The atomic counter keeps ids
// distinct for loaders made on different threads.
uint64_t NextLoaderId() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

}  // namespace

TZolSlideLoader::TZolSlideLoader(TRef<TZolSource> show, TSize screen, TPictureGenerator effectResources,
                                 TRef<TThreadEventList> target, int32_t eventNumber)
    : TSlideShowParams(*show, screen),
      show_(std::move(show)),
      timing_(MakeRef<TTiming>()),
      target_(std::move(target)),
      eventNumber_(eventNumber),
      id_(NextLoaderId()) {
  producer_ = MakeRef<TSlideProducer>(show_, nullptr, std::move(effectResources));
  producer_->SetTiming(timing_);
  cache_ = MakeRef<TSlideCache>(producer_, TSlideCache::kMaxWindow);
  // The listener only queues the list and records its size for HeldCount; delivery happens later
  // in LoadStep, outside the lock.
  cache_->SetListener([this](const std::vector<TRef<TDrawContainer>>& containers) {
    reported_.push_back(containers);
    held_ = int(containers.size());
  });
}

void TZolSlideLoader::SetOutput(TSize size, bool cover) {
  std::lock_guard guard(workLock_);
  producer_->SetOutput(size, cover, 100, 100);
}

TRect TZolSlideLoader::GetSlideRect() const {
  std::lock_guard guard(workLock_);
  return producer_->GetSlideRect();
}

TSize TZolSlideLoader::FittedOutput() const {
  std::lock_guard guard(workLock_);
  return producer_->OutputSize();
}

bool TZolSlideLoader::LoadStep() {
  std::vector<std::vector<TRef<TDrawContainer>>> lists;
  bool loaded = false;
  {
    std::lock_guard guard(workLock_);
    // After Dispose cache_ is null, so a step does nothing and reports that no slide was loaded.
    if (!cache_) return false;
    loaded = cache_->Update(timing_->GetTime());
    lists.swap(reported_);
  }
  Deliver(lists);
  return loaded;
}

int TZolSlideLoader::FillWindow() {
  int loaded = 0;
  // The window holds three slides: a fourth load in one fill would mean the
  // time moved while loading, and the next fill catches up.
  while (loaded <= TSlideCache::kMaxWindow && LoadStep()) ++loaded;
  return loaded;
}

void TZolSlideLoader::Deliver(const std::vector<std::vector<TRef<TDrawContainer>>>& lists) {
  // Without a target the lists are dropped.
  if (!target_) return;
  for (const std::vector<TRef<TDrawContainer>>& list : lists) {
    TRef<TSlideData> data = MakeRef<TSlideData>(id_, list);
    // Send is given a raw pointer; data keeps the object alive until Send returns.
    if (send_)
      target_->Send(eventNumber_, data.get());
    else
      target_->Post(eventNumber_, std::move(data));
  }
}

TRef<TZolDialog> TZolSlideLoader::CreateDialog(std::string_view name) {
  std::lock_guard guard(workLock_);
  return producer_ ? producer_->CreateDialog(name) : nullptr;
}

void TZolSlideLoader::Step() {
  LoadStep();
  // A thread step is one LoadStep followed by a 10 ms sleep, whether or not a slide was loaded.
  platform::SleepMs(kStepMs);
}

void TZolSlideLoader::Dispose() {
  // The thread is stopped first, so no step runs while the cache is being torn down.
  if (Started()) StopAndWait();
  {
    std::lock_guard guard(workLock_);
    // Nobody is told about the slides that go with the loader.
    if (cache_) {
      // The listener is removed before Clear, so the slides cleared here produce no reports.
      cache_->SetListener(nullptr);
      cache_->Clear();
    }
    reported_.clear();
    cache_ = nullptr;
    producer_ = nullptr;
  }
  target_ = nullptr;
  timing_ = nullptr;
  show_ = nullptr;
  TSlideShowParams::Dispose();
}

}  // namespace zol
