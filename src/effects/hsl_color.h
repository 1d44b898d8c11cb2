// Hue, saturation and lightness on a 0..255 scale, the way the colour
// filters and the themed button faces shift colours. Pure functions; any
// thread.
#pragma once

#include <cstdint>

namespace zol {

struct THsl {
  int h = 0, s = 0, l = 0;  // each 0..255
};

THsl RgbToHsl(int r, int g, int b);
// The colour of HSL as 0xRRGGBB.
uint32_t HslToRgb(const THsl& hsl);
// HSL with its hue moved by DH (wrapped into 0..255 by one turn of 256) and
// saturation and lightness moved by DS and DL (clamped to 0..255).
THsl ShiftHsl(THsl hsl, int dh, int ds, int dl);

}  // namespace zol
