// How the drawer grades a picture's colours: not at all, through a cube
// lookup (any colour to any colour) or through a per-channel ramp.
#pragma once

#include <cstdint>

namespace zol {

enum class TColorGradeMode : uint8_t { None = 0, Cube = 1, Ramp = 2 };

}  // namespace zol
