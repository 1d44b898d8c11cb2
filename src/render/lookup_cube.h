// The one layout of colour cubes in the program: 32 steps per channel, laid
// out as a picture of 32 columns by 1024 rows, row red * 32 + green, column
// blue, where step n stands for the 8-bit value n * 8 + (n >> 2). It is the
// layout of the transform tables a show carries (so they are used as read),
// of the colour-management cubes made from profiles, and of the tables colour
// filters are baked into. Only the device's volume texture orders its texels
// the other way (x red, y green, z blue, as a shader samples it with a
// colour): CopyCubeToVolume converts at that one seam. Pure functions; any
// thread.
#pragma once

#include <cstdint>

#include "render/pixel_image.h"

namespace zol {

constexpr int kCubeSteps = 32;
constexpr int kCubeWidth = kCubeSteps;                // columns: blue steps
constexpr int kCubeHeight = kCubeSteps * kCubeSteps;  // rows: red * 32 + green

constexpr uint8_t CubeStepValue(int step) {
  return uint8_t(step * 8 + (step >> 2));
}

// The row of the entries for RED and GREEN steps; the column is the blue step.
constexpr int CubeRow(int red, int green) {
  return red * kCubeSteps + green;
}

// Whether TABLE has the cube's shape (32 x 1024, 32 bits a pixel).
bool IsCubeTable(const TPixelImage& table);

// Writes the cube that maps every colour to itself into TABLE (which must
// have the cube's shape), alpha 255.
void FillIdentityCube(TPixelImage& table);

// Writes the cube TABLE into VOLUME, the image of a locked 32 x 32 x 32
// volume texture (the rows of all slices in order: slice blue, row green,
// column red). Both must have their shapes (internal check).
void CopyCubeToVolume(const TPixelImage& table, TPixelImage& volume);

}  // namespace zol
