// What a slide's mouse handling is given and gives back: the kind of event,
// the button, the modifier byte, and the object hit with the action to run.
// Plain values; the engine's thread.
#pragma once

#include <cstdint>

#include "model/objects/zol_action_info.h"

namespace zol {

class TZolObject;

// The codes are the window's mouse event kinds.
enum class TMouseEventKind : uint8_t { Move = 0, ButtonDown = 1, ButtonUp = 2, DoubleClick = 3 };
enum class TMouseButton : uint8_t { None = 0, Left = 1, Right = 4, Middle = 5 };

// Bits of the modifier byte of key and mouse events.
namespace modifier {
constexpr uint8_t kWindows = 1;
constexpr uint8_t kShift = 2;
constexpr uint8_t kAlt = 4;
constexpr uint8_t kCtrl = 8;
constexpr uint8_t kLeftButton = 16;
constexpr uint8_t kRightButton = 32;
constexpr uint8_t kMiddleButton = 64;
}  // namespace modifier

struct TSlideMouseResult {
  TZolObject* hit = nullptr;  // the object under the point, if any
  TZolActionInfo action;      // what the caller runs; none for most events
};

}  // namespace zol
