// TInputMappingClass: the key and mouse bindings of one show: which action a
// key (by virtual-key code and modifiers) or a click runs. The navigation
// keys follow the show's "may the viewer navigate" setting, F1 its lock,
// the mouse buttons its named actions; in screen-saver mode every key and
// click leaves, as does the first real mouse movement. Built for every
// opened show; main thread.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/ref.h"
#include "model/objects/slide_mouse_event.h"
#include "model/objects/zol_action_info.h"
#include "shell/mouse_move_detector.h"

namespace zol {

class TZolSource;

// The event kind of a key binding.
enum class TKeyEventKind : uint8_t { Up = 0, Down = 1 };

// One binding of a key: it applies when (modifiers AND mask) == value and
// the event kind matches; NEXT is the key's following binding.
class TKeyMap : public TRefObject {
 public:
  TKeyMap(uint8_t mask, uint8_t value, TKeyEventKind kind, TZolActionInfo action, TRef<TKeyMap> next)
      : next_(std::move(next)), mask_(mask), value_(value), kind_(kind), action_(std::move(action)) {}

  bool Matches(uint8_t modifiers, TKeyEventKind kind) const {
    return kind == kind_ && (modifiers & mask_) == value_;
  }
  const TZolActionInfo& Action() const { return action_; }
  TKeyMap* Next() const { return next_.get(); }

 protected:
  void Dispose() override;

 private:
  TRef<TKeyMap> next_;
  uint8_t mask_;
  uint8_t value_;
  TKeyEventKind kind_;
  TZolActionInfo action_;
};

// The action a mouse-button setting names ("Exit", "Next slide", ...,
// written exactly so); none for any other text.
TZolActionInfo MouseActionFromName(std::string_view name);

class TInputMappingClass : public TRefObject {
 public:
  static constexpr int kKeyCount = 256;

  explicit TInputMappingClass(const TZolSource& show);

  // The binding of KEY for the event; none when the key has none that applies.
  const TKeyMap* LookupKey(uint8_t modifiers, uint16_t key, TKeyEventKind kind) const;
  // The action a mouse event runs (none for most events).
  TZolActionInfo LookupMouse(uint8_t modifiers, int x, int y, TMouseEventKind kind, TMouseButton button);

  bool ScreenSaver() const { return screenSaver_; }
  bool NavigationKeys() const { return navigationKeys_; }
  TMouseMoveDetector* MoveDetector() const { return moveDetector_.get(); }

 protected:
  void Dispose() override;

 private:
  void Bind(uint16_t key, uint8_t modifiers, TZolActionInfo action);

  std::array<TRef<TKeyMap>, kKeyCount> keys_;
  TZolActionInfo leftClick_, rightClick_, doubleClick_;
  TRef<TMouseMoveDetector> moveDetector_;
  bool screenSaver_ = false;
  bool navigationKeys_ = true;
  TRef<TKeyMap> exitBinding_;
};

}  // namespace zol
