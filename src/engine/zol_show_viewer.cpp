/*
 * Connects a viewer window to a TZolEngine. Settings given before any engine exists are stored,
 * and MakeEngine applies them when the first Open builds one. After that, calls are forwarded as
 * engine requests. WireEngine installs engine callbacks that capture this, so first-frame,
 * position and event reports land back in the viewer. Mouse, capture and repeated opens need an
 * engine that already runs; until then Open works on the engine directly, and mouse events and
 * captures are dropped.
 */
#include "engine/zol_show_viewer.h"

#include "foundation/log.h"
#include "model/show/main_settings.h"

namespace zol {

TZolShowViewer::TZolShowViewer(TViewerWindow& window, TPlacementOptions placement,
                               TEngineOptions engineOptions)
    : window_(window), placement_(std::move(placement)), engineOptions_(std::move(engineOptions)) {}

// The flag is stored so that an engine made later by MakeEngine receives it too.
void TZolShowViewer::EnableSlideEndActions(bool enabled) {
  endActions_ = enabled;
  if (engine_) engine_->EnableSlideEndActions(enabled);
}

void TZolShowViewer::SetBackgroundColor(std::optional<uint32_t> rgb) {
  background_ = rgb;
  if (engine_) engine_->SetBackgroundColor(rgb);
}

// Only paused_ is recorded here; no pause request is posted, so a later SetPaused with the same
// value does nothing.
TZolShowViewer::TZolShowViewer(TViewerWindow& window, TRef<TZolEngine> engine, bool paused)
    : window_(window), engineOptions_(engine->Options()), paused_(paused) {
  WireEngine(std::move(engine));
}

bool TZolShowViewer::EngineRuns() const {
  // An engine on a virtual clock has no thread: its owner steps it.
  return engine_ && (engine_->Started() || engine_->Options().virtualClock);
}

// Background colour and end actions set before the engine existed are replayed here. Without a
// project the window stays unplaced until the engine reports a WindowGeometry event.
void TZolShowViewer::MakeEngine(const TIniFile* project) {
  WireEngine(MakeRef<TZolEngine>(window_.MakeOutputDevice(), engineOptions_));
  engine_->SetBackgroundColor(background_);
  engine_->EnableSlideEndActions(endActions_);
  if (!project) return;
  // The window takes its place at once rather than when the engine asks.
  const TMainSettings main(project->Section("Main"));
  TWindowGeometry geometry;
  if (main.FullScreen()) {
    geometry.mode = TDisplayMode::FullScreen;
    const TPlacementScreens screens = window_.Screens();
    // Full screen takes the first listed monitor's size, or the whole desktop when no monitor is
    // listed.
    const platform::ScreenRect primary =
        screens.monitors.empty() ? screens.desktop : screens.monitors.front();
    geometry.width = primary.Width();
    geometry.height = primary.Height();
  } else {
    geometry.mode = main.WithoutBorder() ? TDisplayMode::Borderless : TDisplayMode::Bordered;
    geometry.width = main.WindowWidth();
    geometry.height = main.WindowHeight();
  }
  PlaceWindow(geometry);
}

void TZolShowViewer::WireEngine(TRef<TZolEngine> engine) {
  engine_ = std::move(engine);
  // shown_ is never reset, so the window is shown only on the engine's first frame, not again
  // after a later Open.
  engine_->SetFirstFrameRoutine([this] {
    if (shown_) return;
    shown_ = true;
    window_.ShowWindow();
    // What was drawn before the window was on screen is not on it.
    engine_->RequestRedraw();
  });
  // Each report overwrites position_, so a value written by Seek lasts only until the next report.
  engine_->SetPositionRoutine([this](const TPositionReport& report) {
    position_ = report.position;
    showLength_ = report.showLength;
    if (onPosition_) onPosition_(report.position, report.ended);
  });
  engine_->SetEventRoutine([this](const TZolEventData& event) { HandleEvent(event); });
  // This wake-up is what gets the window's loop to call DispatchEngineEvents, which runs the
  // routines above.
  engine_->Outlet().SetWakeup([this] { window_.WakeUp(); });
}

void TZolShowViewer::Open(TRef<TFileAccessor> accessor, TRef<TIniFile> project, double position) {
  if (!engine_) MakeEngine(project.get());
  // A started engine, or one on a virtual clock, takes the open as a queued request. Otherwise the
  // show is opened directly and then the engine is started.
  if (EngineRuns()) {
    engine_->PostOpen(std::move(accessor), std::move(project), position);
    return;
  }
  engine_->Open(std::move(accessor), std::move(project), position);
  engine_->Start();
}

void TZolShowViewer::SetPaused(bool paused) {
  // Repeated values are ignored. Without an engine only paused_ changes.
  if (paused == paused_) return;
  paused_ = paused;
  if (engine_) engine_->PostPause(paused);
}

void TZolShowViewer::Seek(double position) {
  if (position < 0 || !engine_) return;
  engine_->PostSeek(position);
  // Position() shows the target at once, truncated to whole milliseconds (1500.7 becomes 1500),
  // until the engine reports.
  position_ = int32_t(position);
}

void TZolShowViewer::SeekAndSetPaused(double position, bool paused) {
  Seek(position);
  SetPaused(paused);
}

void TZolShowViewer::Mouse(const TMouseEvent& event, TZolActionInfo action) {
  if (EngineRuns()) engine_->PostMouse(MakeRef<TMouseData>(event, std::move(action)));
}

void TZolShowViewer::ShowHelp() {
  if (engine_) engine_->PostShowHelp();
}

void TZolShowViewer::CloseDialog() {
  if (engine_) engine_->PostCloseDialog();
}

void TZolShowViewer::Redraw() {
  if (engine_) engine_->RequestRedraw();
}

void TZolShowViewer::CaptureFrame() {
  if (EngineRuns()) engine_->PostCapture();
}

void TZolShowViewer::DispatchEngineEvents() {
  if (engine_) engine_->DispatchEvents();
}

void TZolShowViewer::HandleEvent(const TZolEventData& event) {
  switch (event.type) {
    case TEngineEventType::Action:
      // Action events that carry no action, or arrive when no action routine is set, are ignored.
      if (const TZolActionInfo* action = event.Action(); action && onAction_) onAction_(*action);
      break;
    case TEngineEventType::CapturedFrame:
      if (onFrame_) onFrame_(TRef<TPixelImage>(event.Picture()));
      break;
    case TEngineEventType::WindowGeometry:
      // Geometry requested by the engine goes through the same placement as the one MakeEngine
      // computes.
      if (const TWindowGeometry* geometry = event.Geometry()) PlaceWindow(*geometry);
      break;
    default:
      break;
  }
}

void TZolShowViewer::PlaceWindow(const TWindowGeometry& geometry) {
  // The placement is computed from the configured options and the current screens, then logged as
  // width x height at left,top before it is applied.
  const TWindowPlacement placement = PlaceShowWindow(geometry, placement_, window_.Screens());
  LogText("Show window " + std::to_string(placement.window.Width()) + "x" +
          std::to_string(placement.window.Height()) + " at " + std::to_string(placement.window.left) + "," +
          std::to_string(placement.window.top));
  window_.Place(placement);
}

void TZolShowViewer::Dispose() {
  if (engine_) {
    // The outlet is shut down before the engine is stopped and waited for. engine_ is cleared even
    // if no engine existed, and the base Dispose runs last.
    engine_->Outlet().Shutdown();
    engine_->StopAndWait();
  }
  engine_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol
