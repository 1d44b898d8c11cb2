/*
 * Moves the incoming picture a whole width or height toward its place as progress goes from 0 to
 * 1. It draws one rectangle over the clip, with the offset applied through an offset mapping.
 */
#include "transitions/slide_filter.h"

#include <vector>

#include "transitions/d3d_tri_controller.h"
#include "transitions/draw_to_clip.h"
#include "transitions/offset_mapping.h"
#include "transitions/triangle_list.h"

namespace zol {

TSlideFilter::TSlideFilter(int code) : code_(code) {
  SetExtendEdges(true);
}

TPointF TSlideFilter::IncomingOffset(double p) const {
  const double w = Rect().Width(), h = Rect().Height();
  switch (code_) {
    case 1:
      // Code 1 at p = 0 puts the picture one width to the left, at p = 0.5 half a width left, and
      // at p = 1 in place. Codes 2 to 4 mirror this, and an unknown code gives no offset.
      return {float((p - 1) * w), 0};
    case 2:
      return {float((1 - p) * w), 0};
    case 3:
      return {0, float((p - 1) * h)};
    case 4:
      return {0, float((1 - p) * h)};
    default:
      return {};
  }
}

void TSlideFilter::DrawWith(TD3DTriController& controller) {
  const TDrawToClip toClip(*this);
  const TRectF clip = toClip.Target();
  const TPointF offset = IncomingOffset(Progress());
  std::vector<TEffVertex> triangles;
  AppendRect(triangles, clip.left, clip.top, clip.right, clip.bottom, 255);
  TEffTile& sink = controller.Sink();
  sink.Begin(TTileMode::Picture, false);
  // The offset is in draw-rectangle pixels, so it is scaled by the draw-to-clip factors to match
  // the clip triangles.
  sink.AddMapped(triangles, TOffsetMapping(offset.x * toClip.ScaleX(), offset.y * toClip.ScaleY()));
  sink.End();
}

}  // namespace zol
