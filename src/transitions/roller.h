// TRoller3: the roller of the curling transition: its axis crosses the
// picture at a right angle to its motion (straight or diagonal), lifting
// the picture behind it onto a cylinder of the given radius: as a page
// that turns over and lies on top, showing its back, or as a pipe that keeps
// winding. The back shows a colour instead of the picture when asked, and
// the roll is lit when the volume setting is on. Positions are those of the
// capture (the clip rectangle). Made by TRollEffect2 on its first frame and
// kept; drawing thread.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/ref.h"
#include "render/geometry.h"
#include "transitions/eff_tile.h"

namespace zol {

struct TRollerSettings {
  double radius = 0;  // pixels
  bool pipe = true;
  bool useColor = false;
  uint32_t colour = 0;  // 0xRRGGBB of the back
  bool useVolume = false;
  double depthScale = 1;  // 1: a round roll
};

class TRoller3 : public TRefObject {
 public:
  // Strips a half turn of the roll is drawn in.
  static constexpr int kHalfTurnStrips = 16;

  // A roller over AREA moving along the unit vector MOTION.
  TRoller3(const TRectF& area, TPointF motion, const TRollerSettings& settings);

  // The axis position (along MOTION) at roll progress T: from where
  // nothing is lifted (0) to where all of AREA has been lifted and rolled
  // off it (1).
  double AxisAt(double t) const;
  // Draws AREA at roll progress T into SINK: the part not lifted flat, then
  // the strips of the roll from the farthest to the nearest.
  void Emit(double t, TEffTile& sink) const;

  TPointF Motion() const { return motion_; }
  const TRollerSettings& Settings() const { return settings_; }

 private:
  TRectF area_;
  TPointF motion_;
  TRollerSettings settings_;
  double start_ = 0;
  double end_ = 0;
};

}  // namespace zol
