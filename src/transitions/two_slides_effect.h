// TTwoSlidesEffect: the swap: the two pictures trade places along a path in
// depth. The driver draws both every frame; the effect counts its calls in
// the frame and, comparing their parity with (p >= 0.5), gives each call
// the incoming motion (from the far side, from behind, into place) or the
// outgoing one (out of place, to the other side, backwards). Both use the
// eased progress; the direction code (1 right, 2 left, 3 down, 4 up) is the
// outgoing picture's way out, "distance" scales the sideways path (in
// picture widths or heights), "depth" how far back the pictures go (in
// eighths of them) and "angle" (degrees) how far they turn on the way.
// Owned by the slide's TZolFilter; drawing thread.
#pragma once

#include <array>

#include "model/catalog/draw_filter.h"
#include "render/geometry.h"

namespace zol {

class TTwoSlidesEffect : public TDrawFilter {
 public:
  TTwoSlidesEffect(int code, float angle, float distance, float depth);

  // Also starts a new frame's call count.
  void SetTime(double ms) override;
  void DrawWith(TD3DTriController& controller) override;

  int Code() const { return code_; }
  float AngleDegrees() const { return angle_; }
  float Distance() const { return distance_; }
  float Depth() const { return depth_; }
  // Where the corners of the draw rectangle (top-left, top-right,
  // bottom-right, bottom-left) are drawn at progress P, for the incoming or
  // the outgoing motion.
  std::array<TPoint3F, 4> Corners(double p, bool incoming) const;
  // Whether call number CALL of a frame at progress P moves the incoming
  // picture.
  static bool CallIsIncoming(int call, double p) { return (call % 2 == 0) == (p < 0.5); }

 private:
  int code_;
  float angle_;
  float distance_;
  float depth_;
  int calls_ = 0;
};

}  // namespace zol
