// TEffTile: one cell of the tile controller's grid over the captured
// picture. Between Begin and End it takes triangles of the capture: drawn
// where they lie (AddTriangles) or moved by a mapping (AddMapped), and draws
// them at End. The whole-grid tile (TMultiTile) is a tile too. Owned by its
// controller; drawing thread.
#pragma once

#include <span>

#include "foundation/ref.h"
#include "render/geometry.h"
#include "transitions/eff_mapping.h"
#include "transitions/eff_vertex.h"
#include "transitions/tile_mode.h"

namespace zol {

class TEffTile : public TRefObject {
 public:
  explicit TEffTile(const TRectF& cell) : cell_(cell) {}

  // Starts a batch drawn in MODE, lit when LIT.
  virtual void Begin(TTileMode mode, bool lit) = 0;
  // Triangles (three vertices each) of the capture, drawn where they lie.
  virtual void AddTriangles(std::span<const TEffVertex> vertices) = 0;
  // Triangles of the capture, each point drawn where MAPPING puts it.
  virtual void AddMapped(std::span<const TEffVertex> vertices, const TEffMapping& mapping) = 0;
  // Draws the batch.
  virtual void End() = 0;

  // The part of the capture this tile covers, canvas pixels.
  const TRectF& Cell() const { return cell_; }

 private:
  TRectF cell_;
};

}  // namespace zol
