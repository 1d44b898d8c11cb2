/*
 * Splits triangles among the grid tiles of a TEffController. Begin records the mode and light
 * flag. Each AddTriangles or AddMapped call clips every triangle by the column and row bounds and
 * hands each non-empty piece, triangulated again, to the controller's tile for that cell. End
 * closes every tile begun since Begin. A cell's tile is begun on its first piece, so tiles that
 * get nothing are never begun. Calls made before Begin, after Detach or with an empty grid are
 * dropped.
 */
#include "transitions/multi_tile.h"

#include <algorithm>
#include <cmath>

#include "transitions/eff_controller.h"
#include "transitions/two_d_separator.h"

namespace zol {
namespace {

// The first cell whose span reaches past LOW, and the last that starts
// before HIGH.
void CellRange(const std::vector<float>& bounds, float low, float high, int& first, int& last) {
  const int cells = int(bounds.size()) - 1;
  // Worked example with bounds {0, 10, 20, 30}: low 5 and high 15 give cells 0 to 1, while low 10
  // gives first 1 and high 10 gives last 0, so a triangle that only touches a grid line is not
  // sent to the cell on its far side.
  first = int(std::upper_bound(bounds.begin(), bounds.end(), low) - bounds.begin()) - 1;
  last = int(std::lower_bound(bounds.begin(), bounds.end(), high) - bounds.begin()) - 1;
  // Clamping pulls spans reaching outside the grid onto the edge cells, and the later clip by that
  // cell's own bounds cuts off what lies beyond; callers need at least one cell.
  first = std::clamp(first, 0, cells - 1);
  last = std::clamp(last, 0, cells - 1);
}

}  // namespace

TMultiTile::TMultiTile(TEffController& controller) : TEffTile({}), controller_(&controller) {}

void TMultiTile::Begin(TTileMode mode, bool lit) {
  // A Begin while a batch is still open closes that batch first, so its tiles get their End before
  // the new mode applies.
  if (open_) End();
  mode_ = mode;
  lit_ = lit;
  open_ = true;
  begun_.clear();
}

void TMultiTile::AddTriangles(std::span<const TEffVertex> vertices) {
  Distribute(vertices, nullptr);
}

void TMultiTile::AddMapped(std::span<const TEffVertex> vertices, const TEffMapping& mapping) {
  Distribute(vertices, &mapping);
}

void TMultiTile::End() {
  // Tiles draw in the order they were begun, which is the order their first
  // pieces came in.
  for (TEffTile* tile : begun_) tile->End();
  begun_.clear();
  open_ = false;
}

void TMultiTile::Distribute(std::span<const TEffVertex> vertices, const TEffMapping* mapping) {
  if (!controller_ || !open_ || controller_->Columns() == 0 || controller_->Rows() == 0) return;
  const std::vector<float>& xs = controller_->ColumnBounds();
  const std::vector<float>& ys = controller_->RowBounds();
  const TRectF bounds = controller_->Bounds();
  for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
    const TEffVertex& a = vertices[i];
    const TEffVertex& b = vertices[i + 1];
    const TEffVertex& c = vertices[i + 2];
    // Summing the six coordinates lets one test reject a triangle with any NaN or infinite
    // coordinate.
    if (!std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y)) continue;
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Triangles wholly outside the controller's bounds, or only touching their edge, are skipped
    // before any cutting.
    if (maxX <= bounds.left || minX >= bounds.right || maxY <= bounds.top || minY >= bounds.bottom) continue;
    int c0, c1, r0, r1;
    CellRange(xs, minX, maxX, c0, c1);
    CellRange(ys, minY, maxY, r0, r1);
    const TEffPolygon triangle(a, b, c);
    for (int col = c0; col <= c1; ++col) {
      // Each column strip is cut from the triangle once and then split into rows, rather than
      // clipping the whole triangle again for every cell.
      TEffPolygon column = T2DSeparator::Vertical(xs[size_t(col)]).After(triangle);
      column = T2DSeparator::Vertical(xs[size_t(col) + 1]).Before(column);
      if (column.Empty()) continue;
      for (int row = r0; row <= r1; ++row) {
        TEffPolygon cell = T2DSeparator::Horizontal(ys[size_t(row)]).After(column);
        cell = T2DSeparator::Horizontal(ys[size_t(row) + 1]).Before(cell);
        if (!cell.Empty()) Deliver(col, row, cell, mapping);
      }
    }
  }
}

void TMultiTile::Deliver(int column, int row, const TEffPolygon& piece, const TEffMapping* mapping) {
  TEffTile* tile = controller_->Tile(column, row);
  if (!tile) return;
  // begun_ holds each tile once, in the order its first piece came, which is the order End closes
  // them in.
  if (std::find(begun_.begin(), begun_.end(), tile) == begun_.end()) {
    tile->Begin(mode_, lit_);
    begun_.push_back(tile);
  }
  // Triangulate adds to the vector it is given, so the reused scratch buffer must be emptied for
  // each piece.
  scratch_.clear();
  T2DSeparator::Triangulate(piece, scratch_);
  if (mapping)
    tile->AddMapped(scratch_, *mapping);
  else
    tile->AddTriangles(scratch_);
}

}  // namespace zol
