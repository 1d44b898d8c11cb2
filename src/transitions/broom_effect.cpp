/*
 * Draws the broom sweep: the code picks the pivot and the direction, the broom is built once from
 * the filter's rectangle and soft edge, and each frame emits its triangles into the clip.
 */
#include "transitions/broom_effect.h"

#include "foundation/assertion.h"
#include "transitions/d3d_tri_controller.h"
#include "transitions/draw_to_clip.h"

namespace zol {

TBroomEffect::TBroomEffect(int code, float reach) : code_(code), reach_(reach) {
  ZOL_CHECK(code >= 1 && code <= 16, "Wrong broom code");
  SetReverse(code > 8);
}

const TBroom& TBroomEffect::Broom() {
  if (!broom_)
    broom_ = MakeRef<TBroom>(TBroomDirection((code_ - 1) % 8 + 1), Reverse(), Rect(), softEdge_, reach_);
  return *broom_;
}

void TBroomEffect::DrawWith(TD3DTriController& controller) {
  std::vector<TEffVertex> triangles;
  Broom().Emit(Progress(), triangles);
  DrawInClip(*this, triangles, controller.Sink());
}

}  // namespace zol
