// TRootItem: everything one frame shows: the slide playing now, or the two
// slides of a running transition with the incoming slide's transition; the
// sharpening of the whole frame; and above them the overlay, or without one
// the letterbox bars around the slide in the background colour. The engine
// fills it every step and draws it when it reports a change. Owned by the
// engine; engine (drawing) thread.
#pragma once

#include <cstdint>

#include "engine/engine_overlay.h"
#include "foundation/ref.h"
#include "model/catalog/zol_filter.h"
#include "model/objects/zol_slide.h"
#include "render/draw_item.h"

namespace zol {

class TRootItem : public TDrawItem {
 public:
  // The frame shows SLIDE alone; none leaves only the background.
  void ShowSlide(TRef<TZolSlide> slide);
  // The frame shows TRANSITION running from OUTGOING to INCOMING (either may
  // be none: a slide that failed to load).
  void ShowTransition(TRef<TZolSlide> outgoing, TRef<TZolSlide> incoming, TRef<TZolFilter> transition);
  // Forgets the slides (so they can go when the loader drops them).
  void Clear();
  void SetOverlay(TRef<TEngineOverlay> overlay);

  // The colour (0xRRGGBB) behind and around the slides.
  void SetBackgroundColor(uint32_t rgb);
  // Sharpening of the whole frame; 0 for none.
  void SetSharpenAmount(float amount);
  uint32_t BackgroundColor() const { return background_; }
  float SharpenAmount() const { return sharpen_; }

  bool InTransition() const { return bool(transition_); }
  TZolSlide* Outgoing() const { return outgoing_.get(); }
  TZolSlide* Incoming() const { return incoming_.get(); }
  TZolFilter* Transition() const { return transition_.get(); }
  TEngineOverlay* Overlay() const { return overlay_.get(); }

  // The bars between the slide rectangle (the drawer's clip) and the edges
  // of the output, in the background colour. The overlay calls it below its panel.
  void DrawBars(TDeviceDrawer& drawer);

  // What it shows changed since it was last drawn: other slides, a
  // transition that moved on, a slide or the overlay that changed.
  bool IsChanged() override;
  void Draw(TDeviceDrawer& drawer) override;
  void AfterDraw(TDeviceDrawer& drawer) override;

 protected:
  void Dispose() override;

 private:
  TRef<TZolSlide> outgoing_;  // the slide alone when no transition runs
  TRef<TZolSlide> incoming_;
  TRef<TZolFilter> transition_;
  TRef<TEngineOverlay> overlay_;
  uint32_t background_ = 0;
  float sharpen_ = 0;
  bool contentChanged_ = true;
  float drawnElapsed_ = 0;
};

}  // namespace zol
