// Pixel work of the navigation bars on 32-bit ARGB pictures with straight
// (not premultiplied) alpha: "over" blending, tiling a texture, copying
// areas, cut-outs of a source picture (optionally grey), and the hue
// rotation of an area. Pure functions.
#pragma once

#include <cstdint>

#include "foundation/ref.h"
#include "render/geometry.h"
#include "render/pixel_image.h"

namespace zol {

// SRC over DST (non-premultiplied ARGB).
uint32_t BlendOver(uint32_t dst, uint32_t src);
// SOURCE blended at (X, Y) of TARGET, clipped to CLIP.
void BlendPicture(TPixelImage& target, const TPixelImage& source, int x, int y, const TRect& clip);
// TEXTURE tiled from CELL's top-left corner over CELL, clipped to CLIP.
void TilePicture(TPixelImage& target, const TPixelImage& texture, const TRect& cell, const TRect& clip);
// The part BOUNDS of SOURCE (outside parts transparent); GRAY: each pixel's
// red, green and blue become their mean.
TRef<TPixelImage> CutOut(const TPixelImage& source, const TRect& bounds, bool gray);
// Every pixel of AREA turned by DEGREES of hue, saturation and lightness kept.
void RotateHue(TPixelImage& target, const TRect& area, int degrees);
// SOURCE stretched horizontally to WIDTH with its LEFT and RIGHT margins
// kept, and vertically to HEIGHT.
TRef<TPixelImage> StretchThreePart(const TPixelImage& source, int width, int height, int left, int right);

}  // namespace zol
