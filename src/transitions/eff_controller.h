// TEffController: the tile controller filters draw through: a grid over the
// captured picture (column and row boundaries in canvas pixels), one tile
// per cell made on first use and freed when the grid changes, and the
// whole-grid tile that cuts emitted triangles by cell. The effect renderer
// owns the one controller it draws with; drawing thread.
#pragma once

#include <vector>

#include "foundation/ref.h"
#include "render/geometry.h"
#include "transitions/eff_tile.h"
#include "transitions/multi_tile.h"

namespace zol {

class TEffController : public TRefObject {
 public:
  TEffController();

  // Boundaries x0 < x1 < ... and y0 < y1 < ...; at least two of each, else
  // the grid is empty and everything emitted is dropped. A different grid
  // frees the tiles.
  void SetGrid(std::vector<float> columns, std::vector<float> rows);
  // One cell spanning RECT.
  void SetSingleCell(const TRectF& rect);

  int Columns() const { return columns_.size() > 1 ? int(columns_.size()) - 1 : 0; }
  int Rows() const { return rows_.size() > 1 ? int(rows_.size()) - 1 : 0; }
  const std::vector<float>& ColumnBounds() const { return columns_; }
  const std::vector<float>& RowBounds() const { return rows_; }
  // The grid's outline; empty without cells.
  TRectF Bounds() const;
  // The tile of a cell, made on first use; none outside the grid.
  TEffTile* Tile(int column, int row);
  // The whole-grid sink.
  TEffTile& Sink() { return *sink_; }

 protected:
  virtual TRef<TEffTile> MakeTile(const TRectF& cell) = 0;
  void Dispose() override;

 private:
  std::vector<float> columns_;
  std::vector<float> rows_;
  std::vector<TRef<TEffTile>> tiles_;  // columns x rows, row by row
  TRef<TMultiTile> sink_;
};

}  // namespace zol
