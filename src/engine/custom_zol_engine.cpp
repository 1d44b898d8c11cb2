#include "engine/custom_zol_engine.h"

namespace zol {

TCustomZolEngine::TCustomZolEngine() : outlet_(MakeRef<TEngineEventQueue>()) {}

size_t TCustomZolEngine::DispatchEvents() {
  std::vector<TZolEventData> events = outlet_->Drain();
  for (const TZolEventData& event : events) {
    switch (event.type) {
      case TEngineEventType::FirstFrame:
        if (firstFrame_) firstFrame_();
        break;
      case TEngineEventType::Position:
        // A report made before the engine took the main thread's last
        // request would move the window's position back.
        if (const TPositionReport* report = event.Position())
          if (report->sequence == LastSequence() && position_) position_(*report);
        break;
      default:
        if (other_) other_(event);
        break;
    }
  }
  return events.size();
}

void TCustomZolEngine::Dispose() {
  outlet_->Shutdown();
  firstFrame_ = nullptr;
  position_ = nullptr;
  other_ = nullptr;
  TZolThread::Dispose();
}

}  // namespace zol
