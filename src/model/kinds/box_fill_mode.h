// The fill modes of a box ("FillMode") and the drawer's fill each one is
// drawn with. Pure functions over a constant table; any thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "render/box_params.h"

namespace zol {

// The order is the order of the names in the project text.
enum class TBoxFillMode : uint8_t {
  Solid = 0,
  HGradient = 1,     // colour 1 left, colour 2 right
  VGradient = 2,     // colour 1 top, colour 2 bottom
  TLBRGradient = 3,  // colour 1 top left, colour 2 bottom right
  TRBLGradient = 4,  // colour 1 top right, colour 2 bottom left
};

// MODE's name as the project text writes it.
std::string_view BoxFillModeName(TBoxFillMode mode);
// The mode NAME stands for (any letter case); "Solid" for any other name.
TBoxFillMode BoxFillModeFromName(std::string_view name);
// The drawer's corner layout for MODE.
TBoxFill BoxFillOf(TBoxFillMode mode);

}  // namespace zol
