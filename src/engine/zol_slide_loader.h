// TZolSlideLoader: the thread that keeps the slides around the play position
// loaded, so the engine thread never waits for a slide to be read, built and
// sized. Every 10 ms it brings the slide cache (window of three) to the show
// time the engine writes into the shared TTiming, loading at most one slide
// per step, and reports each change of the loaded set to the engine's queue
// as event 101 (posted, or sent and waited for). It owns the show's slide
// producer, the cache and the timing. The engine makes, starts and stops
// it; in headless runs the engine calls LoadStep or FillWindow itself and
// no thread runs. Producer and cache are used under one lock, so the engine
// may have a dialog built meanwhile.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/engine_requests.h"
#include "engine/slide_cache.h"
#include "engine/slide_producer.h"
#include "engine/slide_show_params.h"
#include "engine/timing.h"
#include "foundation/ref.h"
#include "foundation/thread_event_list.h"
#include "model/objects/zol_dialog.h"

namespace zol {

class TZolSlideLoader : public TSlideShowParams {
 public:
  static constexpr int kStepMs = 10;

  // Slides of SHOW (its window values with SCREEN as the primary screen's
  // size); EFFECTRESOURCES (may be none) paints the transitions' resource
  // pictures. Changes of the loaded set go to TARGET as EVENTNUMBER.
  TZolSlideLoader(TRef<TZolSource> show, TSize screen, TPictureGenerator effectResources,
                  TRef<TThreadEventList> target, int32_t eventNumber = int32_t(TEngineRequest::SlideList));

  // Fits the slides into an output of SIZE (COVER fills it). Before the
  // thread starts.
  void SetOutput(TSize size, bool cover);
  TRect GetSlideRect() const;
  // The output size the slides were fitted to.
  TSize FittedOutput() const;
  // Notifications are sent and waited for instead of posted.
  void SetSendNotifications(bool send) { send_ = send; }

  // The show time the loader follows; the engine writes it.
  TTiming& Timing() const { return *timing_; }
  TZolSource& Show() const { return *show_; }
  // Tells apart the lists of this loader from those of one it replaced.
  uint64_t Id() const { return id_; }
  int Window() const { return TSlideCache::kMaxWindow; }
  // How many slides are held now (any thread).
  int HeldCount() const { return held_.load(); }

  // One step of the loader's work: the cache brought to the shared time,
  // at most one slide loaded. Whether one was.
  bool LoadStep();
  // Loads until the window at the shared time is complete; how many were loaded.
  int FillWindow();
  // The dialog NAME of the show ("help": the help dialog); none when the
  // show has none. Waits for a slide being built.
  TRef<TZolDialog> CreateDialog(std::string_view name);

 protected:
  void Step() override;
  void Dispose() override;

 private:
  void Deliver(const std::vector<std::vector<TRef<TDrawContainer>>>& lists);

  TRef<TZolSource> show_;
  TRef<TTiming> timing_;
  TRef<TSlideProducer> producer_;  // guarded by workLock_
  TRef<TSlideCache> cache_;        // guarded by workLock_
  TRef<TThreadEventList> target_;
  const int32_t eventNumber_;
  std::atomic<bool> send_{false};
  std::atomic<int> held_{0};
  const uint64_t id_;
  mutable std::mutex workLock_;
  // The lists the cache reported during one step, delivered after the lock
  // is left (a sent notification waits for the engine, which may itself
  // wait for the lock).
  std::vector<std::vector<TRef<TDrawContainer>>> reported_;  // guarded by workLock_
};

}  // namespace zol
