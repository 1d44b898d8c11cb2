// Writes a picture as a Windows bitmap file (24 bits a pixel, bottom-up
// rows padded to 4 bytes): what a saved slide frame becomes. Pure function.
#pragma once

#include "foundation/stream.h"
#include "render/pixel_image.h"

namespace zol {

void WriteBitmapFile(const TPixelImage& picture, TStream& stream);

}  // namespace zol
