// TMultiTile: the whole-grid tile of a tile controller, the sink filters
// draw into. It cuts every triangle along the grid lines and hands each piece
// to the tile of its cell; pieces outside the grid are dropped. Owned by its
// controller; drawing thread.
#pragma once

#include <vector>

#include "transitions/eff_polygon.h"
#include "transitions/eff_tile.h"

namespace zol {

class TEffController;

class TMultiTile : public TEffTile {
 public:
  explicit TMultiTile(TEffController& controller);

  void Begin(TTileMode mode, bool lit) override;
  void AddTriangles(std::span<const TEffVertex> vertices) override;
  void AddMapped(std::span<const TEffVertex> vertices, const TEffMapping& mapping) override;
  void End() override;

  // Forgets the controller (it is being freed).
  void Detach() { controller_ = nullptr; }

 private:
  // Cuts every triangle of VERTICES by the grid and passes the pieces of
  // each cell to its tile (mapped by MAPPING when given).
  void Distribute(std::span<const TEffVertex> vertices, const TEffMapping* mapping);
  void Deliver(int column, int row, const TEffPolygon& piece, const TEffMapping* mapping);

  TEffController* controller_;
  TTileMode mode_ = TTileMode::Picture;
  bool lit_ = false;
  bool open_ = false;
  std::vector<TEffTile*> begun_;  // tiles begun in this batch
  std::vector<TEffVertex> scratch_;
};

}  // namespace zol
