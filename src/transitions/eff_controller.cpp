/*
 * Keeps the grid's boundaries and a lazily filled, row-major table of cell tiles made by the
 * derived MakeTile. The whole-grid sink is made at construction around this controller and
 * detached at Dispose.
 */
#include "transitions/eff_controller.h"

#include <algorithm>

namespace zol {
namespace {

// Boundaries must be strictly increasing: {0, 100, 100} fails, NaN fails the comparison, and fewer
// than two entries fail.
bool Increasing(const std::vector<float>& bounds) {
  for (size_t i = 1; i < bounds.size(); ++i)
    if (!(bounds[i] > bounds[i - 1])) return false;
  return bounds.size() > 1;
}

}  // namespace

TEffController::TEffController() : sink_(MakeRef<TMultiTile>(*this)) {}

void TEffController::SetGrid(std::vector<float> columns, std::vector<float> rows) {
  // A grid that does not increase has no cells: nothing can be drawn into it.
  if (!Increasing(columns) || !Increasing(rows)) columns.clear(), rows.clear();
  // An unchanged grid keeps its existing tiles.
  if (columns == columns_ && rows == rows_) return;
  columns_ = std::move(columns);
  rows_ = std::move(rows);
  tiles_.clear();
  // Bounds {0, 100, 200} and {0, 50} give 2 empty tile slots.
  tiles_.resize(size_t(Columns()) * size_t(Rows()));
}

void TEffController::SetSingleCell(const TRectF& rect) {
  SetGrid({rect.left, rect.right}, {rect.top, rect.bottom});
}

TRectF TEffController::Bounds() const {
  if (Columns() == 0 || Rows() == 0) return {};
  return {columns_.front(), rows_.front(), columns_.back(), rows_.back()};
}

TEffTile* TEffController::Tile(int column, int row) {
  if (column < 0 || row < 0 || column >= Columns() || row >= Rows()) return nullptr;
  // Row-major index: column 1, row 2 in a 3-column grid is slot 7.
  TRef<TEffTile>& tile = tiles_[size_t(row) * size_t(Columns()) + size_t(column)];
  if (!tile)
    tile = MakeTile(
        {columns_[size_t(column)], rows_[size_t(row)], columns_[size_t(column) + 1], rows_[size_t(row) + 1]});
  return tile.get();
}

void TEffController::Dispose() {
  tiles_.clear();
  // The sink is detached before its reference is dropped, so it no longer points at this
  // controller.
  if (sink_) sink_->Detach();
  sink_ = nullptr;
  TRefObject::Dispose();
}

}  // namespace zol
