// Colour cubes as colour management uses them: the identity a profile
// transform turns into a cube, the check of a show's transform table, and
// colours mapped through a cube. The layout is the program's one cube layout
// (render/lookup_cube.h: row r × 32 + g, column b, step n standing for
// n × 8 + (n >> 2)), which is also the layout of the tables shows carry, so
// cubes made here go to the drawer's colour grades unchanged. A transformed
// cube maps any colour by interpolating between its steps. Pure functions;
// any thread.
#pragma once

#include <cstdint>

#include "foundation/ref.h"
#include "render/lookup_cube.h"
#include "render/pixel_image.h"

namespace zol {

// The cube that maps every colour to itself (kRGB32).
TRef<TPixelImage> MakeIdentityCube();

// Whether BITMAP has the cube's shape.
bool IsCubeBitmap(const TPixelImage& bitmap);

// The colour ARGB as CUBE maps it (trilinear between the steps); alpha kept.
uint32_t MapColorThroughCube(uint32_t argb, const TPixelImage& cube);

// Every pixel of BITMAP (kRGB32 or kARGB32) mapped through CUBE in place.
void MapBitmapThroughCube(TPixelImage& bitmap, const TPixelImage& cube);

}  // namespace zol
