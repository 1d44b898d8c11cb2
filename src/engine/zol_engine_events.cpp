// TZolEngine: the events of its queue (requests of the main thread, slide
// lists of the loader), mouse handling and actions, and the requests the
// main thread posts.
#include <string>

#include "engine/slide_data.h"
#include "engine/zol_engine.h"
#include "foundation/assertion.h"
#include "foundation/log.h"
#include "model/objects/zol_object.h"

namespace zol {
namespace {

std::string SlideListText(const std::vector<TRef<TDrawContainer>>& containers) {
  std::string text;
  for (const TRef<TDrawContainer>& container : containers) {
    if (!text.empty()) text += "  ";
    text += std::to_string(int64_t(container->Timing().begin)) + "-" +
            std::to_string(int64_t(container->Timing().end));
  }
  return text;
}

// Identity test by pointer: a container counts as held only if that very object is in the list,
// not merely an equal one.
bool Holds(const std::vector<TRef<TDrawContainer>>& list, const TDrawContainer* container) {
  for (const TRef<TDrawContainer>& held : list)
    if (held.get() == container) return true;
  return false;
}

// An object under the pointer whose click does something.
bool HasAction(const TZolObject* object) {
  // A null object yields false without its action being read; otherwise the truth of the parsed
  // action decides.
  return object && bool(ParseAction(object->Action()));
}

}  // namespace

// --- requests (any thread)

int32_t TZolEngine::PostOpen(TRef<TFileAccessor> accessor, TRef<TIniFile> project, double position) {
  // The returned sequence lets the caller match later position reports, which carry the sequence
  // of the request last processed.
  const int32_t sequence = NextSequence();
  Events().Post(int32_t(TEngineRequest::OpenOrSeek),
                MakeRef<TOpenParams>(sequence, position, std::move(accessor), std::move(project)));
  return sequence;
}

int32_t TZolEngine::PostSeek(double position) {
  // The negated comparison rejects NaN as well as negative positions; then 0 is returned and
  // nothing is posted.
  if (!(position >= 0)) return 0;
  const int32_t sequence = NextSequence();
  Events().Post(int32_t(TEngineRequest::OpenOrSeek), MakeRef<TOpenParams>(sequence, position));
  return sequence;
}

void TZolEngine::PostPause(bool paused) {
  Events().Post(int32_t(TEngineRequest::SetPause), MakeRef<TModeData>(paused));
}

void TZolEngine::PostMouse(TRef<TMouseData> mouse) {
  if (mouse) Events().Post(int32_t(TEngineRequest::Mouse), std::move(mouse));
}

void TZolEngine::PostCapture() {
  Events().Post(int32_t(TEngineRequest::Capture));
}

void TZolEngine::PostCloseDialog() {
  Events().Post(int32_t(TEngineRequest::CloseDialog));
}

void TZolEngine::PostShowHelp() {
  Events().Post(int32_t(TEngineRequest::ShowHelp));
}

void TZolEngine::SetBackgroundColor(std::optional<uint32_t> rgb) {
  // Only the low 24 bits are kept; -1 marks no override, which DrawRoot reads as using the show's
  // own background colour.
  backgroundOverride_ = rgb ? int64_t(*rgb & 0xFFFFFFu) : -1;
}

void TZolEngine::SetSharpenAmount(std::optional<float> amount) {
  // A negative amount, like an empty optional, stores -1, so DrawRoot falls back to the show's own
  // sharpen amount.
  sharpenOverride_ = amount && *amount >= 0 ? *amount : -1.0f;
}

std::string TZolEngine::HoveredClass() const {
  // The lock lets a caller on another thread read the name while the engine thread sets it in
  // HandleMouse.
  std::lock_guard guard(hoverLock_);
  return hovered_;
}

void TZolEngine::SetHovered(std::string name) {
  std::lock_guard guard(hoverLock_);
  hovered_ = std::move(name);
}

// --- the engine thread

void TZolEngine::HandleEvent(int32_t type, TRefObject* payload) {
  switch (TEngineRequest(type)) {
    case TEngineRequest::Mouse:
      // A payload of the wrong type is dropped silently; every case returns, so only an unknown
      // type reaches the check failure below.
      if (auto* mouse = dynamic_cast<TMouseData*>(payload)) {
        lastMouse_ = mouse->event;
        // The click is first offered to the overlay and the slides; only when none of them takes
        // it does the action the main thread attached run.
        if (!HandleMouse(mouse->event, true) && mouse->action) RunAction(mouse->action);
      }
      return;
    case TEngineRequest::Capture:
      CaptureFrame();
      return;
    case TEngineRequest::CloseDialog:
      if (overlay_) overlay_->CloseDialog(-1);
      return;
    case TEngineRequest::ShowHelp:
      OpenDialog("help");
      return;
    case TEngineRequest::SlideList:
      if (auto* data = dynamic_cast<TSlideData*>(payload)) AdoptSlides(*data);
      return;
    case TEngineRequest::OpenOrSeek:
      if (auto* request = dynamic_cast<TOpenParams*>(payload)) StoreRequest(TRef<TOpenParams>(request));
      return;
    case TEngineRequest::SetPause:
      if (auto* mode = dynamic_cast<TModeData*>(payload)) SetPauseEvent(mode->paused);
      return;
  }
  ZOL_CHECK_FAILED("Unknown EventID " + std::to_string(type));
}

void TZolEngine::StoreRequest(TRef<TOpenParams> request) {
  LogBool("TZolEngine: Current Pause Status: ", paused_);
  // Only one request waits at a time: an open replaces it, and a seek folds its position and
  // sequence into a waiting one, so a seek after an open still opens, at the seek's position.
  if (!request->IsSeek()) {
    LogText("TZolEngine: OpenShow Async");
    // A new show replaces whatever was waiting, keeping its pause state.
    request->paused = pending_ ? pending_->paused : paused_.load();
    pending_ = std::move(request);
  } else if (pending_) {
    LogText("TZolEngine: SetPosition Async");
    pending_->position = request->position;
    pending_->sequence = request->sequence;
  } else {
    LogText("TZolEngine: SetPosition Async");
    request->paused = paused_;
    pending_ = std::move(request);
  }
  LogBool("TZolEngine: Async Pause Status: ", pending_->paused);
}

void TZolEngine::SetPauseEvent(bool paused) {
  // While a request waits or is being processed, the pause goes into it, because
  // ProcessPendingRequest later sets paused_ from the request and would otherwise undo a direct
  // change.
  if (TOpenParams* request = pending_ ? pending_.get() : processing_.get()) {
    request->paused = paused;
    LogBool("TZolEngine: SetPauseEvent Async: ", paused);
    return;
  }
  LogBool("TZolEngine: Before Pause Status: ", paused_);
  paused_ = paused;
  LogBool("TZolEngine: SetPauseEvent Direct: ", paused);
}

void TZolEngine::AdoptSlides(const TSlideData& data) {
  // Lists of a loader replaced since are not this show's.
  if (!loader_ || data.loaderId != loader_->Id()) return;
  T3DDrawer& drawer = controller_->Drawer();
  // Containers leaving the show release their device resources first, then those new to the list
  // are prepared; containers in both lists are left as they are.
  for (const TRef<TDrawContainer>& container : containers_)
    if (!Holds(data.containers, container.get()))
      if (TZolSlide* slide = container->Slide()) slide->ReleaseDevice(drawer);
  for (const TRef<TDrawContainer>& container : data.containers)
    if (!Holds(containers_, container.get()))
      if (TZolSlide* slide = container->Slide()) {
        try {
          slide->PrepareDevice(drawer);
        } catch (const std::exception& e) {
          // A slide that fails to prepare is only logged and is still adopted into the list.
          LogText(std::string("Slide not prepared: ") + e.what());
        }
      }
  containers_ = data.containers;
  LogText(">>>>>>>>>>>>> slide list synched : " + SlideListText(containers_));
}

bool TZolEngine::HandleMouse(const TMouseEvent& mouse, bool runActions) {
  // The name stays empty unless something with an action is under the pointer, so each event
  // clears a stale hover.
  std::string hovered;
  TZolActionInfo action;
  bool taken = false;
  if (overlay_) {
    TOverlayMouseResult result =
        overlay_->MouseEvent(mouse.kind, mouse.x, mouse.y, mouse.button, mouse.modifiers);
    // When the overlay takes the event the slides are not asked at all; the panel name is used
    // only when no object with an action is hit.
    if (result.taken) {
      taken = true;
      action = std::move(result.action);
      if (HasAction(result.hit))
        hovered = result.hit->ClassName();
      else if (overlay_->PanelState() == TPanelState::PointerOver)
        hovered = "NavPanel";
    }
  }
  if (!taken) {
    double t = SharedTime();
    // Time 0 would fail the strict begin check of a first slide beginning at 0, so 0.1 is used:
    // with begin 0 and end 5000, 0.1 lies in (0, 5000].
    if (t == 0) t = 0.1;
    // Walked from last to first so later slides win: the first hit with an action names the hover,
    // and the first action found is kept.
    for (auto it = containers_.rbegin(); it != containers_.rend(); ++it) {
      TDrawContainer& container = **it;
      TZolSlide* slide = container.Slide();
      if (!slide || !(t > container.Timing().begin && t <= container.Timing().end)) continue;
      TSlideMouseResult result;
      try {
        result =
            slide->MouseEvent(mouse.modifiers, {float(mouse.x), float(mouse.y)}, mouse.kind, mouse.button);
      } catch (const std::exception& e) {
        LogText(std::string("Mouse event not handled: ") + e.what());
        continue;
      }
      if (hovered.empty() && HasAction(result.hit)) hovered = result.hit->ClassName();
      if (result.action && !action) action = std::move(result.action);
    }
  }
  SetHovered(std::move(hovered));
  // With runActions false, as in the hover refresh after a frame, nothing runs and the result only
  // says whether anything would react.
  if (!runActions) return taken || bool(action);
  if (action) {
    RunAction(action);
    return true;
  }
  return taken;
}

void TZolEngine::RunAction(const TZolActionInfo& action) {
  // Navigation drops the pausing dialogs and goes on to the main thread; help and dialog opening
  // stay here; closing a dialog reaches the main thread only when no dialog is open.
  switch (action.code) {
    case TActionCode::None:
      return;
    case TActionCode::PrevSlide:
    case TActionCode::NextSlide:
    case TActionCode::GotoSlide:
    case TActionCode::RunPresentation:
      // Moving on closes the dialogs that hold the show.
      if (overlay_) overlay_->DropPausingDialogs();
      break;
    case TActionCode::Help:
      OpenDialog("help");
      return;
    case TActionCode::OpenDialog:
      OpenDialog(action.text);
      return;
    case TActionCode::CloseDialog:
      if (overlay_ && overlay_->TopDialog()) {
        overlay_->CloseDialog(-1);
        return;
      }
      break;
    default:
      break;
  }
  PostToMain({TEngineEventType::Action, action});
}

void TZolEngine::OpenDialog(std::string_view name) {
  // Both are needed: the loader builds the dialog and the overlay shows it.
  if (!overlay_ || !loader_) {
    LogText("Dialog \"" + std::string(name) + "\" not shown: no overlay");
    return;
  }
  TRef<TZolDialog> dialog;
  try {
    dialog = loader_->CreateDialog(name);
    if (dialog) dialog->PrepareDevice(controller_->Drawer());
  } catch (const std::exception& e) {
    LogText("Dialog \"" + std::string(name) + "\" not made: " + e.what());
    // A failed build hands null to the overlay, just as when the loader makes no dialog.
    dialog = nullptr;
  }
  overlay_->OpenDialog(std::move(dialog));
}

}  // namespace zol
