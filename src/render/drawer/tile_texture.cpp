/*
 * Fills a tile texture's top level from its rectangle of a shared bitmap, padding the rest of the
 * texture with the tile's edge pixels.
 */
#include "render/drawer/tile_texture.h"

#include <algorithm>
#include <vector>

namespace zol {

TTileTexture::TTileTexture(T3DScreen& screen, TRef<TPixelImage> bitmap, const TRect& rect)
    : TCustomTexture(screen), bitmap_(std::move(bitmap)), rect_(rect) {
  SetSize(rect.Size());
}

void TTileTexture::FillLevel0(TPixelImage& level0) {
  const int w = std::min(rect_.Width(), level0.Width()), h = std::min(rect_.Height(), level0.Height());
  if (w <= 0 || h <= 0) return;
  std::vector<uint32_t> row(size_t(level0.Width()));
  for (int y = 0; y < level0.Height(); ++y) {
    // Rows below the tile repeat its last row.
    if (y < h) {
      bitmap_->ReadRow(rect_.top + y, rect_.left, w, row.data());
      std::fill(row.begin() + w, row.end(), row[size_t(w) - 1]);
    }
    level0.WriteRow(y, 0, level0.Width(), row.data());
  }
}

}  // namespace zol
