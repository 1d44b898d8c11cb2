// TRollEffect2: curling: a roller crosses the picture. Direction 1 - 4
// names the edge (mode 14) or the corner (mode 15) the roller starts from:
// 1 left or top-left, 2 top or top-right, 3 right or bottom-right, 4 bottom
// or bottom-left; 5 - 8 are the same reversed. The incoming picture unrolls
// from that edge over the outgoing one; reversed, the outgoing picture is
// rolled up from it, uncovering the incoming one. Extends the captured
// picture's edges. Owned by the slide's TZolFilter; drawing thread.
#pragma once

#include "model/catalog/draw_filter.h"
#include "transitions/roller.h"

namespace zol {

class TRollEffect2 : public TDrawFilter {
 public:
  // Mode 15: diagonal; 14: straight.
  static constexpr int kStraight = 14;
  static constexpr int kDiagonal = 15;

  // RADIUS in pixels of the draw rectangle; 0 or less takes a twelfth of
  // its smaller side. DEPTH ("3dvolume") 0.125 is a round roll.
  TRollEffect2(int mode, int direction, bool pipe, int radius, bool useColor, uint32_t colour, bool useVolume,
               float depth);

  void DrawWith(TD3DTriController& controller) override;

  int Mode() const { return mode_; }
  int Direction() const { return direction_; }
  bool Pipe() const { return pipe_; }
  int Radius() const { return radius_; }
  bool UseColor() const { return useColor_; }
  uint32_t Colour() const { return colour_; }
  bool UseVolume() const { return useVolume_; }
  float Depth() const { return depth_; }
  // Where the captured picture is rolled from, moving along the returned
  // unit vector (picture coordinates).
  TPointF Motion() const;
  // The roll progress of the captured picture at progress P (0: flat).
  double RollAt(double p) const { return Reverse() ? p : 1 - p; }

 private:
  int mode_;
  int direction_;
  bool pipe_;
  int radius_;
  bool useColor_;
  uint32_t colour_;
  bool useVolume_;
  float depth_;
  TRef<TRoller3> roller_;
};

}  // namespace zol
