// TRandomFilter: the mosaic: the picture in columns x rows equal tiles, each
// fading in over 255 units from a start drawn from the effect's seed, so the
// same seed reveals the tiles in the same order. Appearance 0 fades all tiles
// together. Owned by the slide's TZolFilter; drawing thread.
#pragma once

#include <cstdint>
#include <vector>

#include "model/catalog/draw_filter.h"

namespace zol {

class TRandomFilter : public TDrawFilter {
 public:
  // Tiles across and down are kept within 1 .. kMaxTiles: a show file may
  // ask for any number, and a tile narrower than a pixel shows nothing.
  static constexpr int kMaxTiles = 512;

  TRandomFilter(int columns, int rows, int32_t seed, float appearance);

  // Also draws the tiles' start values.
  void Setup(const TRect& rect, float softEdgePixels, float duration) override;
  void DrawWith(TD3DTriController& controller) override;

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int32_t Seed() const { return seed_; }
  float Appearance() const { return appearance_; }
  // Start value of each tile, row by row.
  const std::vector<int>& Starts() const { return starts_; }
  // The alpha of tile INDEX at progress P.
  int TileAlpha(size_t index, double p) const;

 private:
  int columns_;
  int rows_;
  int32_t seed_;
  float appearance_;
  std::vector<int> starts_;
};

}  // namespace zol
