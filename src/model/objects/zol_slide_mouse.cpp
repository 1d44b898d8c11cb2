// A slide's mouse handling (TZolSlide::MouseEvent): buttons and texts with
// an action light up under the mouse, and a click (down and up on the same
// object) gives the clicked object's action.
#include "model/kinds/zol_button.h"
#include "model/kinds/zol_text.h"
#include "model/objects/zol_slide.h"

namespace zol {
namespace {

constexpr int kStateNormal = 0;
constexpr int kStateHover = 1;
constexpr int kStatePressed = 2;

// Buttons and texts show the mouse state; other objects show nothing.
bool SetMouseState(TZolObject& object, int state) {
  if (auto* button = dynamic_cast<TZolButton*>(&object)) {
    button->SetButtonState(state);
    return true;
  }
  if (auto* text = dynamic_cast<TZolText*>(&object)) {
    text->SetTextState(state);
    return true;
  }
  return false;
}

void ForEachObject(TZolObject& object, void (*visit)(TZolObject&)) {
  visit(object);
  for (const TRef<TZolObject>& child : object.Children()) ForEachObject(*child, visit);
}

}  // namespace

TSlideMouseResult TZolSlide::MouseEvent(uint8_t modifiers, TPointF point, TMouseEventKind kind,
                                        TMouseButton button) {
  ForEachObject(*this, [](TZolObject& object) { SetMouseState(object, kStateNormal); });
  TSlideMouseResult result;
  if (mouseEnabled_ && (modifiers == 0 || modifiers == modifier::kLeftButton)) {
    const THitResult hit = HitTest(point, [](TZolObject& object) { return !object.TranspForClick(); });
    if (hit) {
      TZolObject& object = *hit.object;
      result.hit = &object;
      const TZolActionInfo action = ParseAction(object.Action());
      const bool leftButton = button == TMouseButton::Left;
      const bool lights = action && (dynamic_cast<TZolButton*>(&object) || dynamic_cast<TZolText*>(&object));
      switch (kind) {
        case TMouseEventKind::Move:
          if (lights)
            SetMouseState(object, (modifiers & modifier::kLeftButton) != 0 ? kStatePressed : kStateHover);
          break;
        case TMouseEventKind::ButtonDown:
          if (!lights || leftButton) {
            if (lights) SetMouseState(object, kStatePressed);
            object.SetPressed(true);
          }
          break;
        case TMouseEventKind::ButtonUp:
          if (!lights || leftButton) {
            if (lights) SetMouseState(object, kStateHover);
            if (object.Pressed()) result.action = action;
            object.SetPressed(false);
          }
          break;
        case TMouseEventKind::DoubleClick:
          break;
      }
    }
  }
  // A release anywhere ends every press: pressing one object, moving off it
  // and releasing elsewhere must not leave a click waiting for a later release.
  if (kind == TMouseEventKind::ButtonUp)
    ForEachObject(*this, [](TZolObject& object) {
      if (object.Pressed()) object.SetPressed(false);
    });
  return result;
}

}  // namespace zol
