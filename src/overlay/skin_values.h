// Reading the values of a skin description: lists split at commas outside
// double quotes with each part trimmed, integers (a part that does not read
// as one counts as 0), and rectangles given as x, y, w, h, whose faults are
// internal-check failures with the skin's texts. Pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/geometry.h"

namespace zol {

std::vector<std::string> SplitSkinList(std::string_view text);
// The integer TEXT reads as; FALLBACK when it does not read as one.
int32_t SkinInt(std::string_view text, int32_t fallback = 0);
// "x, y, w, h" as the rectangle (x, y) .. (x + w, y + h); a list without
// four parts fails with the text the grid skin gives for button bounds.
TRect SkinButtonBounds(std::string_view text);

}  // namespace zol
