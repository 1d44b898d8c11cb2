// TTileTexture: one tile of a tiled picture texture: a rectangle of a shared
// bitmap (the picture at its pyramid level), kept by reference so the tile
// can be rebuilt after device loss without a second copy of the pixels.
// Where the tile does not fill its power-of-two texture, its last column and
// row are repeated, so filtering at the picture's edge reads the edge.
// Registered with its screen; drawing thread.
#pragma once

#include "render/custom_texture.h"

namespace zol {

class TTileTexture : public TCustomTexture {
 public:
  // The pixels of RECT (inside BITMAP) as one texture.
  TTileTexture(T3DScreen& screen, TRef<TPixelImage> bitmap, const TRect& rect);

  const TRect& Rect() const { return rect_; }
  void FillLevel0(TPixelImage& level0) override;

 private:
  TRef<TPixelImage> bitmap_;
  TRect rect_;
};

}  // namespace zol
