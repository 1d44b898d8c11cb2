/*
 * Holds one loaded slide with its timing record and transition. Each update moves the slide to the
 * repetition-relative time and moves the transition to the time since the record's begin.
 */
#include "engine/draw_container.h"

#include <algorithm>
#include <cmath>

#include "foundation/assertion.h"

namespace zol {

TDrawContainer::TDrawContainer(TRef<TTimingReader> timing, int index, const TSlideTiming& record,
                               double repetitionOffset, TRef<TZolSlide> slide)
    : timing_(std::move(timing)),
      slide_(std::move(slide)),
      record_(record),
      repetitionOffset_(repetitionOffset),
      transition_(slide_ ? TRef<TZolFilter>(slide_->Transition()) : nullptr),
      index_(index) {
  ZOL_CHECK(timing_, "DrawContainer without Timing");
}

void TDrawContainer::Update(double showTime) {
  if (slide_) slide_->Update(true, showTime - repetitionOffset_);
  // Times of a damaged show may lie beyond what a float holds.
  const double elapsed = showTime - record_.begin;
  if (transition_)
    transition_->SetElapsed(std::isnan(elapsed) ? 0.0f : float(std::clamp(elapsed, -1e30, 1e30)));
}

void TDrawContainer::Dispose() {
  transition_ = nullptr;
  slide_ = nullptr;
  timing_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol
