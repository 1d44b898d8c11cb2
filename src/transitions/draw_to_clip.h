// TDrawToClip: filters compute their shapes in the draw rectangle and hand
// them to the tile sink in the coordinates of the clip rectangle; this is
// that linear map (the identity when the clip rectangle is empty or equal).
// A plain value; drawing thread.
#pragma once

#include <vector>

#include "model/catalog/draw_filter.h"
#include "transitions/eff_vertex.h"

namespace zol {

class TDrawToClip {
 public:
  explicit TDrawToClip(const TDrawFilter& filter);

  float X(float x) const { return clipLeft_ + (x - drawLeft_) * scaleX_; }
  float Y(float y) const { return clipTop_ + (y - drawTop_) * scaleY_; }
  TEffVertex operator()(const TEffVertex& v) const { return {X(v.x), Y(v.y), v.alpha}; }
  float ScaleX() const { return scaleX_; }
  float ScaleY() const { return scaleY_; }
  // The clip rectangle the shapes land in.
  TRectF Target() const;

 private:
  float drawLeft_ = 0, drawTop_ = 0;
  float clipLeft_ = 0, clipTop_ = 0;
  float scaleX_ = 1, scaleY_ = 1;
  float clipWidth_ = 0, clipHeight_ = 0;
};

class TEffTile;

// Maps TRIANGLES (draw coordinates of FILTER) onto the clip rectangle and
// draws them into SINK as one batch of the captured picture, unlit.
void DrawInClip(const TDrawFilter& filter, std::vector<TEffVertex>& triangles, TEffTile& sink);

}  // namespace zol
