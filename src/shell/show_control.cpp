/*
 * Turns keys, mouse events, wheel steps and engine requests into playback changes on the viewer
 * and into requests to the host and the command runner. SetShow builds the bindings for a show.
 * Until then, keys other than Enter in startup mode and all mouse events do nothing, and the wheel
 * and the slide actions need a show as well. Bindings resolve to actions that ExecuteAction
 * carries out. ActionFromEngine wraps it in a busy flag, so an engine action that arrives while
 * another is running is dropped. Seeks keep the viewer's pause state unless the action changes it.
 */
#include "shell/show_control.h"

#include <algorithm>
#include <cctype>

#include "foundation/log.h"
#include "overlay/third_slide.h"
#include "platform/virtual_key.h"
#include "shell/navigation_times.h"
#include "shell/viewer_process.h"

namespace zol {
namespace {

namespace vk = platform::vk;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The keys that let a show standing at a slide's end go on when the show
// keeps its navigation keys for itself.
constexpr uint16_t kReleaseKeys[] = {vk::kPause,          vk::kSpace,     vk::kNext,          vk::kRight,
                                     vk::kBrowserForward, vk::kMediaNext, vk::kMediaPlayPause};

}  // namespace

void TShowControl::SetShow(TRef<TZolSource> show, std::string folder) {
  show_ = std::move(show);
  folder_ = std::move(folder);
  // No show means no bindings, and the input handlers then ignore keys and clicks.
  mapping_ = show_ ? MakeRef<TInputMappingClass>(*show_) : nullptr;
  // The wheel moves the show only when the show's main settings do not lock it.
  wheelEnabled_ = show_ && !show_->Main().LockWheel();
}

int TShowControl::CurrentSlide() const {
  // Slide 0 when no show is set.
  return show_ ? show_->SlideAtTime(Now()) : 0;
}

void TShowControl::KeyDown(uint8_t modifiers, uint16_t key) {
  // Enter is checked before any binding, so it cannot be remapped in startup mode; it leaves with
  // exit code 1 through the CloseDialog action.
  if (startupMode_ && key == vk::kReturn) {
    ExecuteAction({TActionCode::CloseDialog, 0, {}});
    return;
  }
  if (!mapping_) return;
  // While a dialog of the overlay is up, Esc closes it and only F1 goes on.
  if (TZolEngine* engine = viewer_.Engine()) {
    // Only a TThirdSlide overlay is checked for dialogs; any other overlay lets every key through.
    const auto* overlay = dynamic_cast<const TThirdSlide*>(engine->Overlay());
    if (overlay && overlay->AnyDialogOpen()) {
      if (key == vk::kEscape) viewer_.CloseDialog();
      // Esc closes the dialog and is then dropped; F1 falls through to the bindings, so help still
      // opens over a dialog.
      if (key != vk::kF1) return;
    }
  }
  // Only a binding that has an action takes the key; Help goes to the viewer, because
  // ExecuteAction has no case for it.
  if (const TKeyMap* binding = mapping_->LookupKey(modifiers, key, TKeyEventKind::Down);
      binding && binding->Action()) {
    if (binding->Action().code == TActionCode::Help)
      viewer_.ShowHelp();
    else
      ExecuteAction(binding->Action());
    return;
  }
  // A key with no binding still frees a show stopped at a slide's end barrier, when it is a
  // release key and the bindings leave out the navigation keys.
  TZolEngine* engine = viewer_.Engine();
  if (!mapping_->NavigationKeys() && engine && engine->AtBarrier() &&
      std::find(std::begin(kReleaseKeys), std::end(kReleaseKeys), key) != std::end(kReleaseKeys))
    engine->ClearAtBarrier();
}

void TShowControl::Mouse(uint8_t modifiers, int x, int y, TMouseEventKind kind, TMouseButton button) {
  if (!mapping_) return;
  // The action is looked up first; with a hidden cursor, an event without an action does nothing,
  // and Help always goes through the viewer.
  const TZolActionInfo action = mapping_->LookupMouse(modifiers, x, y, kind, button);
  // Objects under a visible cursor take the event first; a hidden cursor
  // points at nothing the user can see, so its click runs its action.
  if (host_.CursorShown() || action.code == TActionCode::Help)
    viewer_.Mouse({modifiers, x, y, kind, button}, action);
  else if (action)
    ExecuteAction(action);
}

void TShowControl::Wheel(uint8_t modifiers, int steps) {
  if (!wheelEnabled_ || !show_ || steps == 0) return;
  const bool paused = viewer_.Paused();
  namespace mod = platform::modifier;
  // Ctrl alone, without Shift or Alt, turns the wheel into slide steps: negative steps go to the
  // next slide, positive steps to the previous one.
  if ((modifiers & (mod::kShift | mod::kAlt | mod::kCtrl)) == mod::kCtrl) {
    viewer_.SeekAndSetPaused(
        steps < 0 ? NextSlideTarget(*show_, Now(), paused) : PreviousSlideTarget(*show_, Now()), paused);
    return;
  }
  // Otherwise each step moves the show back 700 ms, so 3 steps at 5000 ms seek to 2900 ms;
  // negative steps move forward, and the time never goes below 0.
  viewer_.SeekAndSetPaused(std::max(0.0, Now() - double(steps) * kWheelStepMs), paused);
}

void TShowControl::ActionFromEngine(const TZolActionInfo& action) {
  // The flag is cleared on both the normal path and the exception path, so a throwing action does
  // not block later ones.
  if (actionBusy_) return;
  actionBusy_ = true;
  try {
    ExecuteAction(action);
  } catch (...) {
    actionBusy_ = false;
    throw;
  }
  actionBusy_ = false;
}

bool TShowControl::ExecuteAction(const TZolActionInfo& action) {
  TZolEngine* engine = viewer_.Engine();
  // The pause state is read once, before the action runs, so that seeks keep it.
  const bool paused = viewer_.Paused();
  switch (action.code) {
    case TActionCode::Exit:
      host_.RequestExit();
      return true;
    case TActionCode::PrevSlide:
      if (show_) viewer_.SeekAndSetPaused(PreviousSlideTarget(*show_, Now()), paused);
      return true;
    case TActionCode::NextSlide:
      // At a barrier, NextSlide and Pause only release the show; they neither seek nor toggle
      // pause.
      if (engine && engine->AtBarrier())
        engine->ClearAtBarrier();
      else if (show_)
        viewer_.SeekAndSetPaused(NextSlideTarget(*show_, Now(), paused), paused);
      return true;
    case TActionCode::Pause:
      if (engine && engine->AtBarrier())
        engine->ClearAtBarrier();
      else
        viewer_.SetPaused(!paused);
      return true;
    case TActionCode::Print:
      host_.Print();
      return true;
    case TActionCode::GotoSlide: {
      if (!show_) return true;
      // A number of -1 means TEXT names the slide by id; any other number is 1-based, so 3 selects
      // slide index 2.
      const int slide = action.number == -1 ? SlideById(*show_, action.text) : action.number - 1;
      viewer_.SeekAndSetPaused(SlideStartTime(*show_, slide), paused);
      return true;
    }
    case TActionCode::OpenWebsite: {
      std::string address = action.text;
      if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://"))
        address = "http://" + address;
      runner_.OpenAddress(address);
      return true;
    }
    case TActionCode::WriteEmail: {
      std::string address = action.text;
      // Unlike the web prefix check, this check is case-sensitive.
      if (address.rfind("mailto:", 0) != 0) address = "mailto:" + address;
      runner_.OpenAddress(address);
      return true;
    }
    case TActionCode::RunApp:
      runner_.Run(action.text, folder_);
      return true;
    case TActionCode::RunAppAndExit:
      // Exit is requested before the program runs; the host's close decision settles whether the
      // window goes.
      host_.RequestExit();
      runner_.Run(action.text, folder_);
      return true;
    case TActionCode::RunPresentation:
    case TActionCode::RunPresentationAndReturn:
      // Besides unknown codes, this is the only case that can return false: the host's result is
      // passed on.
      return host_.OpenPresentation(action.text, action.code == TActionCode::RunPresentationAndReturn);
    case TActionCode::Stop:
      // Goes back to the start and pauses.
      viewer_.SeekAndSetPaused(0, true);
      return true;
    case TActionCode::CloseDialog:
      SetProcessExitCode(1);
      host_.RequestExit();
      return true;
    case TActionCode::GotoTime:
      // NUMBER is taken as a show time in ms.
      viewer_.SeekAndSetPaused(action.number, paused);
      return true;
    default:
      return false;
  }
}

}  // namespace zol
