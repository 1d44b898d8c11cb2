// TCustomZolEngine: the part of the engine the main thread talks to: the
// outlet of the events the engine posts to the main thread, the counter
// that numbers open and seek requests, and the three routines the main
// thread's handler calls (first frame, position, everything else). The
// engine thread posts; the main thread drains with DispatchEvents (or
// reads the outlet itself).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/engine_event.h"
#include "engine/engine_event_queue.h"
#include "foundation/zol_thread.h"

namespace zol {

class TCustomZolEngine : public TZolThread {
 public:
  using TFirstFrameRoutine = std::function<void()>;
  using TPositionRoutine = std::function<void(const TPositionReport& report)>;
  using TEventRoutine = std::function<void(const TZolEventData& event)>;

  TCustomZolEngine();

  // Where the engine's events wait for the main thread.
  TEngineEventQueue& Outlet() const { return *outlet_; }
  // Numbers a new open or seek request (main thread).
  int32_t NextSequence() { return ++sequence_; }
  // The number of the last request made.
  int32_t LastSequence() const { return sequence_.load(); }

  void SetFirstFrameRoutine(TFirstFrameRoutine routine) { firstFrame_ = std::move(routine); }
  void SetPositionRoutine(TPositionRoutine routine) { position_ = std::move(routine); }
  void SetEventRoutine(TEventRoutine routine) { other_ = std::move(routine); }
  // Main thread: hands every waiting event to its routine; position reports
  // from before the last request are dropped. How many events were taken.
  size_t DispatchEvents();

 protected:
  // Engine thread: an event for the main thread.
  void PostToMain(TZolEventData event) { outlet_->Post(std::move(event)); }
  void Dispose() override;

 private:
  TRef<TEngineEventQueue> outlet_;
  std::atomic<int32_t> sequence_{0};
  TFirstFrameRoutine firstFrame_;
  TPositionRoutine position_;
  TEventRoutine other_;
};

}  // namespace zol
