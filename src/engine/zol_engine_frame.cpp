// TZolEngine: frames: the frame root filled from the current slides, drawn
// when it changed, empty frames and captures.
#include <algorithm>
#include <limits>
#include <string>

#include "engine/zol_engine.h"
#include "foundation/log.h"

namespace zol {
namespace {

uint32_t Rgb(TRgbColor colour) {
  return uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | uint32_t(colour.blue);
}

}  // namespace

void TZolEngine::ComposeFrame(double t) {
  // The latest slide that has begun plays; while the one before it has not
  // ended and the latest one has a transition, the transition runs. A show
  // that does not repeat ends on its last slide: the loader's look-ahead
  // past it (the next pass, which begins exactly at the end) is not shown.
  const int last =
      source_ && !source_->Repeats() ? source_->SlideCount() - 1 : std::numeric_limits<int>::max();
  auto current = std::find_if(
      containers_.rbegin(), containers_.rend(),
      [t, last](const TRef<TDrawContainer>& c) { return c->Timing().begin <= t && c->Index() <= last; });
  if (current == containers_.rend()) {
    root_->ShowSlide(nullptr);
    return;
  }
  TDrawContainer& incoming = **current;
  TDrawContainer* outgoing = std::next(current) != containers_.rend() ? std::next(current)->get() : nullptr;
  if (outgoing && t < outgoing->Timing().end && incoming.Transition()) {
    outgoing->Update(std::min(t, outgoing->Timing().end));
    incoming.Update(t);
    root_->ShowTransition(TRef<TZolSlide>(outgoing->Slide()), TRef<TZolSlide>(incoming.Slide()),
                          TRef<TZolFilter>(incoming.Transition()));
    return;
  }
  incoming.Update(t);
  root_->ShowSlide(TRef<TZolSlide>(incoming.Slide()));
}

bool TZolEngine::DrawFrame(double t, bool force) {
  try {
    ComposeFrame(t);
  } catch (const std::exception& e) {
    LogText(std::string("Frame not composed: ") + e.what());
  }
  if (!force && !root_->IsChanged()) return false;
  // What lies under a pointer that rests changes as the slides move.
  if (lastMouse_) {
    TMouseEvent hover = *lastMouse_;
    hover.kind = TMouseEventKind::Move;
    HandleMouse(hover, false);
  }
  return DrawRoot();
}

bool TZolEngine::DrawEmptyFrame() {
  root_->Clear();
  return DrawRoot();
}

bool TZolEngine::DrawRoot() {
  T3DDrawer& drawer = controller_->Drawer();
  if (!controller_->DrawerOpen()) return false;
  drawer.SetClipRect(slideRect_);
  const int64_t background = backgroundOverride_;
  root_->SetBackgroundColor(background >= 0 ? uint32_t(background)
                            : source_       ? Rgb(source_->BackgroundColor())
                                            : 0u);
  const float sharpen = sharpenOverride_;
  root_->SetSharpenAmount(sharpen >= 0 ? sharpen : source_ ? float(source_->UnsharpAmount()) : 0.0f);
  bool drawn = false;
  try {
    drawn = drawer.DrawItem(*root_);
  } catch (const std::exception& e) {
    LogText(std::string("Frame not drawn: ") + e.what());
  }
  if (!drawn) return false;
  frameDrawn_ = true;
  ++framesDrawn_;
  lastFrameTick_ = Now();
  forceRedraw_ = false;
  if (!firstFrameReported_) {
    firstFrameReported_ = true;
    PostToMain({TEngineEventType::FirstFrame, {}});
  }
  return true;
}

TRef<TPixelImage> TZolEngine::Capture() {
  try {
    return controller_->Drawer().Capture();
  } catch (const std::exception& e) {
    LogText(std::string("Frame not captured: ") + e.what());
    return nullptr;
  }
}

void TZolEngine::CaptureFrame() {
  // A captured frame is for printing or saving: no panel on it.
  if (overlay_) overlay_->SetSkipPanelImages(true);
  TRef<TPixelImage> picture = DrawRoot() ? Capture() : nullptr;
  if (overlay_) overlay_->SetSkipPanelImages(false);
  if (!picture) {
    LogText("********************* Image not Assigned");
    return;
  }
  PostToMain({TEngineEventType::CapturedFrame, std::move(picture)});
}

}  // namespace zol
