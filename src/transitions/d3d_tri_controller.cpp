/*
 * Feeds tile triangles to a triangle batch on the screen. Picture tiles sample the capture set by
 * SetCapture, and a running count of drawn triangles is kept for TakeDrawnTriangles.
 */
#include "transitions/d3d_tri_controller.h"

#include "transitions/d3d_tri_tile.h"

namespace zol {

TD3DTriController::TD3DTriController(T3DScreen& screen)
    : screen_(&screen), batch_(MakeRef<TTriangleBatch>(screen)) {}

void TD3DTriController::SetCapture(TCustomTexture* texture, TPointF origin) {
  capture_ = TRef<TCustomTexture>(texture);
  origin_ = origin;
}

void TD3DTriController::DrawTriangles(std::span<TVertexRecord> records, TTileMode mode, bool lit) {
  if (!batch_) return;
  // Only picture tiles are textured; any other mode draws untextured.
  TCustomTexture* texture = mode == TTileMode::Picture ? capture_.get() : nullptr;
  // A picture tile without a picture draws nothing rather than bare colour.
  if (mode == TTileMode::Picture && !texture) return;
  // Counts three records per triangle, so 6 records add 2, and only when the batch reports that it
  // drew.
  if (batch_->Draw(records, texture, lit)) drawn_ += int(records.size() / 3);
}

TRef<TEffTile> TD3DTriController::MakeTile(const TRectF& cell) {
  return MakeRef<TD3DTriTile>(*this, cell);
}

// After disposal, DrawTriangles returns at once because the batch is gone.
void TD3DTriController::Dispose() {
  batch_ = nullptr;
  capture_ = nullptr;
  screen_ = nullptr;
  TEffController::Dispose();
}

}  // namespace zol
