/*
 * Prepares the curl from its settings. Motion turns the direction code into a unit vector. On the
 * first draw, DrawWith builds one TRoller3 from the clip target, that motion and the scaled
 * settings. Every draw then has it send the roll at the current progress to the controller's sink.
 */
#include "transitions/roll_effect2.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "transitions/d3d_tri_controller.h"
#include "transitions/draw_to_clip.h"

namespace zol {

// Any mode but 15 becomes straight, and the direction is held to 1 .. 8 (0 gives 1, 12 gives 8).
// The colour keeps its low 24 bits, a non-finite depth becomes 0.125, and directions 5 - 8 set
// reverse.
TRollEffect2::TRollEffect2(int mode, int direction, bool pipe, int radius, bool useColor, uint32_t colour,
                           bool useVolume, float depth)
    : mode_(mode == kDiagonal ? kDiagonal : kStraight),
      direction_(std::clamp(direction, 1, 8)),
      pipe_(pipe),
      radius_(radius),
      useColor_(useColor),
      colour_(colour & 0xFFFFFFu),
      useVolume_(useVolume),
      depth_(std::isfinite(depth) ? depth : 0.125f) {
  SetReverse(direction_ > 4);
  SetExtendEdges(true);
}

TPointF TRollEffect2::Motion() const {
  const float d = float(std::numbers::sqrt2 / 2);
  TPointF from;  // the way a picture rolled up from the named edge moves
  // Folds 5 - 8 onto 1 - 4: direction 7 gives 3.
  switch ((direction_ - 1) % 4 + 1) {
    case 1:
      from = mode_ == kDiagonal ? TPointF{d, d} : TPointF{1, 0};
      break;
    case 2:
      from = mode_ == kDiagonal ? TPointF{-d, d} : TPointF{0, 1};
      break;
    case 3:
      from = mode_ == kDiagonal ? TPointF{-d, -d} : TPointF{-1, 0};
      break;
    default:
      from = mode_ == kDiagonal ? TPointF{d, -d} : TPointF{0, -1};
      break;
  }
  // Unrolling in from an edge is rolling up toward it, backwards in time.
  return Reverse() ? from : TPointF{-from.x, -from.y};
}

void TRollEffect2::DrawWith(TD3DTriController& controller) {
  const TDrawToClip toClip(*this);
  // The roller is built on the first draw only, and later draws reuse its area, motion and radius.
  if (!roller_) {
    const TRect& r = Rect();
    TRollerSettings settings;
    const double smaller = std::min(r.Width(), r.Height());
    // Pixels go to clip units by the x scale; with radius 0, a 1200 x 600 rectangle gives 50
    // pixels.
    settings.radius = (radius_ > 0 ? radius_ : std::max(smaller / 12, 1.0)) * toClip.ScaleX();
    settings.pipe = pipe_;
    settings.useColor = useColor_;
    settings.colour = colour_;
    settings.useVolume = useVolume_;
    // Depth over 0.125, held to 0 .. 8: 0.125 gives 1 and 0.25 gives 2.
    settings.depthScale = std::clamp(double(depth_) / 0.125, 0.0, 8.0);
    roller_ = MakeRef<TRoller3>(toClip.Target(), Motion(), settings);
  }
  roller_->Emit(RollAt(Progress()), controller.Sink());
}

}  // namespace zol
