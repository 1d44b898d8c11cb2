// TDeviceStatus: what the engine's main loop learns about the output each
// step from its draw controller. Plain bit set.
#pragma once

#include <cstdint>

#include "render/enum_flags.h"

namespace zol {

enum class TDeviceStatus : uint8_t {
  None = 0,
  Ready = 1,         // the drawer's screen has a usable renderer
  RendererLost = 2,  // the renderer was dropped since the last look
  Refreshed = 4,     // a new renderer was made, or the output's size differs from the drawer's
  Active = 8,        // the output is in the foreground
};
constexpr bool IsFlagEnum(TDeviceStatus) {
  return true;
}

}  // namespace zol
