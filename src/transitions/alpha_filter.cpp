/*
 * Draws the cross-fade as one rectangle over the clip target, each vertex carrying the progress
 * opacity, handed to the controller's sink between Begin and End.
 */
#include "transitions/alpha_filter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "transitions/d3d_tri_controller.h"
#include "transitions/draw_to_clip.h"
#include "transitions/triangle_list.h"

namespace zol {

int TAlphaFilter::AlphaAt(double p) {
  // NaN and negative progress fail this test and give 0; 0.5 gives trunc(127.5) = 127, above 1
  // clamps to 255.
  if (!(p > 0)) return 0;
  return int(std::min(std::trunc(p * 255), 255.0));
}

void TAlphaFilter::DrawWith(TD3DTriController& controller) {
  const TRectF clip = TDrawToClip(*this).Target();
  std::vector<TEffVertex> triangles;
  AppendRect(triangles, clip.left, clip.top, clip.right, clip.bottom, float(AlphaAt(Progress())));
  TEffTile& sink = controller.Sink();
  sink.Begin(TTileMode::Picture, false);
  sink.AddTriangles(triangles);
  sink.End();
}

}  // namespace zol
