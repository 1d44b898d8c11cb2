/*
 * Waits for SDL events and translates them into TInputEvent values, dropping the kinds the program
 * does not use. A custom SDL event type, registered once, carries wake-ups: PostWakeUp pushes it
 * and Translate recognises it. Mouse and wheel events take their modifier byte from the keyboard
 * and mouse state read at translation time rather than from the event itself.
 */
#include "platform/window_events.h"

#include <SDL.h>

#include "platform/virtual_key.h"

namespace zol::platform {
namespace {

Uint32 WakeUpType() {
  // Registered on the first call and reused afterwards; static initialisation runs only once even
  // with threads, so PostWakeUp on any thread and the loop agree on the type.
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

// The codes match TInputEvent's button field; other buttons give 0.
uint8_t ButtonCode(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 4;
    case SDL_BUTTON_MIDDLE:
      return 5;
    default:
      return 0;
  }
}

// The modifier byte with the buttons held now.
uint8_t Modifiers() {
  uint8_t m = ModifiersFromSdl(uint16_t(SDL_GetModState()));
  // The buttons held as SDL knows them when this runs, not when the event was made.
  const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  if (buttons & SDL_BUTTON_LMASK) m |= modifier::kLeftButton;
  if (buttons & SDL_BUTTON_RMASK) m |= modifier::kRightButton;
  if (buttons & SDL_BUTTON_MMASK) m |= modifier::kMiddleButton;
  return m;
}

std::optional<TInputEvent> Translate(const SDL_Event& e) {
  TInputEvent event;
  switch (e.type) {
    case SDL_QUIT:
      event.kind = TInputKind::Close;
      return event;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // Closing the window and SDL's quit request both become Close.
        case SDL_WINDOWEVENT_CLOSE:
          event.kind = TInputKind::Close;
          return event;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          event.kind = TInputKind::Exposed;
          return event;
        default:
          return std::nullopt;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      event.kind = e.type == SDL_KEYDOWN ? TInputKind::KeyDown : TInputKind::KeyUp;
      event.key = VirtualKeyFromSdl(e.key.keysym.sym);
      event.modifiers = ModifiersFromSdl(e.key.keysym.mod);
      // Keys without a virtual-key code are dropped rather than reported as 0.
      if (event.key == 0) return std::nullopt;
      return event;
    case SDL_MOUSEMOTION:
      event.kind = TInputKind::MouseMove;
      event.x = e.motion.x, event.y = e.motion.y;
      event.modifiers = Modifiers();
      return event;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL counts clicks, so a second quick press becomes DoubleClick, while a release is always
      // MouseUp.
      event.kind = e.type == SDL_MOUSEBUTTONUP ? TInputKind::MouseUp
                   : e.button.clicks >= 2      ? TInputKind::DoubleClick
                                               : TInputKind::MouseDown;
      event.x = e.button.x, event.y = e.button.y;
      event.button = ButtonCode(e.button.button);
      event.modifiers = Modifiers();
      return event;
    case SDL_MOUSEWHEEL: {
      event.kind = TInputKind::Wheel;
      // Flipped scrolling is negated so that positive steps stay away from the user.
      event.steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      // Wheel events are given the current mouse position.
      SDL_GetMouseState(&event.x, &event.y);
      event.modifiers = Modifiers();
      return event;
    }
    default:
      // The registered type is not a constant, so it cannot be a case label and is checked here.
      if (e.type == WakeUpType()) {
        event.kind = TInputKind::WakeUp;
        return event;
      }
      return std::nullopt;
  }
}

}  // namespace

std::optional<TInputEvent> WaitInputEvent(int timeoutMs) {
  SDL_Event e;
  // A timeout or an error gives none; an event that did arrive can still translate to none.
  if (!SDL_WaitEventTimeout(&e, timeoutMs)) return std::nullopt;
  return Translate(e);
}

void PostWakeUp() {
  SDL_Event e{};
  e.type = WakeUpType();
  SDL_PushEvent(&e);
}

}  // namespace zol::platform
