// TD3DTriTile: a cell of the effect renderer's tile controller. It collects
// the triangles of one Begin ... End with their canvas positions (with
// depth), colours and the texel coordinates of the captured picture at
// their capture points, and has its controller draw them at End. Owned by
// its controller; drawing thread.
#pragma once

#include <vector>

#include "render/vertex_record.h"
#include "transitions/eff_tile.h"

namespace zol {

class TD3DTriController;

class TD3DTriTile : public TEffTile {
 public:
  TD3DTriTile(TD3DTriController& controller, const TRectF& cell);

  void Begin(TTileMode mode, bool lit) override;
  void AddTriangles(std::span<const TEffVertex> vertices) override;
  void AddMapped(std::span<const TEffVertex> vertices, const TEffMapping& mapping) override;
  void End() override;

  int Pending() const { return int(records_.size() / 3); }

 private:
  void Add(const TEffVertex& vertex, const TMappedPoint& mapped);

  TD3DTriController& controller_;
  TTileMode mode_ = TTileMode::Picture;
  bool lit_ = false;
  std::vector<TVertexRecord> records_;
};

}  // namespace zol
