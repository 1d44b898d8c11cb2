// TRealSlideFilter: a custom transition made of a slide: its pictures marked
// "ReplaceWithEffectBuffer" 1 and 2 show the captured outgoing and incoming
// slides, its own key frames play over the transition's duration, and by its
// background mode it takes the background and objects of the outgoing (1) or
// incoming (2) slide, or blends between both (3). Owns its slide. Owned by
// the slide's TZolFilter; drawing thread.
#pragma once

#include <vector>

#include "foundation/ref.h"
#include "model/objects/zol_slide.h"
#include "transitions/slide_eff_filter.h"

namespace zol {

class TZolImage;

class TRealSlideFilter : public TSlideEffFilter {
 public:
  // How the transition slide takes the two slides' looks ("CustomEffBg").
  enum class TBackgroundMode : int32_t { Own = 0, Outgoing = 1, Incoming = 2, Blended = 3 };

  // SLIDE must exist (an internal-check failure otherwise).
  TRealSlideFilter(TRef<TZolSlide> slide, bool transparentBackground, int32_t backgroundMode);

  // Custom transitions are drawn as a slide, not through the tiles.
  void DrawWith(TD3DTriController&) override {}
  void AttachBuffers(TCustomD3DEffecter& effecter) override;
  // Also lets the borrowed objects go.
  void DetachBuffers() override;
  void PrepareDevice(TDeviceDrawer& drawer) override;
  // The slide's time becomes begin + (end - begin) x P, end being its
  // "CustomEffTime".
  void SetProgress(double p) override;
  void SetSlides(TDrawItem* outgoing, TDrawItem* incoming) override;
  TZolSlide* TransitionSlide() const override { return slide_.get(); }

  TBackgroundMode BackgroundMode() const { return mode_; }
  int32_t RawBackgroundMode() const { return rawMode_; }
  double LastProgress() const { return lastProgress_; }
  // The pictures showing a buffer now.
  size_t AttachedCount() const { return attached_.size(); }

 protected:
  void Dispose() override;

 private:
  void ReleaseTextures();

  TRef<TZolSlide> slide_;
  int32_t rawMode_;
  TBackgroundMode mode_;
  double lastProgress_ = 0;
  std::vector<TRef<TZolImage>> attached_;
};

}  // namespace zol
