/*
 * Setup draws one start value per tile from a TMosaicRandom seeded with the effect's seed.
 * TileAlpha turns a tile's start and the progress into an alpha. DrawWith sends one rectangle per
 * visible tile to the controller's sink in a single Picture batch.
 */
#include "transitions/random_filter.h"

#include <algorithm>
#include <cmath>

#include "transitions/d3d_tri_controller.h"
#include "transitions/draw_to_clip.h"
#include "transitions/mosaic_random.h"
#include "transitions/triangle_list.h"

namespace zol {

TRandomFilter::TRandomFilter(int columns, int rows, int32_t seed, float appearance)
    : columns_(std::clamp(columns, 1, kMaxTiles)),
      rows_(std::clamp(rows, 1, kMaxTiles)),
      seed_(seed),
      appearance_(std::isfinite(appearance) ? std::max(appearance, 0.0f) : 0.0f) {}

void TRandomFilter::Setup(const TRect& rect, float softEdgePixels, float duration) {
  TDrawFilter::Setup(rect, softEdgePixels, duration);
  // Next is below 1, so starts lie in 0 .. spread - 1; appearance 0 gives spread 0 and every start
  // 0.
  const double spread = std::trunc(double(appearance_) * 100);
  TMosaicRandom random{uint32_t(seed_)};
  starts_.resize(size_t(columns_) * size_t(rows_));
  for (int& start : starts_) start = int(std::trunc(double(random.Next()) * spread));
}

int TRandomFilter::TileAlpha(size_t index, double p) const {
  if (index >= starts_.size()) return 0;
  // d runs from -256 at progress 0 to spread at progress 1. With appearance 1 and progress 0.5, d
  // is trunc(178 - 256) = -78, so start 0 gives alpha 177 and start 90 gives alpha 87.
  const double d = std::trunc(p * (double(appearance_) * 100 + 256) - 256);
  const double k = starts_[index] - d;
  // At progress 0, k is at least 256, so every tile is hidden; NaN also fails this test.
  if (!(k < 255)) return 0;
  return k < 0 ? 255 : int(255 - k);
}

void TRandomFilter::DrawWith(TD3DTriController& controller) {
  const TRectF clip = TDrawToClip(*this).Target();
  const double p = Progress();
  // Tile edges come from the cell size times the index, so neighbouring tiles share exact edges.
  const double cellW = double(clip.Width()) / columns_, cellH = double(clip.Height()) / rows_;
  std::vector<TEffVertex> triangles;
  for (int row = 0; row < rows_; ++row) {
    for (int col = 0; col < columns_; ++col) {
      const int alpha = TileAlpha(size_t(row) * size_t(columns_) + size_t(col), p);
      // Tiles at alpha 0 are left out, so no triangles are sent for them.
      if (alpha <= 0) continue;
      AppendRect(triangles, float(clip.left + cellW * col), float(clip.top + cellH * row),
                 float(clip.left + cellW * (col + 1)), float(clip.top + cellH * (row + 1)), float(alpha));
    }
  }
  TEffTile& sink = controller.Sink();
  sink.Begin(TTileMode::Picture, false);
  sink.AddTriangles(triangles);
  sink.End();
}

}  // namespace zol
