// The video colour cube: the table the video shaders turn Y, U and V into
// RGB with (BT.601 video range). It is laid out in the program's cube layout
// (render/lookup_cube.h) and indexed the way the shaders sample it, with
// (V, U, Y) as (red, green, blue) steps; colour filters and colour
// management may be baked over it like over any cube. Pure functions; any
// thread.
#pragma once

#include <cstdint>

#include "render/pixel_image.h"

namespace zol {

// The RGB colour of (Y, U, V) in 8-bit video range, each channel rounded
// and clamped to 0 .. 255, as an opaque ARGB word.
uint32_t VideoToRgb(int y, int u, int v);
// Writes the video cube into TABLE (the cube's shape, internal check).
void FillVideoCube(TPixelImage& table);

}  // namespace zol
