/*
 * Holds and draws what one frame shows, and tracks whether a redraw is due. The Show and Set
 * methods mark a change only when the content really differs. IsChanged also asks the transition's
 * elapsed time, the slides and the overlay. Draw clears to the background, then draws the slide or
 * the transition, sharpened if asked, and then the overlay or the bars. A failure while drawing is
 * logged and the frame goes on.
 */
#include "engine/root_item.h"

#include <exception>
#include <string>

#include "foundation/log.h"
#include "render/device_drawer.h"

namespace zol {
namespace {

// Full alpha, combined with the 0xRRGGBB background for the clear.
constexpr uint32_t kOpaque = 0xFF000000u;

}  // namespace

void TRootItem::ShowSlide(TRef<TZolSlide> slide) {
  // Showing the slide already shown alone is no change. Any other call drops a running transition,
  // even when the slide is the same.
  if (slide == outgoing_ && !incoming_ && !transition_) return;
  outgoing_ = std::move(slide);
  incoming_ = nullptr;
  transition_ = nullptr;
  contentChanged_ = true;
}

void TRootItem::ShowTransition(TRef<TZolSlide> outgoing, TRef<TZolSlide> incoming,
                               TRef<TZolFilter> transition) {
  if (outgoing == outgoing_ && incoming == incoming_ && transition == transition_) return;
  outgoing_ = std::move(outgoing);
  incoming_ = std::move(incoming);
  transition_ = std::move(transition);
  contentChanged_ = true;
}

void TRootItem::Clear() {
  outgoing_ = nullptr;
  incoming_ = nullptr;
  transition_ = nullptr;
  contentChanged_ = true;
}

void TRootItem::SetOverlay(TRef<TEngineOverlay> overlay) {
  overlay_ = std::move(overlay);
  contentChanged_ = true;
}

void TRootItem::SetBackgroundColor(uint32_t rgb) {
  // The alpha byte is dropped, so two colours that differ only in it count as the same.
  rgb &= 0xFFFFFFu;
  if (rgb == background_) return;
  background_ = rgb;
  contentChanged_ = true;
}

void TRootItem::SetSharpenAmount(float amount) {
  if (amount == sharpen_) return;
  sharpen_ = amount;
  contentChanged_ = true;
}

bool TRootItem::IsChanged() {
  if (contentChanged_ || TDrawItem::IsChanged()) return true;
  // A transition moves on with nothing else changed. Comparing its elapsed time with the one last
  // drawn tells whether the frame is out of date.
  if (transition_ && transition_->Elapsed() != drawnElapsed_) return true;
  if (outgoing_ && outgoing_->IsChanged()) return true;
  if (incoming_ && incoming_->IsChanged()) return true;
  return overlay_ && overlay_->IsChanged();
}

void TRootItem::DrawBars(TDeviceDrawer& drawer) {
  drawer.FillFrame(background_);
}

void TRootItem::Draw(TDeviceDrawer& drawer) {
  contentChanged_ = false;
  // Kept for IsChanged; 0 when no transition runs.
  drawnElapsed_ = transition_ ? transition_->Elapsed() : 0;
  // Every frame starts from the background: a slide that failed to load
  // shows it, and no frame shows what the one before left behind.
  drawer.ClearAll(kOpaque | background_, true);
  try {
    const bool sharpen = sharpen_ > 0;
    if (sharpen) drawer.BeginSharpen();
    if (transition_)
      drawer.DrawTransition(outgoing_.get(), incoming_.get(), transition_.get());
    else if (outgoing_)
      drawer.DrawItem(*outgoing_);
    if (sharpen) drawer.EndSharpen(sharpen_);
  } catch (const std::exception& e) {
    LogText(std::string("Frame not drawn: ") + e.what());
  }
  // Without an overlay the bars are drawn here. With one, the overlay draws them itself through
  // DrawBars.
  if (!overlay_) {
    DrawBars(drawer);
    return;
  }
  try {
    drawer.DrawItem(*overlay_);
  } catch (const std::exception& e) {
    LogText(std::string("Overlay not drawn: ") + e.what());
  }
}

void TRootItem::AfterDraw(TDeviceDrawer& drawer) {
  if (outgoing_) outgoing_->AfterDraw(drawer);
  if (incoming_) incoming_->AfterDraw(drawer);
  if (overlay_) overlay_->AfterDraw(drawer);
}

void TRootItem::Dispose() {
  outgoing_ = nullptr;
  incoming_ = nullptr;
  transition_ = nullptr;
  overlay_ = nullptr;
  TDrawItem::Dispose();
}

}  // namespace zol
