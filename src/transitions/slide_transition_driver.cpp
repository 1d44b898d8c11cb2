/*
 * Draws one frame of a transition. DrawTransition finds the slide's filter record, makes the
 * drawing filter on the first frame and sets its time. It falls back to the incoming slide
 * whenever the record, filter or effect renderer is missing, or the time lies outside [0,
 * duration). Filters that are TSlideEffFilter go to DrawCustom, which captures both slides into
 * full-size targets and draws the transition slide over them. All other filters go to
 * DrawFiltered, which picks by filter kind which slides are captured and in what order. last_
 * records which path ran.
 */
#include "transitions/slide_transition_driver.h"

#include "model/catalog/zol_filter.h"
#include "model/objects/zol_slide.h"
#include "render/color.h"
#include "render/draw_item.h"
#include "render/drawer/t3d_drawer.h"
#include "render/render_target_lease.h"
#include "transitions/custom_d3d_effecter.h"
#include "transitions/filter_factory.h"
#include "transitions/overturn_effect.h"
#include "transitions/push_filter.h"
#include "transitions/slide_eff_filter.h"
#include "transitions/two_slides_effect.h"

namespace zol {
namespace {

// What a filter capture is cleared to: mid grey, transparent.
constexpr uint32_t kFilterClear = 0x00808080u;

// Sets the drawer's shift for a scope and puts the old one back.
class TShiftScope {
 public:
  // The old shift is put back in the destructor, so it is restored even when drawing throws;
  // copying is deleted so the restore happens only once.
  TShiftScope(T3DDrawer& drawer, TPointF shift) : drawer_(drawer), old_(drawer.Shift()) {
    drawer.SetShift(shift);
  }
  ~TShiftScope() { drawer_.SetShift(old_); }
  TShiftScope(const TShiftScope&) = delete;
  TShiftScope& operator=(const TShiftScope&) = delete;

 private:
  T3DDrawer& drawer_;
  TPointF old_;
};

}  // namespace

void InstallTransitions() {
  RegisterFamilyFilters();
  SetTransitionDriver(MakeRef<TSlideTransitionDriver>());
}

TRef<T3DEffectRenderer> TSlideTransitionDriver::CreateEffectRenderer(T3DDrawer& drawer) {
  return MakeRef<TCustomD3DEffecter>(drawer);
}

void TSlideTransitionDriver::DrawPlain(T3DDrawer& drawer, TDrawItem* item) {
  if (item) drawer.DrawItem(*item);
}

void TSlideTransitionDriver::DrawTransition(T3DDrawer& drawer, TDrawItem* outgoing, TDrawItem* incoming,
                                            TFilterParams& params) {
  // Reset first so that every early return reports IncomingOnly unless a later branch sets another
  // outcome.
  last_ = TOutcome::IncomingOnly;
  auto* record = dynamic_cast<TZolFilter*>(&params);
  if (!record) return DrawPlain(drawer, incoming);
  // 1. The drawing filter, made on the first frame with the drawer's clip.
  const bool fresh = record->DrawFilter() == nullptr;
  const TRect drawRect = drawer.DrawRect();
  // The last argument is true when the draw rectangle is not the whole device.
  TDrawFilter* filter = record->EnsureDrawFilter(drawRect, outgoing, !(drawRect == drawer.DeviceRect()));
  if (filter && fresh) filter->SetClipRect(drawer.EffectiveClipRect());
  // 2, 3. Timing; outside the transition only the incoming slide shows.
  const float elapsed = record->Elapsed();
  if (filter) filter->SetTime(elapsed);
  auto* effecter = dynamic_cast<TCustomD3DEffecter*>(drawer.EffectRenderer());
  // The negated comparison also sends a NaN elapsed time to the plain path; an elapsed time equal
  // to the duration already counts as finished.
  if (!filter || !effecter || !(elapsed >= 0) || !(elapsed < filter->Duration()))
    return DrawPlain(drawer, incoming);
  if (auto* custom = dynamic_cast<TSlideEffFilter*>(filter))
    return DrawCustom(drawer, *effecter, *custom, outgoing, incoming);
  DrawFiltered(drawer, *effecter, *filter, outgoing, incoming);
}

void TSlideTransitionDriver::DrawFiltered(T3DDrawer& drawer, TCustomD3DEffecter& effecter,
                                          TDrawFilter& filter, TDrawItem* outgoing, TDrawItem* incoming) {
  T3DScreen& screen = drawer.Screen();
  TRenderTargetLease target(effecter.OwnPool(), screen);
  // An empty clip rectangle means no clipping, so the whole filter rectangle is used.
  const TRect area = filter.Rect().Intersect(filter.ClipRect().IsEmpty() ? filter.Rect() : filter.ClipRect());
  if (!target || area.IsEmpty()) {
    last_ = TOutcome::NoTarget;
    return DrawPlain(drawer, incoming);
  }
  last_ = TOutcome::Filtered;
  const std::optional<TEdgeExtender::TWidth> extend =
      filter.ExtendEdges() ? std::optional(TEdgeExtender::TWidth::OnePixel) : std::nullopt;
  auto captureAndDraw = [&](TDrawItem* item) {
    if (!item) return;
    // A slide is drawn only when its capture succeeded, so a failed capture leaves that slide out
    // of the frame.
    if (effecter.Capture(*item, *target, area, kFilterClear, extend))
      effecter.DrawCaptured(filter, *target, area);
  };
  const bool reverse = filter.Reverse();
  const bool secondHalf = filter.Progress() >= 0.5;
  if (dynamic_cast<TOverturnEffect*>(&filter)) {
    // An overturn shows one picture at a time. Unreversed, it shows the outgoing slide before the
    // midpoint and the incoming slide from 0.5 on; reversed, the two swap.
    captureAndDraw(secondHalf != reverse ? incoming : outgoing);
    return;
  }
  if (dynamic_cast<TTwoSlidesEffect*>(&filter)) {
    // Of two pictures the second lies on top. The second capture goes to a
    // target of its own when the pool has one, so it need not wait for the
    // first to have been drawn.
    const bool outgoingOnTop = secondHalf == reverse;
    TDrawItem* first = outgoingOnTop ? incoming : outgoing;
    TDrawItem* second = outgoingOnTop ? outgoing : incoming;
    captureAndDraw(first);
    TRenderTargetLease other(effecter.OwnPool(), screen);
    if (other && second && effecter.Capture(*second, *other, area, kFilterClear, extend))
      effecter.DrawCaptured(filter, *other, area);
    else if (!other)
      captureAndDraw(second);
    return;
  }
  // A reversed push is not handled here; it falls through to the wipe path below.
  if (auto* push = dynamic_cast<TPushFilter*>(&filter); push && !reverse) {
    TScreenViewState view;
    screen.SaveView(view);
    const TPointF pixels = push->OutgoingShift(filter.Progress());
    const TPointF scale = TCustomD3DEffecter::CanvasPerPixel(screen, view);
    {
      const TPointF base = drawer.Shift();
      // The push's pixel shift is converted to canvas units. The scope ends before the incoming
      // capture, so the incoming slide is drawn unshifted.
      TShiftScope shift(drawer, {base.x + pixels.x * scale.x, base.y + pixels.y * scale.y});
      DrawPlain(drawer, outgoing);
    }
    captureAndDraw(incoming);
    return;
  }
  // A wipe reveals the incoming slide over the outgoing one; reversed, it
  // takes the outgoing slide away over the incoming one.
  DrawPlain(drawer, reverse ? incoming : outgoing);
  captureAndDraw(reverse ? outgoing : incoming);
}

void TSlideTransitionDriver::DrawCustom(T3DDrawer& drawer, TCustomD3DEffecter& effecter,
                                        TSlideEffFilter& filter, TDrawItem* outgoing, TDrawItem* incoming) {
  T3DScreen& screen = drawer.Screen();
  // These casts are null for items that are not TZolSlide; such items are still captured but skip
  // the background flag.
  auto* from = dynamic_cast<TZolSlide*>(outgoing);
  auto* to = dynamic_cast<TZolSlide*>(incoming);
  // a, b. Both slides into full-size targets, without their backgrounds
  // when the transition asks for it.
  TRenderTargetLease first(drawer.FullPool(), screen);
  TRenderTargetLease second(drawer.FullPool(), screen);
  // Both targets are leased before any slide or drawer state changes, so this fallback has nothing
  // to undo.
  if (!first || !second) {
    last_ = TOutcome::NoTarget;
    return DrawPlain(drawer, incoming);
  }
  const TRect area = filter.Rect().Intersect(filter.ClipRect().IsEmpty() ? filter.Rect() : filter.ClipRect());
  if (area.IsEmpty()) return DrawPlain(drawer, incoming);
  last_ = TOutcome::CustomSlide;
  const bool transparent = filter.TransparentBackground();
  for (TZolSlide* slide : {from, to})
    if (slide) slide->SetCaptureWithoutBackground(transparent);
  drawer.SetInSlideCapture(true);
  // On a throw, the in-capture flag and the background flags are restored before rethrowing, so
  // later drawing is not left without backgrounds.
  try {
    if (outgoing)
      effecter.Capture(*outgoing, *first, area, kTransparentBlack, TEdgeExtender::TWidth::Doubling);
    if (incoming)
      effecter.Capture(*incoming, *second, area, kTransparentBlack, TEdgeExtender::TWidth::Doubling);
  } catch (...) {
    drawer.SetInSlideCapture(false);
    for (TZolSlide* slide : {from, to})
      if (slide) slide->SetCaptureWithoutBackground(false);
    throw;
  }
  drawer.SetInSlideCapture(false);
  for (TZolSlide* slide : {from, to})
    if (slide) slide->SetCaptureWithoutBackground(false);

  // c. The transition slide at the progress, over opaque black, showing
  // the captures.
  filter.PrepareDevice(drawer);
  // The transition slide is moved to the filter's own progress before it takes the slides and the
  // captures.
  filter.SetProgress(filter.Progress());
  filter.SetSlides(outgoing, incoming);
  // The frame is cleared to opaque black, so the transition slide's uncovered parts show black.
  drawer.ClearAll(kOpaqueBlack, true);
  // The captures are handed to the effecter before the filter attaches its buffers, and they are
  // withdrawn in the same order afterwards.
  effecter.SetSlideCaptures(first.get(), second.get());
  filter.AttachBuffers(effecter);
  TScreenViewState view;
  screen.SaveView(view);
  const TPointF scale = TCustomD3DEffecter::CanvasPerPixel(screen, view);
  try {
    // The shift puts the transition slide's origin at the filter rectangle's top-left corner,
    // converted to canvas units.
    TShiftScope shift(drawer, {float(filter.Rect().left) * scale.x, float(filter.Rect().top) * scale.y});
    if (TZolSlide* slide = filter.TransitionSlide()) drawer.DrawItem(*slide);
  } catch (...) {
    filter.DetachBuffers();
    effecter.SetSlideCaptures(nullptr, nullptr);
    throw;
  }
  filter.DetachBuffers();
  effecter.SetSlideCaptures(nullptr, nullptr);
}

}  // namespace zol
