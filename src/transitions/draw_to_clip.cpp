/*
 * Builds the linear map from a filter's draw rectangle to its clip rectangle, and draws one batch
 * of triangles through it. DrawInClip rewrites the caller's vector in place, then draws it into
 * the sink as one unlit picture batch.
 */
#include "transitions/draw_to_clip.h"

#include "transitions/eff_tile.h"

namespace zol {

TDrawToClip::TDrawToClip(const TDrawFilter& filter) {
  const TRect& draw = filter.Rect();
  // An empty clip rectangle falls back to the draw rectangle, which makes the map the identity.
  const TRect& clip = filter.ClipRect().IsEmpty() ? draw : filter.ClipRect();
  drawLeft_ = float(draw.left), drawTop_ = float(draw.top);
  clipLeft_ = float(clip.left), clipTop_ = float(clip.top);
  clipWidth_ = float(clip.Width()), clipHeight_ = float(clip.Height());
  // A zero-size draw rectangle keeps the scale at 1. Example: a draw width of 400 and a clip width
  // of 800 give scaleX 2, so draw.left + 10 maps to clip.left + 20.
  if (draw.Width() > 0) scaleX_ = clipWidth_ / float(draw.Width());
  if (draw.Height() > 0) scaleY_ = clipHeight_ / float(draw.Height());
}

TRectF TDrawToClip::Target() const {
  return {clipLeft_, clipTop_, clipLeft_ + clipWidth_, clipTop_ + clipHeight_};
}

void DrawInClip(const TDrawFilter& filter, std::vector<TEffVertex>& triangles, TEffTile& sink) {
  const TDrawToClip toClip(filter);
  for (TEffVertex& v : triangles) v = toClip(v);
  sink.Begin(TTileMode::Picture, false);
  sink.AddTriangles(triangles);
  sink.End();
}

}  // namespace zol
