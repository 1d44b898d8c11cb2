// TRenderFrameRoot: everything one frame of the -render command shows: the
// slide playing at the frame's time, or the two slides of a transition that
// runs then; the sharpening of the whole frame; and the bars around the
// slide in the show's background colour. TShowFrameRenderer owns it and
// fills it before each frame; drawn on the thread that renders.
#pragma once

#include <cstdint>

#include "foundation/ref.h"
#include "model/catalog/zol_filter.h"
#include "model/objects/zol_slide.h"
#include "render/draw_item.h"

namespace zol {

class TRenderFrameRoot : public TDrawItem {
 public:
  // The frame shows SLIDE alone; none leaves only the background.
  void ShowSlide(TRef<TZolSlide> slide);
  // The frame shows TRANSITION running from OUTGOING to INCOMING (either may
  // be none: a slide that failed to load).
  void ShowTransition(TRef<TZolSlide> outgoing, TRef<TZolSlide> incoming, TRef<TZolFilter> transition);
  // Forgets the slides (so they can go when the cache drops them).
  void Clear();

  // The colour (0xRRGGBB) behind and around the slides.
  void SetBackgroundColor(uint32_t rgb) { background_ = rgb & 0xFFFFFFu; }
  // Sharpening of the whole frame; 0 for none.
  void SetSharpenAmount(float amount) { sharpen_ = amount; }

  bool InTransition() const { return bool(transition_); }
  TZolSlide* Outgoing() const { return outgoing_.get(); }
  TZolSlide* Incoming() const { return incoming_.get(); }

  void Draw(TDeviceDrawer& drawer) override;
  void AfterDraw(TDeviceDrawer& drawer) override;

 protected:
  void Dispose() override;

 private:
  // The two slides of a running transition, composed through the
  // transition's filter by the drawer.
  void DrawTransition(TDeviceDrawer& drawer);

  TRef<TZolSlide> outgoing_;  // the slide alone when no transition runs
  TRef<TZolSlide> incoming_;
  TRef<TZolFilter> transition_;
  uint32_t background_ = 0;
  float sharpen_ = 0;
};

}  // namespace zol
