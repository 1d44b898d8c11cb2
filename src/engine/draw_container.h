// TDrawContainer: one loaded slide of the play position's neighbourhood: the
// slide (none when it failed to load), its place on the time line for the
// repetition it plays in, and its transition. The slide cache makes it on
// the loader thread and hands it to the engine thread, which updates it
// every frame; shared by reference between the two.
#pragma once

#include "engine/timing_reader.h"
#include "foundation/ref.h"
#include "model/catalog/zol_filter.h"
#include "model/objects/zol_slide.h"
#include "model/show/slide_timing.h"

namespace zol {

class TDrawContainer : public TRefObject {
 public:
  // Slide INDEX (counting repetitions) with its timing RECORD, which lies
  // REPETITIONOFFSET ms after the first repetition's; SLIDE may be none.
  TDrawContainer(TRef<TTimingReader> timing, int index, const TSlideTiming& record, double repetitionOffset,
                 TRef<TZolSlide> slide);

  // Updates the slide at SHOWTIME, as the time of the show's first
  // repetition, and sets how far its transition has run.
  void Update(double showTime);
  // The same at the current show time.
  void UpdateNow() { Update(timing_->GetTime()); }

  int Index() const { return index_; }
  const TSlideTiming& Timing() const { return record_; }
  double RepetitionOffset() const { return repetitionOffset_; }
  // None when the slide failed to load: nothing is shown for it.
  TZolSlide* Slide() const { return slide_.get(); }
  TZolFilter* Transition() const { return transition_.get(); }

 protected:
  void Dispose() override;

 private:
  TRef<TTimingReader> timing_;
  TRef<TZolSlide> slide_;
  TSlideTiming record_;
  double repetitionOffset_;
  TRef<TZolFilter> transition_;
  int index_;
};

}  // namespace zol
