#include "shell/render_player.h"

#include <cmath>

#include "foundation/log.h"
#include "platform/virtual_key.h"
#include "render/headless_draw_device.h"

namespace zol {
namespace {

std::string Describe(const TRenderEvent& event) {
  switch (event.input) {
    case TRenderInput::Key:
      return "key " + std::to_string(event.key) +
             (event.modifiers ? " with modifiers " + std::to_string(event.modifiers) : "");
    case TRenderInput::Click:
      return "click at " + std::to_string(event.x) + "," + std::to_string(event.y);
    case TRenderInput::Wheel:
      return "wheel " + std::to_string(event.steps) +
             (event.modifiers ? " with modifiers " + std::to_string(event.modifiers) : "");
    case TRenderInput::Move:
      return "move to " + std::to_string(event.x) + "," + std::to_string(event.y);
    case TRenderInput::Type:
      return "typed text (only the password prompt reads it)";
  }
  return {};
}

}  // namespace

TRenderPlayer::TRenderPlayer(std::unique_ptr<THeadlessEngine> run, TRef<TZolSource> show, std::string folder)
    : run_(std::move(run)),
      runner_(TProgramStarts::Never, {}),
      viewer_(MakeRef<TZolShowViewer>(*this, TRef<TZolEngine>(&run_->Engine()), false)),
      control_(*viewer_, *this, runner_) {
  // A show that ends with end mode "close" closes the window: here it ends the run.
  viewer_->SetPositionRoutine([this, show](int32_t, bool ended) {
    if (ended && show->EndMode() == TEndMode::Close) RequestExit();
  });
  control_.SetShow(std::move(show), std::move(folder));
  viewer_->EnableSlideEndActions(true);
  viewer_->SetActionRoutine([this](const TZolActionInfo& action) { control_.ActionFromEngine(action); });
}

TRenderPlayer::~TRenderPlayer() {
  // The viewer lets go of the engine before the run ends it.
  viewer_ = nullptr;
  run_.reset();
}

void TRenderPlayer::AdvanceTo(double ms) {
  while (!exitTime_ && run_->Now() < ms) {
    // Steps end on whole multiples of the dispatch step, wherever the
    // inputs fall, so that a script does not change how the engine steps.
    const double before = run_->Now();
    const double next = (std::floor(before / kDispatchStepMs) + 1) * kDispatchStepMs;
    run_->AdvanceTo(std::min(ms, next));
    viewer_->DispatchEngineEvents();
    // An engine that was asked to stop does not move.
    if (!(run_->Now() > before)) break;
  }
}

void TRenderPlayer::Feed(const TRenderEvent& event) {
  AdvanceTo(double(event.time));
  if (exitTime_) return;
  LogText("Input at " + std::to_string(event.time) + " ms (line " + std::to_string(event.line) +
          "): " + Describe(event));
  switch (event.input) {
    case TRenderInput::Key:
      control_.KeyDown(event.modifiers, event.key);
      break;
    case TRenderInput::Click:
      // The button is held while it goes down, as the window reports it.
      control_.Mouse(platform::modifier::kLeftButton, event.x, event.y, TMouseEventKind::ButtonDown,
                     TMouseButton::Left);
      control_.Mouse(0, event.x, event.y, TMouseEventKind::ButtonUp, TMouseButton::Left);
      break;
    case TRenderInput::Wheel:
      control_.Wheel(event.modifiers, event.steps);
      break;
    case TRenderInput::Move:
      control_.Mouse(0, event.x, event.y, TMouseEventKind::Move, TMouseButton::None);
      break;
    case TRenderInput::Type:
      break;
  }
}

TRef<TPixelImage> TRenderPlayer::FrameAt(double ms) {
  AdvanceTo(ms);
  TRef<TPixelImage> frame = run_->RunTo(ms);
  viewer_->DispatchEngineEvents();
  return frame;
}

TRef<TDrawDevice> TRenderPlayer::MakeOutputDevice() {
  const TSize size = run_->Engine().Controller().ClientSize();
  return MakeRef<THeadlessDrawDevice>(size.width, size.height);
}

TPlacementScreens TRenderPlayer::Screens() {
  // One screen the size of the frames, without a frame around the window.
  const TSize size = run_->Engine().Controller().ClientSize();
  TPlacementScreens screens;
  screens.monitors.push_back({0, 0, size.width, size.height});
  screens.desktop = screens.monitors.front();
  return screens;
}

void TRenderPlayer::Place(const TWindowPlacement&) {
  // The frames keep the size asked for; the viewer has logged the placement.
}

void TRenderPlayer::RequestExit() {
  if (exitTime_) return;
  exitTime_ = run_->Now();
  LogText("The show asked to leave at " + std::to_string(std::llround(*exitTime_)) + " ms");
}

bool TRenderPlayer::OpenPresentation(const std::string& command, bool andReturn) {
  LogText(std::string("Headless run: would open the presentation ") + (andReturn ? "(and return) " : "") +
          command);
  return false;
}

void TRenderPlayer::Print() {
  LogText("Headless run: would print the slide on screen");
}

}  // namespace zol
