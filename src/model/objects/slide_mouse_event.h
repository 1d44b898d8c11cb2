// What a slide's mouse handling is given and gives back: the kind of event,
// the button, the modifier byte, and the object hit with the action to run.
// Plain values; the engine's thread.
#pragma once

#include <cstdint>

#include "model/objects/zol_action_info.h"
#include "platform/virtual_key.h"

namespace zol {

class TZolObject;

// The codes are the window's mouse event kinds.
enum class TMouseEventKind : uint8_t { Move = 0, ButtonDown = 1, ButtonUp = 2, DoubleClick = 3 };
enum class TMouseButton : uint8_t { None = 0, Left = 1, Right = 4, Middle = 5 };

// Bits of the modifier byte of key and mouse events, as the window gives them.
namespace modifier = platform::modifier;

struct TSlideMouseResult {
  TZolObject* hit = nullptr;  // the object under the point, if any
  TZolActionInfo action;      // what the caller runs; none for most events
};

}  // namespace zol
