#include "shell/render_frame_root.h"

#include <exception>
#include <string>

#include "foundation/log.h"
#include "render/device_drawer.h"

namespace zol {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

}  // namespace

void TRenderFrameRoot::ShowSlide(TRef<TZolSlide> slide) {
  outgoing_ = std::move(slide);
  incoming_ = nullptr;
  transition_ = nullptr;
}

void TRenderFrameRoot::ShowTransition(TRef<TZolSlide> outgoing, TRef<TZolSlide> incoming,
                                      TRef<TZolFilter> transition) {
  outgoing_ = std::move(outgoing);
  incoming_ = std::move(incoming);
  transition_ = std::move(transition);
}

void TRenderFrameRoot::Clear() {
  outgoing_ = nullptr;
  incoming_ = nullptr;
  transition_ = nullptr;
}

void TRenderFrameRoot::Draw(TDeviceDrawer& drawer) {
  // Every frame starts from the background: a slide that failed to load
  // shows it, and no frame shows what the one before left behind.
  drawer.ClearAll(kOpaque | background_, true);
  try {
    const bool sharpen = sharpen_ > 0;
    if (sharpen) drawer.BeginSharpen();
    if (transition_)
      DrawTransition(drawer);
    else if (outgoing_)
      drawer.DrawItem(*outgoing_);
    if (sharpen) drawer.EndSharpen(sharpen_);
  } catch (const std::exception& e) {
    LogText(std::string("Frame not drawn: ") + e.what());
  }
  // Bars over whatever the slides drew outside their rectangle.
  drawer.FillFrame(background_);
}

void TRenderFrameRoot::DrawTransition(TDeviceDrawer& drawer) {
  // The drawer composes the two slides through the transition's filter (the
  // incoming slide alone outside the transition or without a driver).
  drawer.DrawTransition(outgoing_.get(), incoming_.get(), transition_.get());
}

void TRenderFrameRoot::AfterDraw(TDeviceDrawer& drawer) {
  if (outgoing_) outgoing_->AfterDraw(drawer);
  if (incoming_) incoming_->AfterDraw(drawer);
}

void TRenderFrameRoot::Dispose() {
  Clear();
  TDrawItem::Dispose();
}

}  // namespace zol
