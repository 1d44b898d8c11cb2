// TClockEffect: the hour hand about the centre: a hand turning a full turn
// from twelve o'clock reveals the incoming picture behind it, the soft edge
// trailing the hand. The counter-clockwise variant is its mirror image about
// the draw rectangle's vertical centre line. Owned by the slide's
// TZolFilter; drawing thread.
#pragma once

#include <vector>

#include "model/catalog/draw_filter.h"
#include "transitions/arrow.h"

namespace zol {

class TClockEffect : public TDrawFilter {
 public:
  TClockEffect(bool counterClockwise, float cx, float cy);

  void DrawWith(TD3DTriController& controller) override;

  bool CounterClockwise() const { return counterClockwise_; }
  float RelativeX() const { return relX_; }
  float RelativeY() const { return relY_; }
  // The triangles of progress P in draw coordinates, before the mapping
  // onto the clip rectangle.
  void Emit(double p, std::vector<TEffVertex>& out);

 private:
  void MakeArrow();

  bool counterClockwise_;
  float relX_;
  float relY_;
  TRef<TArrow> arrow_;
};

}  // namespace zol
