/*
 * Builds one show's key and mouse bindings from its main settings and answers lookups against
 * them. Each key code owns a chain of TKeyMap links. Bind puts a new link in front, so LookupKey
 * tries the newest binding of a key first and returns the first that matches. Clicks map to up to
 * three actions named in the settings, and a move detector, when made, turns mouse movement into
 * Exit. Screen-saver mode turns both lookups into exits, and Dispose drops the chains, the saved
 * exit binding and the detector.
 */
#include "shell/input_mapping.h"

#include "model/show/zol_source.h"
#include "platform/virtual_key.h"

namespace zol {
namespace {

namespace vk = platform::vk;

// Key bindings compare Shift, Alt and Ctrl; the Windows key and the mouse
// buttons do not count.
constexpr uint8_t kKeyMask = modifier::kShift | modifier::kAlt | modifier::kCtrl;

TZolActionInfo Action(TActionCode code, int32_t number = 0) {
  return TZolActionInfo{code, number, {}};
}

}  // namespace

// Taking next_ out first and then stepping while this holder is a link's only owner frees one link
// per step. This keeps a long chain from nesting one destructor inside the next. A link still held
// elsewhere stops the walk and stays with its other owners.
void TKeyMap::Dispose() {
  // A long chain goes link by link rather than by recursion.
  TRef<TKeyMap> next = std::move(next_);
  while (next && next->RefCount() == 1) next = std::move(next->next_);
  TRefObject::Dispose();
}

// Names match case-sensitively and in full; "Go to first" means slide 0, and an unknown or empty
// name gives an empty action.
TZolActionInfo MouseActionFromName(std::string_view name) {
  if (name == "Exit") return Action(TActionCode::Exit);
  if (name == "Next slide") return Action(TActionCode::NextSlide);
  if (name == "Prev. slide") return Action(TActionCode::PrevSlide);
  if (name == "Help") return Action(TActionCode::Help);
  if (name == "Pause") return Action(TActionCode::Pause);
  if (name == "Go to first") return Action(TActionCode::GotoSlide, 0);
  return {};
}

TInputMappingClass::TInputMappingClass(const TZolSource& show) {
  const TMainSettings& main = show.Main();
  screenSaver_ = main.ScreenSaver();
  navigationKeys_ = main.SynchPermitControl();

  Bind(vk::kEscape, 0, Action(TActionCode::Exit));
  // Escape is bound first and its chain saved here, so screen-saver lookups hand out this Exit
  // binding for every key.
  exitBinding_ = keys_[vk::kEscape];
  if (navigationKeys_) {
    for (uint16_t key : {vk::kSpace, vk::kPause, vk::kMediaPlayPause})
      Bind(key, 0, Action(TActionCode::Pause));
    // The mask covers Shift, Alt and Ctrl, so Ctrl+P matches but Ctrl+Shift+P does not (Ctrl|Shift
    // differs from Ctrl). Bindings with no modifiers apply only when none of the three is held.
    Bind('P', modifier::kCtrl, Action(TActionCode::Pause));
    Bind(vk::kMediaStop, 0, Action(TActionCode::Stop));
    for (uint16_t key : {vk::kLeft, vk::kPrior, vk::kBrowserBack, vk::kMediaPrevious, vk::kUp})
      Bind(key, 0, Action(TActionCode::PrevSlide));
    for (uint16_t key : {vk::kRight, vk::kNext, vk::kBrowserForward, vk::kMediaNext, vk::kDown})
      Bind(key, 0, Action(TActionCode::NextSlide));
    Bind(vk::kHome, 0, Action(TActionCode::GotoSlide, 0));
    Bind(vk::kEnd, 0, Action(TActionCode::GotoSlide, show.SlideCount()));
  }
  // Help on F1 does not depend on the navigation setting, only on the lock.
  if (!main.LockF1()) Bind(vk::kF1, 0, Action(TActionCode::Help));

  leftClick_ = MouseActionFromName(main.LeftMouse());
  rightClick_ = MouseActionFromName(main.RightMouse());
  doubleClick_ = MouseActionFromName(main.DoubleClick());
  if (screenSaver_ || main.ExitOnMove()) moveDetector_ = MakeRef<TMouseMoveDetector>();
}

void TInputMappingClass::Bind(uint16_t key, uint8_t modifiers, TZolActionInfo action) {
  // The key's current chain becomes the new link's next. key must be below kKeyCount to index
  // keys_.
  keys_[key] = MakeRef<TKeyMap>(kKeyMask, modifiers, TKeyEventKind::Down, std::move(action), keys_[key]);
}

const TKeyMap* TInputMappingClass::LookupKey(uint8_t modifiers, uint16_t key, TKeyEventKind kind) const {
  // This test comes before the range check, so in screen-saver mode even an out-of-range key or a
  // key-up gets the Exit binding.
  if (screenSaver_) return exitBinding_.get();
  if (key >= kKeyCount) return nullptr;
  for (const TKeyMap* map = keys_[key].get(); map; map = map->Next())
    if (map->Matches(modifiers, kind)) return map;
  return nullptr;
}

TZolActionInfo TInputMappingClass::LookupMouse(uint8_t modifiers, int x, int y, TMouseEventKind kind,
                                               TMouseButton button) {
  // In screen-saver mode any modifier bit, including a held mouse button, exits. A plain move is
  // left for the detector.
  if (screenSaver_ && modifiers != 0) return Action(TActionCode::Exit);
  if (moveDetector_ && moveDetector_->Moved(x, y)) return Action(TActionCode::Exit);
  // Clicks act on button release; a double click counts only with the left button.
  if (kind == TMouseEventKind::ButtonUp && button == TMouseButton::Left) return leftClick_;
  if (kind == TMouseEventKind::ButtonUp && button == TMouseButton::Right) return rightClick_;
  if (kind == TMouseEventKind::DoubleClick && button == TMouseButton::Left) return doubleClick_;
  return {};
}

void TInputMappingClass::Dispose() {
  for (auto& chain : keys_) chain = nullptr;
  exitBinding_ = nullptr;
  moveDetector_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol
