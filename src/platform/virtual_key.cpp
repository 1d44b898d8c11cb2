/*
 * Translates SDL key codes and modifier state into the program's virtual-key codes and modifier
 * byte. Runs of keys are mapped by their offset from the first key of the run, the rest by a
 * switch; left and right variants of a key fold into one code, and keys the model has no code for
 * give 0. Modifier translation keeps only GUI, Shift, Alt and Ctrl; the mouse button bits are
 * added elsewhere.
 */
#include "platform/virtual_key.h"

#include <SDL.h>

namespace zol::platform {

uint16_t VirtualKeyFromSdl(int32_t key) {
  // Letters and digits are their upper-case characters.
  if (key >= SDLK_a && key <= SDLK_z) return uint16_t('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return uint16_t('0' + (key - SDLK_0));
  // F1 is 112, so F5 gives 116.
  if (key >= SDLK_F1 && key <= SDLK_F12) return uint16_t(vk::kF1 + (key - SDLK_F1));
  // F13 goes on after F12: kF1 + 12 is 124, so F24 gives 135, which is kF24.
  if (key >= SDLK_F13 && key <= SDLK_F24) return uint16_t(vk::kF1 + 12 + (key - SDLK_F13));
  // Keypad 1 to 9 give 97 to 105; keypad 0 is handled in the switch below.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return uint16_t(vk::kNumpad0 + 1 + (key - SDLK_KP_1));
  switch (key) {
    case SDLK_BACKSPACE:
      return vk::kBack;
    case SDLK_TAB:
      return vk::kTab;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    // Both return keys and keypad Enter share one code, so a binding cannot tell them apart.
    case SDLK_KP_ENTER:
      return vk::kReturn;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return vk::kShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return vk::kControl;
    case SDLK_LALT:
    case SDLK_RALT:
      // Either Alt key gives kMenu (18).
      return vk::kMenu;
    case SDLK_PAUSE:
      return vk::kPause;
    case SDLK_CAPSLOCK:
      return vk::kCapital;
    case SDLK_ESCAPE:
      return vk::kEscape;
    case SDLK_SPACE:
      return vk::kSpace;
    case SDLK_PAGEUP:
      return vk::kPrior;
    case SDLK_PAGEDOWN:
      return vk::kNext;
    case SDLK_END:
      return vk::kEnd;
    case SDLK_HOME:
      return vk::kHome;
    case SDLK_LEFT:
      return vk::kLeft;
    case SDLK_UP:
      return vk::kUp;
    case SDLK_RIGHT:
      return vk::kRight;
    case SDLK_DOWN:
      return vk::kDown;
    case SDLK_PRINTSCREEN:
      return vk::kSnapshot;
    case SDLK_INSERT:
      return vk::kInsert;
    case SDLK_DELETE:
      return vk::kDelete;
    case SDLK_LGUI:
      return vk::kLeftWin;
    case SDLK_RGUI:
      return vk::kRightWin;
    case SDLK_APPLICATION:
      return vk::kApps;
    case SDLK_KP_0:
      return vk::kNumpad0;
    case SDLK_KP_MULTIPLY:
      return vk::kMultiply;
    case SDLK_KP_PLUS:
      return vk::kAdd;
    case SDLK_KP_MINUS:
      return vk::kSubtract;
    case SDLK_KP_PERIOD:
      return vk::kDecimal;
    case SDLK_KP_DIVIDE:
      return vk::kDivide;
    case SDLK_NUMLOCKCLEAR:
      return vk::kNumLock;
    case SDLK_SCROLLLOCK:
      return vk::kScroll;
    case SDLK_AC_BACK:
      return vk::kBrowserBack;
    case SDLK_AC_FORWARD:
      return vk::kBrowserForward;
    case SDLK_AUDIOMUTE:
    // Both of SDL's mute keys give the same code.
    case SDLK_MUTE:
      return vk::kVolumeMute;
    case SDLK_VOLUMEDOWN:
      return vk::kVolumeDown;
    case SDLK_VOLUMEUP:
      return vk::kVolumeUp;
    case SDLK_AUDIONEXT:
      return vk::kMediaNext;
    case SDLK_AUDIOPREV:
      return vk::kMediaPrevious;
    case SDLK_AUDIOSTOP:
      return vk::kMediaStop;
    case SDLK_AUDIOPLAY:
      return vk::kMediaPlayPause;
    default:
      // window_events.cpp drops key events whose code is 0.
      return 0;
  }
}

uint8_t ModifiersFromSdl(uint16_t mods) {
  uint8_t m = 0;
  // Each KMOD mask covers the left and the right key, so either one sets the bit.
  if (mods & KMOD_GUI) m |= modifier::kWindows;
  if (mods & KMOD_SHIFT) m |= modifier::kShift;
  if (mods & KMOD_ALT) m |= modifier::kAlt;
  if (mods & KMOD_CTRL) m |= modifier::kCtrl;
  return m;
}

}  // namespace zol::platform
